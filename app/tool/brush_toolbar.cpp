#include "tool/brush_toolbar.h"

namespace tool {

BrushToolbar::BrushToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

void BrushToolbar::update()
{
  Enable(handler != nullptr);
  Refresh(false);
}

}  // namespace tool
