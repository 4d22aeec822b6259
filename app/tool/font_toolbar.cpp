#include "tool/font_toolbar.h"

namespace tool {

FontToolbar::FontToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                         const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

void FontToolbar::set_handler(editor::FontHandler* handler)
{
  m_handler = handler;
}

}  // namespace tool
