#pragma once
// The side pane "Print": the print layout of the current page.

#include <wx/panel.h>

namespace pane::center {
class DocumentPage;
}

namespace pane {

class PrintPane : public wxPanel {
 public:
  PrintPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Binds the pane to the page (not owned; null: none).
  void set_page(center::DocumentPage* page);
  center::DocumentPage* page() const { return m_page; }

 private:
  center::DocumentPage* m_page = nullptr;
};

}  // namespace pane
