#include "tool/curve_toolbar.h"

namespace tool {

CurveToolbar::CurveToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

void CurveToolbar::set_handler(editor::CurveHandler* handler)
{
  m_handler = handler;
}

}  // namespace tool
