#pragma once
// The side pane "Print": the print layout of the current page.

#include <wx/panel.h>

namespace pane {

class PrintPane : public wxPanel {
 public:
  PrintPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace pane
