// Mapping panels not built yet: their targets get no mapping panel, so the import dialog
// shows the source alone. Each panel's own source file replaces its maker here.
#include "dialog/import/block_panels.h"

namespace dialog::table {

wxWindow* make_rock_panel(wxWindow*, krb::BodyRock&)
{
  return nullptr;
}

wxWindow* make_text_panel(wxWindow*, krb::BodyText&)
{
  return nullptr;
}

wxWindow* make_graphics_panel(wxWindow*, krb::BodyGraphics&)
{
  return nullptr;
}

wxWindow* make_header_table_panel(wxWindow*, krb::HeaderTable&)
{
  return nullptr;
}

wxWindow* make_values_panel(wxWindow*, krb::KeyValues&)
{
  return nullptr;
}

}  // namespace dialog::table
