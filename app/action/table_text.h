#pragma once
// Tables leave and enter the program as plain text: tab-separated on the clipboard, and as
// txt (tab) or csv (";") files in the ANSI code page (1251). Only the cells' texts travel;
// a cell holding the separator or a line break is written as it is, not quoted. Which table
// a block gives or what a pasted table becomes is the block commands' business.

#include <string>

#include <krb/table.h>

namespace dialog {
struct FileChooser;
}

namespace action {

// The table as tab-separated lines on the clipboard, each line ended by "\n".
void table_to_clipboard(const krb::Table& table);
// The clipboard's text parsed as a table (the separator found in its first 1000 characters:
// a tab, else ";", else ",", else runs of spaces); cells black on white. An empty clipboard
// gives an empty table.
krb::Table table_from_clipboard();
// Asks for the separator (";" preset for a csv path, a tab otherwise) and the text of empty
// cells, then writes the table to path; false, nothing written, when the user cancels. The
// caller's table is not changed. A file that cannot be written raises io::Error and leaves
// an older file as it was.
bool save_table_text(const krb::Table& table, const std::wstring& path);
// Writes the table to the chooser's path: tab-separated for txt, ";" for csv; any other type
// raises Error "Can't save this format as table" before anything is written.
void save_table_file(const krb::Table& table, const dialog::FileChooser& chooser);

}  // namespace action
