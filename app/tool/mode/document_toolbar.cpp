#include "tool/mode/document_toolbar.h"

namespace tool::mode {

DocumentToolbar::DocumentToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

}  // namespace tool::mode
