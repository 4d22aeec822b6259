#pragma once
// The mode tool bar: how the document editor of the current page edits (data, edge,
// structure or hand mode), its zoom, the page grid and the depth step of new edges.

#include <wx/aui/auibar.h>
#include <wx/menu.h>

namespace editor::block {
class DocumentEditor;
}

namespace tool::mode {

class DocumentToolbar : public wxAuiToolBar {
 public:
  enum Id {
    ID_MODE_DATA = 5999,
    ID_MODE_HAND = 6002,
    ID_ZOOM = 6003,
    ID_ZOOM_IN = 6004,
    ID_ZOOM_OUT = 6005,
    ID_ZOOM_25 = 6006,
    ID_ZOOM_200 = 6010,
    ID_ZOOM_FIT = 6011,
    ID_GRID = 6012,
    ID_NO_GRID = 6013,
    ID_GRID_02 = 6014,
    ID_GRID_5 = 6018,
    ID_DEPTH_005 = 6019,
    ID_DEPTH_05 = 6021,
  };

  DocumentToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);
  ~DocumentToolbar() override;

  // The editor that the mode, zoom, grid and depth-step tools act on (not owned; null: none);
  // the tools' states follow at once.
  void set_editor(editor::block::DocumentEditor* editor);
  editor::block::DocumentEditor* editor() const { return m_editor; }

 private:
  void on_command(wxCommandEvent& event);
  void on_dropdown(wxAuiToolBarEvent& event) { on_command(event); }
  void on_update_ui(wxUpdateUIEvent& event);
  void run_command(int id);
  void popup(wxMenu& menu);

  editor::block::DocumentEditor* m_editor = nullptr;
  wxMenu m_zoom_menu;
  wxMenu m_grid_menu;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool::mode
