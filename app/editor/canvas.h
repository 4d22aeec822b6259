#pragma once
// The zoomable drawing surface of an editor. It keeps the view transform between page
// millimetres and window pixels and a back buffer holding the painted page, which its painter
// paints again only after invalidate(); ordinary repaints copy the buffer and draw the
// handlers' overlays on top. It owns one mode and at most one active handler, and queues
// EVT_HANDLER_CHANGED on itself whenever either changes; the event rises to the main frame.
// The wheel scrolls (Shift: sideways) and, with Ctrl, zooms about the pointer.

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/panel.h>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/gui/graphics.h>

#include "editor/handler.h"

wxDECLARE_EVENT(EVT_HANDLER_CHANGED, wxCommandEvent);

namespace editor {

class Editor;

// Whoever keeps a plain pointer to a canvas's handler outside the canvas (the tool bars bound
// to its mixins) watches every canvas: undo, redo or a command may delete the handler before
// the queued EVT_HANDLER_CHANGED rebinds them, so they forget it when the canvas lets it go.
class HandlerWatcher {
 public:
  HandlerWatcher();
  HandlerWatcher(const HandlerWatcher&) = delete;
  HandlerWatcher& operator=(const HandlerWatcher&) = delete;
  // The handler is still alive during the call.
  virtual void handler_released(Handler& handler) = 0;

 protected:
  ~HandlerWatcher();
};

// What a canvas shows comes from its painter, usually the window that owns the canvas.
class ViewPainter {
 public:
  virtual ~ViewPainter() = default;
  // Paints the whole page into the back buffer.
  virtual void paint(gx::gui::Graphics& g) = 0;
  // Zoom, scroll offsets or view size changed.
  virtual void view_changed() {}
  // The pointer is over page point p; both coordinates NaN: it left the canvas.
  virtual void mouse_moved(const gx::Point2&) {}
};

class Canvas : public wxPanel {
 public:
  Canvas(wxWindow* parent, ViewPainter* painter);
  ~Canvas() override;

  // Takes m; the active handler and the old mode go. Given the installed mode: nothing.
  // While one of the canvas's events runs (the old mode or handler may be on the stack) they
  // are released after it has returned, else at once.
  void set_mode(Handler* m);
  // Takes h (null clears) after cancelling the mode; the old active handler goes as in
  // set_mode. Given the installed handler: nothing.
  void set_handler(Handler* h);
  // Drops the mode's hover handler (its cancel) and the active handler, keeping the latter
  // alive until the canvas's events and the queued rebinding of the tool bars and panes have
  // run. Whoever deletes blocks, guides or shapes from outside the canvas calls it first.
  void drop_handler();
  // Keeps what is given alive as drop_handler keeps a handler (a document replaced under
  // the handlers that pointed into it).
  void release_later(std::shared_ptr<const void> object);

  // The multiple of snap_step nearest to v, halves away from zero; a step that is not a
  // positive finite number falls back to the default.
  double snap(double v) const;
  // Hit-test tolerance, page mm: the mouse tolerance option (pixels) at the current zoom.
  double pick_tolerance() const;
  // Moves the page by d mm at the current zoom.
  void pan(const gx::Point2& d);
  // The next paint paints the page again.
  void invalidate();
  // The active handler's menu, then the mode's while nothing was offered.
  void offer_menu(Handler::Menu& m);
  // Window pixel to page mm with the current transform.
  gx::Point2 to_page(const wxPoint& pixel) const;
  // The page part the canvas shows, mm.
  gx::Rect visible() const;
  bool buffer_valid() const { return m_buffer_valid; }
  wxSize buffer_size() const { return m_buffer.GetSize(); }

  ViewPainter* painter;
  Handler* mode = nullptr;
  Handler* active = nullptr;
  // window: the view in pixels; view.x, view.y: the page origin's pixel (the scroll offset),
  // view.w, view.h: the page's size in pixels at the zoom (kept by the owning editor).
  gx::gui::Transform transform;
  gx::Point2 press;
  gx::Point2 popup_point;
  double snap_step = 0.5;
  gx::Pen selection_pen;

 private:
  class Dispatch;

  // Deletes now, or after the running events when one is on the stack.
  void retire(Handler* handler);
  void queue_handler_changed();
  void queue_release();
  void on_paint(wxPaintEvent& event);
  void on_size(wxSizeEvent& event);
  void on_wheel(wxMouseEvent& event);
  void on_mouse(wxMouseEvent& event);
  void on_menu(wxCommandEvent& event);
  void on_key_up(wxKeyEvent& event);
  // The right-button release nobody consumed: the two-pass popup menu.
  void popup_menu(const gx::Point2& point);

  wxBitmap m_buffer;
  bool m_buffer_valid = false;
  // Dropped handlers and replaced objects, released once no event of the canvas runs.
  std::vector<std::shared_ptr<const void>> m_retired;
  int m_dispatching = 0;
  bool m_release_queued = false;
  // Touchpads send fractions of a wheel notch: they are summed until a whole notch is made.
  int m_wheel_rotation = 0;
  int m_wheel_gesture = -1;

  wxDECLARE_EVENT_TABLE();
};

// Pans the view while the left button drags: on an editor it shows the toolkit's hand
// cursor, on a bare canvas (the shape editor) the program's open and closed hands.
class HandMode : public Handler {
 public:
  explicit HandMode(Editor* editor);
  explicit HandMode(Canvas* canvas);

  bool mouse(const Mouse& m) override;

  Editor* editor;
  Canvas* canvas;
  wxWindow* window;
};

// The kind of a toolkit mouse event for the handlers.
int mouse_kind(const wxMouseEvent& event);

}  // namespace editor
