#pragma once
// The brush tool bar: the fill of the active handler's shapes.

#include <wx/aui/auibar.h>

namespace editor {
class BrushHandler;
}

namespace tool {

class BrushToolbar : public wxAuiToolBar {
 public:
  BrushToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Shows the bound handler's brush; the tools are enabled only with a handler.
  void update();

  // Set by the owner before update() (not owned; null: none).
  editor::BrushHandler* handler = nullptr;
};

}  // namespace tool
