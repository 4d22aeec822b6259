#include "pane/center/pane.h"

#include <io/path.h>
#include <krb/document/document.h>

#include "action/document.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "entry_point.h"
#include "pane/center/document_page.h"

namespace pane::center {

Pane::Pane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
           const long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [](wxAuiNotebookEvent& event) {
    action::post_refresh_frame();
    event.Skip();
  });
}

DocumentPage* Pane::current_page() const
{
  const int selection = GetSelection();
  return selection == wxNOT_FOUND ? nullptr : dynamic_cast<DocumentPage*>(GetPage(selection));
}

DocumentPage* Pane::find_page(const std::wstring& path) const
{
  for (size_t i = 0; i < GetPageCount(); ++i) {
    auto* page = dynamic_cast<DocumentPage*>(GetPage(i));
    if (page && io::Path::same_document(page->document().name(), path)) return page;
  }
  return nullptr;
}

DocumentPage* Pane::add_document(std::unique_ptr<krb::Document> document)
{
  auto* page = new DocumentPage(this, std::move(document));
  AddPage(page, page->title(), true);
  return page;
}

void Pane::update_title()
{
  const int selection = GetSelection();
  if (selection == wxNOT_FOUND) return;
  if (auto* page = dynamic_cast<DocumentPage*>(GetPage(selection)))
    SetPageText(selection, page->title());
}

bool Pane::close_page(const size_t index)
{
  auto* page = dynamic_cast<DocumentPage*>(GetPage(index));
  if (page && page->history().modified()) {
    switch (dialog::ask_save_changes(wxString(page->document().name()))) {
      case wxCANCEL:
        return false;
      case wxYES:
        // A save that fails was reported: the page and its changes stay.
        if (!guarded([&] { action::save_document(page->document()); })) return false;
        if (page->history().modified()) return false;
        break;
      default:
        break;
    }
  }
  DeletePage(index);
  action::post_refresh_frame();
  return true;
}

bool Pane::close_all()
{
  while (GetPageCount() > 0)
    if (!close_page(GetPageCount() - 1)) return false;
  return true;
}

}  // namespace pane::center
