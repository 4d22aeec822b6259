#include "action/program.h"

#include "action/not_built.h"

namespace action {

void show_options()
{
  not_built(wxS("Options"));
}
void show_help(const std::wstring&)
{
  not_built(wxS("Contents"));
}
void open_program_file(const std::wstring&)
{
  not_built(wxS("Quick start"));
}
void open_update_page()
{
  not_built(wxS("Check updates"));
}
bool edit_values(krb::Document&)
{
  not_built(wxS("Edit parameters"));
}

}  // namespace action
