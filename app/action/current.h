#pragma once
// The current document page of the main frame's notebook and what it holds; null or false when
// the selected tab is no document page or there is no main frame yet.

namespace krb {
class Document;
}
namespace pane::center {
class DocumentPage;
}

namespace action {

pane::center::DocumentPage* current_page();
// The page showing that very document, current or not; null when none does.
pane::center::DocumentPage* page_of(const krb::Document& document);
krb::Document* current_document();
bool is_modified();

}  // namespace action
