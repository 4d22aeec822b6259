#include "pane/center/welcome_page.h"

#include <wx/intl.h>

namespace pane::center {

WelcomePage::WelcomePage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}

wxString WelcomePage::title() const
{
  return _("Welcome");
}

}  // namespace pane::center
