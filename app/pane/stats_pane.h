#pragma once
// The side pane "Statistics": figures of the active handler's track.

#include <wx/panel.h>

namespace editor {
class Handler;
}

namespace pane {

class StatsPane : public wxPanel {
 public:
  StatsPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Recomputes the figures from handler (none without one).
  void refresh();

  // Set by the owner before refresh() (not owned; null: none).
  editor::Handler* handler = nullptr;
};

}  // namespace pane
