#include "pane/rock_pane.h"

namespace pane {

RockPane::RockPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const long style)
    : wxPanel(parent, id, pos, size, style)
{
}

}  // namespace pane
