#include "editor/canvas.h"
#include "editor/zoom.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <gx/core/geometry.h>
#include <gx/gui/graphics_dc.h>
#include <krb/options/options.h>

#include "cursors.h"
#include "editor/editor.h"
#include "entry_point.h"

wxDEFINE_EVENT(EVT_HANDLER_CHANGED, wxCommandEvent);

namespace editor {
namespace {

constexpr int ScrollStepPx = 40;
constexpr int EscapeKey = WXK_ESCAPE;
constexpr int DeleteKey = WXK_DELETE;
// A brush that fills nothing.
constexpr std::int32_t HollowBrush = 1;

// Draws on the cairo context of a toolkit device context with the canvas's transform.
template <class Fn>
void draw_on(wxDC& dc, const gx::gui::Transform& transform, Fn&& fn)
{
  auto* cr = static_cast<cairo_t*>(dc.GetHandle());
  if (!cr) return;
  gx::gui::GraphicsDC graphics(cr, transform, false);
  fn(graphics);
}

// With motion hints the toolkit drops a motion that comes while the one before is handled,
// and the position it then asks the server for reaches nobody: a drag that stops right then
// rests short of the pointer. Motions are merged once a frame anyway, so the canvas takes
// every one.
void take_every_motion(GtkWidget* widget, gpointer)
{
  if (GdkWindow* window = gtk_widget_get_window(widget))
    gdk_window_set_events(window, static_cast<GdkEventMask>(gdk_window_get_events(window) &
                                                            ~GDK_POINTER_MOTION_HINT_MASK));
}

}  // namespace

// Counts the canvas's own event handlers on the stack. What is dropped meanwhile is released
// only after the outermost has returned; a release that comes earlier (a modal loop inside a
// handler's command dispatched it) waits for that instead of queuing itself again.
class Canvas::Dispatch {
 public:
  explicit Dispatch(Canvas& canvas) : m_canvas(canvas) { ++m_canvas.m_dispatching; }
  ~Dispatch()
  {
    if (--m_canvas.m_dispatching == 0 && !m_canvas.m_retired.empty()) m_canvas.queue_release();
  }
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

 private:
  Canvas& m_canvas;
};

wxBEGIN_EVENT_TABLE(Canvas, wxPanel)
  EVT_PAINT(Canvas::on_paint)
  EVT_SIZE(Canvas::on_size)
  EVT_MOUSEWHEEL(Canvas::on_wheel)
  EVT_MOUSE_EVENTS(Canvas::on_mouse)
  EVT_MENU(wxID_ANY, Canvas::on_menu)
  EVT_KEY_UP(Canvas::on_key_up)
wxEND_EVENT_TABLE()

Canvas::Canvas(wxWindow* parent, ViewPainter* painter_)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL,
              wxS("panel")),
      painter(painter_),
      transform(gx::Point2{0, 0}),
      selection_pen(krb::GuiOptions::Editor().sel_pen),
      m_buffer(1, 1)
{
  SetDoubleBuffered(true);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  transform.ppm = gx::gui::get_screen_ppm();
  // The window may exist already (a parent on screen) or come later, and again after a move.
  g_signal_connect_after(m_wxwindow, "realize", G_CALLBACK(take_every_motion), nullptr);
  if (gtk_widget_get_realized(m_wxwindow)) take_every_motion(m_wxwindow, nullptr);
}

namespace {

std::vector<HandlerWatcher*>& watchers()
{
  static std::vector<HandlerWatcher*> list;
  return list;
}

void tell_released(Handler* handler)
{
  if (!handler) return;
  // A copy, and each one looked up again: a watcher may come or go while another is told.
  const std::vector<HandlerWatcher*> list = watchers();
  for (HandlerWatcher* watcher : list) {
    const auto& live = watchers();
    if (std::find(live.begin(), live.end(), watcher) != live.end())
      watcher->handler_released(*handler);
  }
}

}  // namespace

HandlerWatcher::HandlerWatcher()
{
  watchers().push_back(this);
}

HandlerWatcher::~HandlerWatcher()
{
  auto& list = watchers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Canvas::~Canvas()
{
  tell_released(active);
  delete active;
  delete mode;
}

void Canvas::set_mode(Handler* m)
{
  if (m == mode) return;
  retire(active);
  active = nullptr;
  retire(mode);
  mode = m;
  invalidate();
  queue_handler_changed();
}

void Canvas::set_handler(Handler* h)
{
  if (h == active && h) return;
  if (mode) mode->cancel();
  retire(active);
  active = h;
  Refresh(false);
  queue_handler_changed();
}

void Canvas::retire(Handler* handler)
{
  if (!handler) return;
  tell_released(handler);
  // The handler may be the one whose mouse, key or menu call asked for its replacement.
  if (m_dispatching > 0)
    m_retired.push_back(std::shared_ptr<const Handler>(handler));
  else
    delete handler;
}

void Canvas::drop_handler()
{
  if (mode) mode->cancel();
  Handler* dropped = active;
  active = nullptr;
  tell_released(dropped);
  Refresh(false);
  // The rebinding is queued before the release.
  queue_handler_changed();
  if (dropped) release_later(std::shared_ptr<const Handler>(dropped));
}

void Canvas::release_later(std::shared_ptr<const void> object)
{
  if (!object) return;
  m_retired.push_back(std::move(object));
  if (m_dispatching == 0) queue_release();
}

void Canvas::queue_release()
{
  if (m_release_queued) return;
  // Queued after the handler-changed event, so the tool bars and panes are bound to the new
  // state before anything they pointed to goes.
  m_release_queued = true;
  CallAfter([this] {
    m_release_queued = false;
    if (m_dispatching == 0) m_retired.clear();
  });
}

void Canvas::queue_handler_changed()
{
  QueueEvent(new wxCommandEvent(EVT_HANDLER_CHANGED, 0));
}

double Canvas::snap(const double v) const
{
  static const double default_step = krb::GuiOptions::Editor().snap;
  const double step = std::isfinite(snap_step) && snap_step > 0 ? snap_step : default_step;
  return std::round(v / step) * step;
}

double Canvas::pick_tolerance() const
{
  std::int32_t pixels = krb::options().gui.mouse_tolerance;
  if (pixels <= 0) pixels = krb::GuiOptions().mouse_tolerance;
  const double scale = transform.ppm.x * transform.zoom;
  return std::isfinite(scale) && scale > 0 ? pixels / scale : pixels;
}

void Canvas::offer_menu(Handler::Menu& m)
{
  if (active) active->menu(m);
  if (mode && m.empty()) mode->menu(m);
}

void Canvas::pan(const gx::Point2& d)
{
  transform.view.x += transform.zoom * transform.ppm.x * d.x;
  transform.view.y += transform.zoom * transform.ppm.y * d.y;
  painter->view_changed();
  invalidate();
}

void Canvas::invalidate()
{
  m_buffer_valid = false;
  Refresh(true, nullptr);
}

gx::Point2 Canvas::to_page(const wxPoint& pixel) const
{
  return {(pixel.x - transform.view.x) / (transform.zoom * transform.ppm.x),
          (pixel.y - transform.view.y) / (transform.zoom * transform.ppm.y)};
}

gx::Rect Canvas::visible() const
{
  return transform.page_bounds(gx::Point2{0, 0});
}

void Canvas::on_paint(wxPaintEvent&)
{
  wxAutoBufferedPaintDC dc(this);
  guarded([&] {
    if (!m_buffer_valid) {
      wxMemoryDC memory(m_buffer);
      draw_on(memory, transform, [&](gx::gui::Graphics& g) { painter->paint(g); });
      m_buffer_valid = true;
    }
  });
  dc.DrawBitmap(m_buffer, 0, 0, false);
  guarded([&] {
    draw_on(dc, transform, [&](gx::gui::Graphics& g) {
      for (const Handler* handler :
           {static_cast<const Handler*>(active), static_cast<const Handler*>(mode)}) {
        if (!handler) continue;
        g.set_pen(selection_pen);
        g.set_brush(gx::Brush(gx::Color::BLACK, HollowBrush));
        handler->draw(g);
      }
    });
  });
}

void Canvas::on_size(wxSizeEvent& event)
{
  const wxSize size = GetClientSize();
  const int w = std::max(size.x, 1);
  const int h = std::max(size.y, 1);
  if (m_buffer.GetWidth() < w || m_buffer.GetHeight() < h)
    m_buffer.Create(std::max(w, m_buffer.GetWidth()), std::max(h, m_buffer.GetHeight()));
  transform.window = gx::Rect{0, 0, static_cast<double>(size.x), static_cast<double>(size.y)};
  guarded([this] { painter->view_changed(); });
  invalidate();
  event.Skip();
}

void Canvas::on_wheel(wxMouseEvent& event)
{
  const Dispatch dispatch(*this);
  guarded([&] {
    // A mouse wheel sends whole notches; a touchpad sends fractions, summed per gesture
    // (modifiers and axis) until they make one.
    const int gesture = (event.ControlDown() ? 1 : 0) | (event.ShiftDown() ? 2 : 0) |
                        (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 4 : 0);
    if (gesture != m_wheel_gesture) m_wheel_rotation = 0;
    m_wheel_gesture = gesture;
    int notches = 0;
    if (event.GetWheelDelta() > 0) {
      m_wheel_rotation += event.GetWheelRotation();
      notches = m_wheel_rotation / event.GetWheelDelta();
      m_wheel_rotation -= notches * event.GetWheelDelta();
    }
    const wxPoint pixel = event.GetPosition();
    if (event.ControlDown()) {
      zoom_at(transform, transform.zoom * (1 + notches / 10.0),
              gx::Point2{double(pixel.x), double(pixel.y)});
    } else if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
      // A tilted wheel or a touchpad's sideways swipe: a positive turn goes right.
      transform.view.x -= ScrollStepPx * notches;
    } else if (event.ShiftDown()) {
      transform.view.x += ScrollStepPx * notches;
    } else {
      transform.view.y += ScrollStepPx * notches;
    }
    painter->view_changed();
    // The page point now under the pointer: a scroll brought another one there.
    painter->mouse_moved(to_page(pixel));
    invalidate();
  });
}

void Canvas::on_mouse(wxMouseEvent& event)
{
  event.Skip();
  const Dispatch dispatch(*this);
  const bool handled = guarded([&] {
    const gx::Point2 point = to_page(event.GetPosition());
    const bool pressed = event.ButtonDown(wxMOUSE_BTN_LEFT) ||
                         event.ButtonDown(wxMOUSE_BTN_RIGHT) ||
                         event.ButtonDown(wxMOUSE_BTN_MIDDLE);
    if (pressed) {
      press = point;
      // Keys reach the canvas only while it has the focus, which GTK does not move on a click.
      if (FindFocus() != this) SetFocus();
    } else if (event.GetEventType() == wxEVT_MOTION && event.MiddleIsDown()) {
      pan(gx::Point2{point.x - press.x, point.y - press.y});
    }
    if (event.Leaving()) {
      if (active) active->cancel();
      if (mode) mode->cancel();
      painter->mouse_moved(gx::Point2{gx::NaN, gx::NaN});
    }
    Handler::Mouse m;
    m.point = point;
    m.press = press;
    m.visible = visible();
    m.ctrl = event.ControlDown();
    m.shift = event.ShiftDown();
    m.alt = event.AltDown();
    m.kind = mouse_kind(event);
    if (!event.Leaving()) painter->mouse_moved(point);
    if (active && active->mouse(m)) return;
    if (mode && mode->mouse(m)) return;
    if (m.kind == Handler::Mouse::RIGHT_UP) popup_menu(point);
  });
  if (!handled) set_handler(nullptr);
}

void Canvas::popup_menu(const gx::Point2& point)
{
  popup_point = point;
  MenuCreator creator(this, popup_point);
  offer_menu(creator);
  creator.popup();
}

void Canvas::on_menu(wxCommandEvent& event)
{
  const Dispatch dispatch(*this);
  const bool handled = guarded([&] {
    MenuHandler chosen(event.GetId(), popup_point);
    offer_menu(chosen);
  });
  if (!handled) set_handler(nullptr);
}

void Canvas::on_key_up(wxKeyEvent& event)
{
  const Dispatch dispatch(*this);
  guarded([&] {
    const int code = event.GetKeyCode();
    if (code == EscapeKey) {
      if (active) active->cancel();
      if (mode) mode->cancel();
    } else if (code == DeleteKey && active) {
      Handler* removing = active;
      if (removing->remove() && active == removing) set_handler(nullptr);
    }
    if (active && active->key(code)) return;
    if (mode) mode->key(code);
  });
}

int mouse_kind(const wxMouseEvent& event)
{
  using Kind = Handler::Mouse::Kind;
  if (event.LeftDClick()) return Kind::LEFT_DCLICK;
  if (event.LeftDown()) return Kind::LEFT_DOWN;
  if (event.LeftUp()) return Kind::LEFT_UP;
  if (event.LeftIsDown()) return Kind::DRAG;
  if (event.RightDown()) return Kind::RIGHT_DOWN;
  if (event.RightUp()) return Kind::RIGHT_UP;
  if (event.Moving() || (event.Dragging() && !event.MiddleIsDown() && !event.RightIsDown() &&
                         !event.Aux1IsDown() && !event.Aux2IsDown()))
    return Kind::MOVE;
  return Kind::NONE;
}

HandMode::HandMode(Editor* editor_) : editor(editor_), canvas(nullptr), window(editor_->canvas)
{
  // The pointer is over the canvas, whose own cursor would hide one set on the editor.
  window->SetCursor(wxCursor(wxCURSOR_HAND));
}

HandMode::HandMode(Canvas* canvas_) : editor(nullptr), canvas(canvas_), window(canvas_)
{
  window->SetCursor(cursor_open_hand);
}

bool HandMode::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
      window->SetCursor(cursor_close_hand);
      return true;
    case Mouse::MOVE:
    case Mouse::LEFT_UP:
      window->SetCursor(cursor_open_hand);
      return true;
    case Mouse::DRAG: {
      window->SetCursor(cursor_close_hand);
      Canvas* target = editor ? editor->canvas : canvas;
      if (target) target->pan(gx::Point2{m.point.x - m.press.x, m.point.y - m.press.y});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace editor
