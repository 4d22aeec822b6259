#pragma once
// The document notebook, the centre of the main frame: the start page and one page per open
// document.

#include <memory>
#include <string>

#include <wx/aui/auibook.h>
#include <wx/dnd.h>

namespace krb {
class Document;
}

namespace pane::center {

class DocumentPage;
class Page;
class WelcomePage;

// Takes files dropped from a file manager on the window it is set on: they open as
// action::open_dropped_files opens them.
class FileDropTarget : public wxDropTarget {
 public:
  FileDropTarget();
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
  // The drop of what the data object has received: OnData after the toolkit has filled it.
  wxDragResult receive(wxDragResult def);
};

class Pane : public wxAuiNotebook {
 public:
  Pane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // The selected tab when it is a document page; null for the start page or no tab.
  DocumentPage* current_page() const;
  // The page whose document is the one at path (the files themselves when both exist, the
  // texts otherwise); null when none.
  DocumentPage* find_page(const std::wstring& path) const;
  // The page that shows that very document; null when none.
  DocumentPage* find_document_page(const krb::Document* document) const;
  // The tab at index as the notebook sees every tab; null for a window that is no tab.
  Page* tab(size_t index) const;
  // The start page, first of the tabs once it exists; null before.
  WelcomePage* find_welcome_page() const;
  void add_welcome_page();
  // Adds a page for the document (taken) after the start page and selects it.
  DocumentPage* add_document(std::unique_ptr<krb::Document> document);
  // The selected tab's title from its page; adds the start page when the notebook has none,
  // else brings its lists up to date.
  void update_title();
  // Selects the page of the document at path (as find_page); false when there is none.
  bool select_page(const std::wstring& path);
  // Selects the start page, which offers the documents to create from.
  void show_create_view();
  // Closes the page at index when it may close (DocumentPage::can_close); false when it stays.
  bool close_page(size_t index);
  // Closes every document page, the selected one first and then whichever the notebook
  // selects next, each asking as close_page; false at the first page that stays (the pages
  // closed before stay closed).
  bool close_all();

 private:
  void on_page_close(wxAuiNotebookEvent& event);
  // Dropped files, on the notebook or a tab strip, open through the open command.
  void accept_files_on_tab_strips();
  // Tabs may be dragged, but the start page stays first: its own tab never moves, and a tab
  // dragged before it lands behind it.
  void on_drag_motion(wxAuiNotebookEvent& event);
  void on_end_drag(wxAuiNotebookEvent& event);
  bool drags_start_page(const wxAuiNotebookEvent& event) const;
  // Puts the start page back at index 0 and first in its strip; selected stays selected.
  void keep_start_first(wxWindow* selected);
  // The index of the first document page; wxNOT_FOUND when there is none.
  int first_document_index() const;
};

}  // namespace pane::center
