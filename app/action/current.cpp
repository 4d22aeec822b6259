#include "action/current.h"

#include "main_frame.h"
#include "pane/center/document_page.h"

namespace action {

pane::center::DocumentPage* current_page()
{
  auto* frame = dynamic_cast<MainForm*>(main_form);
  return frame ? frame->current_page() : nullptr;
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
