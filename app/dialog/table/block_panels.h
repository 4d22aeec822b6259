#pragma once
// Makers of the mapping panels for rock, text and graphics tracks, header tables and the
// document values, so that the import dialog does not depend on their forms. Each panel's
// source file defines its maker; every maker returns a window that also implements
// ImportBlockPanel, created with the id ID_BLOCK_PANEL.

class wxWindow;

namespace krb {
class BodyGraphics;
class BodyRock;
class BodyText;
class HeaderTable;
class KeyValues;
}  // namespace krb

namespace dialog::table {

wxWindow* make_rock_panel(wxWindow* parent, krb::BodyRock& block);
wxWindow* make_text_panel(wxWindow* parent, krb::BodyText& block);
wxWindow* make_graphics_panel(wxWindow* parent, krb::BodyGraphics& block);
wxWindow* make_header_table_panel(wxWindow* parent, krb::HeaderTable& block);
wxWindow* make_values_panel(wxWindow* parent, krb::KeyValues& values);

}  // namespace dialog::table
