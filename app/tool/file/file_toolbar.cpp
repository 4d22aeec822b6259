#include "tool/file/file_toolbar.h"

namespace tool::file {

FileToolbar::FileToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                         const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
}

}  // namespace tool::file
