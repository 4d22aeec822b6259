#pragma once
// The curve tool bar: the scale and style of the active handler's curve.

#include <wx/aui/auibar.h>

namespace editor {
class CurveHandler;
}

namespace tool {

class CurveToolbar : public wxAuiToolBar {
 public:
  CurveToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Binds the tools to the handler's curve (not owned); null clears them.
  void set_handler(editor::CurveHandler* handler);
  editor::CurveHandler* handler() const { return m_handler; }

 private:
  editor::CurveHandler* m_handler = nullptr;
};

}  // namespace tool
