/*
 * Finds the page or document in use by going from main frame to page to document, passing null on
 * at each link. The pointers stay owned by the window side; page_of searches by document address,
 * not by selection.
 */
#include "action/current.h"

#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace action {

pane::center::DocumentPage* current_page()
{
  MainForm* frame = main_frame();
  return frame ? frame->current_page() : nullptr;
}

pane::center::DocumentPage* page_of(const krb::Document& document)
{
  MainForm* frame = main_frame();
  return frame ? frame->center->find_document_page(&document) : nullptr;
}

krb::Document* current_document()
{
  pane::center::DocumentPage* page = current_page();
  return page ? &page->document() : nullptr;
}

bool is_modified()
{
  const pane::center::DocumentPage* page = current_page();
  return page && page->history().modified();
}

}  // namespace action
