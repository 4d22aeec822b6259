#include "pane/rock_pane.h"

namespace pane {

RockPane::RockPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const long style)
    : wxPanel(parent, id, pos, size, style)
{
}

void RockPane::set_rocks(krb::rock::Rock* rocks)
{
  m_rocks = rocks;
  Enable(rocks != nullptr);
}

}  // namespace pane
