#include "pane/center/pane.h"

#include <io/path.h>
#include <krb/document/document.h>

#include "action/document.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "editor/block/document_editor.h"
#include "entry_point.h"
#include "pane/center/document_page.h"
#include "pane/center/welcome_page.h"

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

WelcomePage* Pane::find_welcome_page() const
{
  for (size_t i = 0; i < GetPageCount(); ++i)
    if (auto* page = dynamic_cast<WelcomePage*>(GetPage(i))) return page;
  return nullptr;
}

void Pane::add_welcome_page()
{
  auto* page = new WelcomePage(this);
  AddPage(page, page->title(), false);
}

DocumentPage* Pane::add_document(std::unique_ptr<krb::Document> document)
{
  if (!find_welcome_page()) add_welcome_page();
  auto* page = new DocumentPage(this, std::move(document));
  AddPage(page, page->title(), true);
  return page;
}

void Pane::update_title()
{
  if (!find_welcome_page()) {
    add_welcome_page();
    return;
  }
  const int selection = GetSelection();
  if (selection == wxNOT_FOUND) return;
  if (auto* page = dynamic_cast<DocumentPage*>(GetPage(selection))) {
    SetPageText(selection, page->title());
    page->editor().update_page_size();
  }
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
  for (size_t i = GetPageCount(); i > 0; --i)
    if (dynamic_cast<DocumentPage*>(GetPage(i - 1)) && !close_page(i - 1)) return false;
  return true;
}

}  // namespace pane::center
