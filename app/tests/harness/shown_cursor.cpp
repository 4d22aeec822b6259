// What the X server shows as the mouse cursor, read back through XFixes.

#include <wx/utils.h>
#include <wx/window.h>

#include "harness/gui_test.h"

// Xlib last: its macros would clash with wx's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace gui_test {

ShownCursor shown_cursor(wxWindow& window, const wxCursor& cursor)
{
  window.SetCursor(cursor);
  auto* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
  const wxPoint centre =
      window.ClientToScreen(wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
  XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, centre.x, centre.y);
  XSync(display, False);
  process_events();
  XSync(display, False);
  ShownCursor shown;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    shown.hot_spot = wxPoint(image->xhot, image->yhot);
    shown.size = wxSize(image->width, image->height);
    for (int i = 0; i < image->width * image->height; ++i)
      shown.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    XFree(image);
  }
  return shown;
}

}  // namespace gui_test
