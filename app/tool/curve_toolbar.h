#pragma once
// The curve tool bar: the scale and style of the active handler's curve.

#include <wx/aui/auibar.h>

namespace tool {

class CurveToolbar : public wxAuiToolBar {
 public:
  CurveToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace tool
