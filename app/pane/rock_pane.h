#pragma once
// The side pane "Rocks": the rock catalogue of the current document.

#include <wx/panel.h>

namespace pane {

class RockPane : public wxPanel {
 public:
  RockPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace pane
