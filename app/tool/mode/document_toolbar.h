#pragma once
// The mode tool bar: how the document editor of the current page edits.

#include <wx/aui/auibar.h>

namespace tool::mode {

class DocumentToolbar : public wxAuiToolBar {
 public:
  DocumentToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);
};

}  // namespace tool::mode
