#pragma once
// The shape tool bar of a picture glyph's shape editor: its mode (edit, add a line,
// rectangle, ellipse or text, pan), its zoom and the step it snaps the pointer to.

#include <wx/aui/auibar.h>
#include <wx/menu.h>

namespace editor::shape {
class ShapeEditor;
}

namespace tool {

class ShapeToolbar : public wxAuiToolBar {
 public:
  enum Id {
    ID_MODE_EDIT = 6000,
    ID_ADD_LINE = 6001,
    ID_ADD_RECT = 6002,
    ID_ADD_ELLIPSE = 6003,
    ID_ADD_TEXT = 6004,
    ID_MODE_HAND = 6005,
    ID_ZOOM_FIT = 6006,
    ID_ZOOM_IN = 6007,
    ID_ZOOM_OUT = 6008,
    ID_SNAP = 6009,
    ID_SNAP_01 = 6010,
    ID_SNAP_10 = 6013,
  };

  ShapeToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~ShapeToolbar() override;

  // Not owned; null: none, the tools disabled at the next update pass.
  void set_editor(editor::shape::ShapeEditor* editor);
  editor::shape::ShapeEditor* editor() const { return m_editor; }

 private:
  void on_command(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);
  void run_command(int id);

  editor::shape::ShapeEditor* m_editor = nullptr;
  wxMenu m_snap_menu;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool
