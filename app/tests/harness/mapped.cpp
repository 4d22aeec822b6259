// Whether the X server shows a window, asked of the server itself.

#include <wx/window.h>

#include "harness/gui_test.h"

// GTK's X11 part last: Xlib's macros would clash with wx's names.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace gui_test {

bool wait_until_mapped(wxWindow& window)
{
  wxWindow* top = wxGetTopLevelParent(&window);
  if (!top) return false;
  // The map notification wakes the wait; the answer is the server's, not the toolkit's idea.
  return wait_until([top] {
    GdkWindow* shown = gtk_widget_get_window(top->GetHandle());
    if (!shown) return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown), &attributes) &&
           attributes.map_state == IsViewable;
  });
}

}  // namespace gui_test
