#pragma once
// The brush tool bar: the fill of the active handler's shapes.

#include <wx/aui/auibar.h>

namespace tool {

class BrushToolbar : public wxAuiToolBar {
 public:
  BrushToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace tool
