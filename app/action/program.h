#pragma once
// The program's own commands (options, help, the manual, the update page) and the document
// values command that the menu dispatches.

#include <string>

namespace krb {
class Document;
}

namespace action {

void show_options();
// A page of the help book.
void show_help(const std::wstring& section);
// name: relative to the program folder, "/" separated.
void open_program_file(const std::wstring& name);
void open_update_page();

bool edit_values(krb::Document& document);

}  // namespace action
