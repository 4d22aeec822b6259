// Whether the X server shows a window, whether GTK has laid it out, and who holds the
// clipboard: asked of the server and the toolkit themselves.

#include <wx/window.h>

#include "harness/gui_test.h"

// GTK's X11 part last: Xlib's macros would clash with wx's names.
#include <X11/Xatom.h>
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

namespace {

// The window manager's frame around a top-level (_NET_FRAME_EXTENTS: left, right, top,
// bottom), which wx counts in the top-level's size and GTK does not; none without a manager.
wxSize frame_extents(GdkWindow* top)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Display* display = GDK_WINDOW_XDISPLAY(top);
  wxSize extents;
  if (XGetWindowProperty(display, GDK_WINDOW_XID(top),
                         XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 4) {
    const auto* sides = reinterpret_cast<const long*>(data);
    extents = wxSize(static_cast<int>(sides[0] + sides[1]), static_cast<int>(sides[2] + sides[3]));
  }
  if (data) XFree(data);
  return extents;
}

// Whether GTK has given w the size wx gave it (a top-level: less the window manager's frame).
bool has_its_size(wxWindow& w)
{
  GtkWidget* widget = w.GetHandle();
  if (!gtk_widget_get_mapped(widget)) return false;
  GtkAllocation given;
  gtk_widget_get_allocation(widget, &given);
  wxSize size = w.GetSize();
  if (w.IsTopLevel()) size -= frame_extents(gtk_widget_get_window(widget));
  return given.width == size.x && given.height == size.y;
}

}  // namespace

bool wait_until_laid_out(wxWindow& window)
{
  if (!wait_until_mapped(window)) return false;
  // A size given to a window reaches GTK at its next layout; the window's size event then
  // sizes its children, which reach GTK at the layout after. Laid out when the window and
  // every window around it have the sizes wx gave them. The toolkit's frame clock, which lays
  // windows out, wakes the wait.
  return wait_until([&window] {
    for (wxWindow* w = &window; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
      if (!has_its_size(*w)) return false;
    return true;
  });
}

ClipboardOwner clipboard_owner()
{
  GdkDisplay* display = gdk_display_get_default();
  const Window owner = XGetSelectionOwner(
      GDK_DISPLAY_XDISPLAY(display), gdk_x11_get_xatom_by_name_for_display(display, "CLIPBOARD"));
  if (owner == None) return ClipboardOwner::nobody;
  return gdk_x11_window_lookup_for_display(display, owner) ? ClipboardOwner::this_program
                                                           : ClipboardOwner::another_program;
}

bool wait_until_clipboard_taken()
{
  // The server tells the owner that it lost the selection: that notice wakes the wait.
  if (!wait_until([] { return clipboard_owner() == ClipboardOwner::another_program; }))
    return false;
  // The notice came before the server's answer that another program owns it: handled now,
  // the toolkit no longer answers a read from its own copy.
  process_events();
  return true;
}

}  // namespace gui_test
