#pragma once
// What the notebook asks of every tab, whatever window it is: the start page and the
// document pages take it as their second base.

#include <wx/string.h>

namespace pane::center {

class Page {
 public:
  // The tab's text.
  virtual wxString title() const = 0;

 protected:
  // Tabs are windows that the notebook destroys as windows, never through this interface.
  ~Page() = default;
};

}  // namespace pane::center
