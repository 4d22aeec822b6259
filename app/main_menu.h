#pragma once
// The main frame's menu bar: File, Edit, View and Help. Its items are built from the frame's
// command table (frame_commands.h), which the file tool bar shares, and it runs them and, on
// update-UI, enables and checks them and names the next undo and redo steps through that
// table; all its state is read from the main frame and the document commands each time.

#include <wx/menu.h>

#include "icons.h"

enum MenuId {
  ID_EXPORT_PDF = 1000,
  ID_SPLIT_DOCUMENT = 1001,
  ID_EXPORT_PNG = 1002,
  ID_STRUCTURE_PANEL = 1003,
  ID_ROCK_PANEL = 1004,
  ID_STATS_PANEL = 1005,
  ID_EDIT_PARAMETERS = 1006,
  ID_FILE_TOOLBAR = 1007,
  ID_MODE_TOOLBAR = 1008,
  ID_FONT_TOOLBAR = 1009,
  ID_PEN_TOOLBAR = 1010,
  ID_BRUSH_TOOLBAR = 1011,
  ID_CURVE_TOOLBAR = 1012,
  ID_SHOW_STRUCTURE = 1013,
  ID_QUICK_START = 1014,
  ID_CHECK_UPDATES = 1015,
};

class Menu : public wxMenu {
 public:
  // Appends an item with the registry's icon; check items stay plain check items (GTK menus
  // have no checked and unchecked picture pair).
  void append(int id, const wxString& label, IconId icon, wxItemKind kind = wxITEM_NORMAL);
};

class MainMenu : public wxMenuBar {
 public:
  explicit MainMenu(long style);

  // Both catch and report every exception.
  void on_update_ui(wxUpdateUIEvent& event);
  void on_menu(wxCommandEvent& event);

  Menu* file_menu;
  Menu* edit_menu;
  Menu* view_menu;
  Menu* help_menu;

 private:
  wxDECLARE_EVENT_TABLE();
};
