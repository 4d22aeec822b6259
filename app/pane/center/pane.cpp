#include "pane/center/pane.h"

#include <vector>

#include <wx/aui/tabart.h>

#include <io/path.h>
#include <krb/document/document.h>

#include "action/document.h"
#include "action/undo.h"
#include "data/data_objects.h"
#include "dialog/file_chooser.h"
#include "editor/block/document_editor.h"
#include "entry_point.h"
#include "pane/center/document_page.h"
#include "pane/center/page.h"
#include "pane/center/welcome_page.h"

namespace pane::center {

namespace {

// The notebook's tabs as the toolkit draws them, but the start page's tab shows no close
// button even while it is selected: it cannot be closed.
class TabArt : public wxAuiGenericTabArt {
 public:
  wxAuiTabArt* Clone() override { return new TabArt(*this); }
  void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& in_rect,
               int close_button_state, wxRect* out_tab_rect, wxRect* out_button_rect,
               int* x_extent) override
  {
    if (dynamic_cast<WelcomePage*>(page.window)) {
      close_button_state = wxAUI_BUTTON_STATE_HIDDEN;
      // Nothing there to click.
      *out_button_rect = wxRect();
    }
    wxAuiGenericTabArt::DrawTab(dc, wnd, page, in_rect, close_button_state, out_tab_rect,
                                out_button_rect, x_extent);
  }
};

}  // namespace

FileDropTarget::FileDropTarget() : wxDropTarget(new data::DroppedFiles) {}

wxDragResult FileDropTarget::OnData(wxCoord, wxCoord, const wxDragResult def)
{
  try {
    if (!GetData()) return wxDragNone;
  } catch (...) {
    return wxDragNone;
  }
  return receive(def);
}

wxDragResult FileDropTarget::receive(const wxDragResult def)
{
  const auto& files = dynamic_cast<const data::DroppedFiles&>(*GetDataObject());
  std::vector<std::wstring> paths;
  for (const wxString& path : files.GetFilenames()) paths.push_back(path.ToStdWstring());
  if (paths.empty() && files.not_local().empty()) return wxDragNone;
  // The first file that fails ends the drop: the files after it are not opened.
  guarded([&] { action::open_dropped_files(std::move(paths), files.not_local()); });
  return def;
}

Pane::Pane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
           const long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
  SetArtProvider(new TabArt);
  SetDropTarget(new FileDropTarget);
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [](wxAuiNotebookEvent& event) {
    action::post_refresh_frame();
    event.Skip();
  });
  Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &Pane::on_page_close, this);
  Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, [](wxAuiNotebookEvent& event) {
    action::refresh_frame_now();
    event.Skip();
  });
  Bind(wxEVT_AUINOTEBOOK_DRAG_MOTION, &Pane::on_drag_motion, this);
  Bind(wxEVT_AUINOTEBOOK_END_DRAG, &Pane::on_end_drag, this);
}

void Pane::on_page_close(wxAuiNotebookEvent& event)
{
  // The start page stays; a document page asks first.
  auto* page = dynamic_cast<DocumentPage*>(GetPage(event.GetSelection()));
  if (!page || !page->can_close()) event.Veto();
  event.Skip();
}

void Pane::accept_files_on_tab_strips()
{
  // Each tab strip is a window of its own, made as tabs are added or split off, and takes
  // dropped files as the notebook does.
  for (wxWindow* child : GetChildren()) {
    auto* strip = dynamic_cast<wxAuiTabCtrl*>(child);
    if (!strip || strip->GetDropTarget()) continue;
    strip->SetDropTarget(new FileDropTarget);
  }
}

bool Pane::drags_start_page(const wxAuiNotebookEvent& event) const
{
  // The drag events come from the tab strip holding the dragged tab, with its index there.
  const auto* strip = dynamic_cast<const wxAuiTabCtrl*>(event.GetEventObject());
  return strip && dynamic_cast<WelcomePage*>(strip->GetWindowFromIdx(event.GetSelection()));
}

void Pane::on_drag_motion(wxAuiNotebookEvent& event)
{
  // Handled here, not skipped: the notebook's own handler runs only through this one.
  if (drags_start_page(event)) return;
  wxWindow* selected = GetCurrentPage();
  wxAuiNotebook::OnTabDragMotion(event);
  keep_start_first(selected);
}

void Pane::on_end_drag(wxAuiNotebookEvent& event)
{
  // The start page is never split off either.
  if (drags_start_page(event)) {
    m_mgr.HideHint();
    return;
  }
  wxWindow* selected = GetCurrentPage();
  wxAuiNotebook::OnTabEndDrag(event);
  keep_start_first(GetCurrentPage() ? GetCurrentPage() : selected);
  accept_files_on_tab_strips();
}

void Pane::keep_start_first(wxWindow* selected)
{
  WelcomePage* start = find_welcome_page();
  if (!start) return;
  if (m_tabs.GetIdxFromWindow(start) > 0) m_tabs.MovePage(start, 0);
  wxAuiTabCtrl* strip = nullptr;
  int at = 0;
  if (FindTab(start, &strip, &at) && at > 0) {
    strip->MovePage(start, 0);
    strip->DoShowHide();
    strip->Refresh();
  }
  // The toolkit moves tabs without moving its selection's index along.
  if (selected) m_curPage = m_tabs.GetIdxFromWindow(selected);
}

Page* Pane::tab(const size_t index) const
{
  return dynamic_cast<Page*>(GetPage(index));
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

DocumentPage* Pane::find_document_page(const krb::Document* document) const
{
  for (size_t i = 0; i < GetPageCount(); ++i) {
    auto* page = dynamic_cast<DocumentPage*>(GetPage(i));
    if (page && &page->document() == document) return page;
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
  accept_files_on_tab_strips();
}

DocumentPage* Pane::add_document(std::unique_ptr<krb::Document> document)
{
  if (!find_welcome_page()) add_welcome_page();
  auto* page = new DocumentPage(this, std::move(document));
  AddPage(page, page->title(), true);
  accept_files_on_tab_strips();
  return page;
}

void Pane::update_title()
{
  WelcomePage* start = find_welcome_page();
  if (!start) {
    add_welcome_page();
    return;
  }
  // Every open, save and close comes through here: the start page lists what they left.
  start->follow();
  // Every tab's title: a dialog's change goes to the document it was opened for, which need
  // not be the one selected by the time the change is made.
  for (std::size_t i = 0; i < GetPageCount(); ++i)
    if (dynamic_cast<DocumentPage*>(GetPage(i)) && GetPageText(i) != tab(i)->title())
      SetPageText(i, tab(i)->title());
  const int selection = GetSelection();
  if (selection == wxNOT_FOUND) return;
  if (auto* page = dynamic_cast<DocumentPage*>(GetPage(selection)))
    page->editor().update_page_size();
}

bool Pane::select_page(const std::wstring& path)
{
  DocumentPage* page = find_page(path);
  if (page) SetSelection(GetPageIndex(page));
  return page != nullptr;
}

void Pane::show_create_view()
{
  for (size_t i = 0; i < GetPageCount(); ++i) {
    if (auto* page = dynamic_cast<WelcomePage*>(GetPage(i))) {
      page->open_view = false;
      page->render();
      SetSelection(i);
    }
  }
}

int Pane::first_document_index() const
{
  for (size_t i = 0; i < GetPageCount(); ++i)
    if (dynamic_cast<DocumentPage*>(GetPage(i))) return static_cast<int>(i);
  return wxNOT_FOUND;
}

bool Pane::close_page(const size_t index)
{
  auto* page = dynamic_cast<DocumentPage*>(GetPage(index));
  if (page && !page->can_close()) return false;
  DeletePage(index);
  action::refresh_frame_now();
  return true;
}

bool Pane::close_all()
{
  for (int first = first_document_index(); first != wxNOT_FOUND; first = first_document_index()) {
    // From the start page the first document page is taken, as the user sees it next.
    if (!current_page()) SetSelection(first);
    if (!close_page(GetSelection())) return false;
  }
  return true;
}

}  // namespace pane::center
