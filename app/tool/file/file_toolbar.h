#pragma once
// The file tool bar of the main frame: create, open (its arrow: the recent files), save, undo
// and redo, import and paste into a chosen block, the document's values, and the side panes.
// Its tools, their order, pictures and help come from the frame's command table
// (frame_commands.h), which the menu bar shares; so do what a tool does when pressed and its
// state on each update pass.

#include <wx/aui/auibar.h>

namespace tool::file {

class FileToolbar : public wxAuiToolBar {
 public:
  enum Id {
    ID_PANE_STRUCT = 6000,
    ID_PANE_ROCK = 6001,
    ID_PANE_STATS = 6002,
    ID_IMPORT = 6003,
  };

  FileToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

 private:
  void on_dropdown(wxAuiToolBarEvent& event);
  void on_open(wxAuiToolBarEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool::file
