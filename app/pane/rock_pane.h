#pragma once
// The side pane "Rocks": the rock catalogue of the current document.

#include <wx/panel.h>

namespace krb::rock {
class Rock;
}

namespace pane {

class RockPane : public wxPanel {
 public:
  RockPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Shows the catalogue (not owned); null disables the pane.
  void set_rocks(krb::rock::Rock* rocks);
  krb::rock::Rock* rocks() const { return m_rocks; }

 private:
  krb::rock::Rock* m_rocks = nullptr;
};

}  // namespace pane
