#pragma once
// A file manager's drag, as the toolkit sees it: a GTK window of its own offering a URI list
// ("text/uri-list") is pressed with the real pointer and dragged onto a screen point, so the
// drop goes through the toolkit's whole drop path (motion, status, drop, the data fetched
// from the source) to whatever window takes it there.

#include <string>
#include <vector>

#include <wx/gdicmn.h>

namespace gui_test {

// How a drag ended.
enum class Dragged {
  dropped,   // the window there took the drop and fetched the list
  refused,   // no window there would take it (the drag was cancelled)
  not_begun  // the toolkit never started the drag
};

// Drags the addresses (file: URIs or others, as a file manager offers them) from a window
// near the screen's bottom right corner onto the screen point and lets go there.
Dragged drag_uris(const std::vector<std::string>& uris, const wxPoint& to);
// The file: URIs of the paths.
std::vector<std::string> file_uris(const std::vector<std::wstring>& paths);

}  // namespace gui_test
