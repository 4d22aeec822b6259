#pragma once
// The side pane "Structure": the block tree of the current document.

#include <wx/panel.h>

namespace pane {

class DocPane : public wxPanel {
 public:
  DocPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace pane
