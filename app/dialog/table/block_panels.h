#pragma once
// Makers of the mapping panels for header tables and the document values, so that the import
// dialog does not depend on their forms (a body track's panel comes from its row in the table of
// kinds). Each panel's source file defines its maker; every maker returns a window that also
// implements ImportBlockPanel, created with the id ID_BLOCK_PANEL.

class wxWindow;

namespace krb {
class HeaderTable;
class KeyValues;
}  // namespace krb

namespace dialog::table {

wxWindow* make_header_table_panel(wxWindow* parent, krb::HeaderTable& block);
wxWindow* make_values_panel(wxWindow* parent, krb::KeyValues& values);

}  // namespace dialog::table
