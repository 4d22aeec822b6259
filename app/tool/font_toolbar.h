#pragma once
// The font tool bar: the font of the active handler's text.

#include <wx/aui/auibar.h>

namespace tool {

class FontToolbar : public wxAuiToolBar {
 public:
  FontToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace tool
