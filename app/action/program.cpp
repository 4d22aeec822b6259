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
void export_pdf(krb::Document&)
{
  not_built(wxS("Export Pdf"));
}
void export_png(krb::Document&)
{
  not_built(wxS("Export Png"));
}
void split_document(krb::Document&)
{
  not_built(wxS("Split document"));
}
void show_structure(krb::Document&)
{
  not_built(wxS("Structure"));
}

}  // namespace action
