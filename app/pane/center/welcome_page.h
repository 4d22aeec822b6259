#pragma once
// The start page, the notebook's first tab; it never closes. Empty for now: the recent and
// example documents and the links come with the start page's own work.

#include <wx/panel.h>

namespace pane::center {

class WelcomePage : public wxPanel {
 public:
  explicit WelcomePage(wxWindow* parent);

  // The tab's text.
  wxString title() const;
};

}  // namespace pane::center
