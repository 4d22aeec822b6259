#pragma once
// The program's own commands (options, help, the manual, the update page) and the document
// commands of printing and export that the menu dispatches.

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

void export_pdf(krb::Document& document);
void export_png(krb::Document& document);
void split_document(krb::Document& document);
void show_structure(krb::Document& document);

}  // namespace action
