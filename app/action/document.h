#pragma once
// Opening, creating and saving documents, and the start-up version reminder.

#include <memory>
#include <string>

namespace krb {
class Document;
}

namespace action {

// Selects the page that already shows the document at path; otherwise loads it, puts the path
// first in the recent files and adds a page for it. A file that cannot be read raises the
// io::Error family and changes nothing.
void open_document(const std::wstring& path);
// The document at path, read with its data when keep is true; the path goes first in the
// recent files.
std::unique_ptr<krb::Document> load_document(const std::wstring& path, bool keep);

void new_document();
bool ask_open_documents();
bool save_document(krb::Document& document);
bool save_document_as(krb::Document& document);

// The running program's version becomes the newest seen when it is newer; when a newer
// version was seen, the user is reminded to update ("Version %s already exists…").
void check_newer_version();

}  // namespace action
