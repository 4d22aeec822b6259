#pragma once
// The mode tool bar: how the document editor of the current page edits.

#include <wx/aui/auibar.h>

namespace editor::block {
class DocumentEditor;
}

namespace tool::mode {

class DocumentToolbar : public wxAuiToolBar {
 public:
  DocumentToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);

  // The editor that the mode, zoom, grid and depth-step tools act on (not owned; null: none).
  void set_editor(editor::block::DocumentEditor* editor);
  editor::block::DocumentEditor* editor() const { return m_editor; }

 private:
  editor::block::DocumentEditor* m_editor = nullptr;
};

}  // namespace tool::mode
