#pragma once
// The file tool bar of the main frame: open, save, undo and redo, the side panes.

#include <wx/aui/auibar.h>

namespace tool::file {

class FileToolbar : public wxAuiToolBar {
 public:
  FileToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
};

}  // namespace tool::file
