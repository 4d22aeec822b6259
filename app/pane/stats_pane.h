#pragma once
// The side pane "Statistics": figures of the active handler's track.

#include <wx/panel.h>

namespace pane {

class StatsPane : public wxPanel {
 public:
  StatsPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace pane
