/*
 * Derives whole dots per inch from the X11 screen's height, falling back to wx and then to 96, and
 * scales lengths by it.
 */
#include "screen_dpi.h"

#include <cmath>

#include <wx/gdicmn.h>
#include <wx/utils.h>

// Xlib last: its macros (None, Bool, Status ...) would clash with wx's names.
#include <X11/Xlib.h>

namespace {

constexpr int DefaultDpi = 96;

}  // namespace

int screen_dpi()
{
  const wxDisplayInfo info = wxGetDisplayInfo();
  if (info.type == wxDisplayX11 && info.dpy) {
    auto* display = static_cast<Display*>(info.dpy);
    const int screen = DefaultScreen(display);
    const int height_mm = DisplayHeightMM(display, screen);
    if (height_mm > 0)
      return static_cast<int>(std::lround(DisplayHeight(display, screen) * 25.4 / height_mm));
  }
  const int dpi = wxGetDisplayPPI().y;
  return dpi > 0 ? dpi : DefaultDpi;
}

int from_96_dpi(int px)
{
  // Adding half of 96 rounds: 10 px at 120 dpi give (1200 + 48) / 96 = 13.
  return (px * screen_dpi() + DefaultDpi / 2) / DefaultDpi;
}
