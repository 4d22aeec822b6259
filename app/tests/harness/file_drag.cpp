#include "harness/file_drag.h"

#include <wx/uiaction.h>

#include <io/path.h>

#include "harness/gui_test.h"
#include "harness/held_motion.h"

#include <gtk/gtk.h>

namespace gui_test {
namespace {

struct Source {
  std::vector<std::string> uris;
  GdkDragContext* context = nullptr;
  bool fetched = false;
  bool ended = false;
};

void drag_begin(GtkWidget*, GdkDragContext* context, gpointer data)
{
  static_cast<Source*>(data)->context = context;
}

void drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint,
                   gpointer data)
{
  auto* source = static_cast<Source*>(data);
  std::vector<gchar*> uris;
  for (const std::string& uri : source->uris) uris.push_back(const_cast<gchar*>(uri.c_str()));
  uris.push_back(nullptr);
  gtk_selection_data_set_uris(selection, uris.data());
  source->fetched = true;
}

void drag_end(GtkWidget*, GdkDragContext*, gpointer data)
{
  static_cast<Source*>(data)->ended = true;
}

}  // namespace

std::vector<std::string> file_uris(const std::vector<std::wstring>& paths)
{
  std::vector<std::string> uris;
  for (const std::wstring& path : paths) {
    gchar* uri = g_filename_to_uri(io::Path::to_native(path).c_str(), nullptr, nullptr);
    uris.push_back(uri ? uri : "");
    g_free(uri);
  }
  return uris;
}

Dragged drag_uris(const std::vector<std::string>& uris, const wxPoint& to)
{
  Source source;
  source.uris = uris;
  // A window of its own, placed where it is put (no window manager moves a popup), far from
  // the program's windows.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_default_size(GTK_WINDOW(window), 120, 60);
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
  const wxPoint from(screen.x + screen.width - 80, screen.y + screen.height - 50);
  gtk_window_move(GTK_WINDOW(window), from.x - 60, from.y - 30);
  GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(window, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(window, "drag-begin", G_CALLBACK(drag_begin), &source);
  g_signal_connect(window, "drag-data-get", G_CALLBACK(drag_data_get), &source);
  g_signal_connect(window, "drag-end", G_CALLBACK(drag_end), &source);
  gtk_widget_show_all(window);
  Dragged result = Dragged::not_begun;
  if (wait_until([&] {
        GdkWindow* shown = gtk_widget_get_window(window);
        return shown && gdk_window_is_viewable(shown);
      })) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    process_events();
    mouse.MouseDown();
    ButtonGuard button(mouse);
    process_events();
    // In steps, as a hand moves: the toolkit starts the drag past its threshold, then tells
    // each window under the pointer where it is.
    constexpr int Steps = 12;
    for (int i = 1; i <= Steps; ++i) {
      mouse.MouseMove(from.x + (to.x - from.x) * i / Steps, from.y + (to.y - from.y) * i / Steps);
      process_events();
    }
    if (wait_until([&] { return source.context != nullptr; })) {
      // The window under the pointer answers whether it takes the drop; letting go before its
      // answer would cancel the drag.
      wait_until([&] {
        return gdk_drag_context_get_dest_window(source.context) &&
               gdk_drag_context_get_selected_action(source.context) != 0;
      });
      const bool taken = gdk_drag_context_get_selected_action(source.context) != 0;
      button.release();
      wait_until([&] { return source.ended && (!taken || source.fetched); });
      result = taken && source.fetched ? Dragged::dropped : Dragged::refused;
    }
  }
  gtk_widget_destroy(window);
  process_events();
  return result;
}

}  // namespace gui_test
