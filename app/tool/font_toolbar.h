#pragma once
// The font tool bar: the font of the active handler's text.

#include <wx/aui/auibar.h>

namespace editor {
class FontHandler;
}

namespace tool {

class FontToolbar : public wxAuiToolBar {
 public:
  FontToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Binds the tools to the handler's font (not owned); null clears them.
  void set_handler(editor::FontHandler* handler);
  editor::FontHandler* handler() const { return m_handler; }

 private:
  editor::FontHandler* m_handler = nullptr;
};

}  // namespace tool
