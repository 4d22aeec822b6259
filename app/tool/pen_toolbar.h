#pragma once
// The pen tool bar: the pen of the active handler's lines.

#include <wx/aui/auibar.h>

namespace tool {

class PenToolbar : public wxAuiToolBar {
 public:
  PenToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace tool
