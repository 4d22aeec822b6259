#include "pane/stats_pane.h"

namespace pane {

StatsPane::StatsPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const long style)
    : wxPanel(parent, id, pos, size, style)
{
}

void StatsPane::refresh()
{
  Refresh(false);
}

}  // namespace pane
