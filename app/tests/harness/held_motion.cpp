#include "harness/held_motion.h"

#include "harness/gui_test.h"

// GTK's X11 part last: Xlib's macros would clash with wx's names.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace gui_test {

void release_held_motion(wxWindow& window)
{
  wxWindow* top = wxGetTopLevelParent(&window);
  GdkWindow* shown = top ? gtk_widget_get_window(top->GetHandle()) : nullptr;
  if (!shown) return;
  Display* display = GDK_WINDOW_XDISPLAY(shown);
  static long count = 0;
  ++count;
  XChangeProperty(display, GDK_WINDOW_XID(shown), XInternAtom(display, "_KERRIN_TEST_STEP", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&count), 1);
  // The property's notice follows the motion: handled, it lets the motion through.
  process_events();
}

void turn_wheel(const wxPoint& screen, const int button)
{
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
  XFlush(display);
}

}  // namespace gui_test
