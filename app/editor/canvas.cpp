#include "editor/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <gx/gui/graphics_dc.h>
#include <krb/options/options.h>

#include "entry_point.h"

wxDEFINE_EVENT(EVT_HANDLER_CHANGED, wxCommandEvent);

namespace editor {
namespace {

constexpr int ScrollStepPx = 40;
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

// clang-format off
wxBEGIN_EVENT_TABLE(Canvas, wxPanel)
  EVT_PAINT(Canvas::on_paint)
  EVT_SIZE(Canvas::on_size)
  EVT_MOUSEWHEEL(Canvas::on_wheel)
  EVT_MOUSE_EVENTS(Canvas::on_mouse)
wxEND_EVENT_TABLE()
    // clang-format on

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
}

Canvas::~Canvas()
{
  delete active;
  delete mode;
}

void Canvas::set_mode(Handler* m)
{
  if (m == mode) return;
  delete active;
  active = nullptr;
  delete mode;
  mode = m;
  invalidate();
  queue_handler_changed();
}

void Canvas::set_handler(Handler* h)
{
  if (h == active && h) return;
  if (mode) mode->cancel();
  delete active;
  active = h;
  Refresh(false);
  queue_handler_changed();
}

void Canvas::drop_handler()
{
  if (mode) mode->cancel();
  Handler* dropped = active;
  active = nullptr;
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
  return std::round(v / snap_step) * snap_step;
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
    const int notches =
        event.GetWheelDelta() ? event.GetWheelRotation() / event.GetWheelDelta() : 0;
    const wxPoint pixel = event.GetPosition();
    const gx::Point2 point = to_page(pixel);
    if (event.ControlDown()) {
      transform.zoom = transform.zoom_range.clamp(transform.zoom * (1 + notches / 10.0));
      transform.view.x = pixel.x - transform.zoom * transform.ppm.x * point.x;
      transform.view.y = pixel.y - transform.zoom * transform.ppm.y * point.y;
    } else if (event.ShiftDown()) {
      transform.view.x += ScrollStepPx * notches;
    } else {
      transform.view.y += ScrollStepPx * notches;
    }
    painter->view_changed();
    painter->mouse_moved(point);
    invalidate();
  });
}

void Canvas::on_mouse(wxMouseEvent& event)
{
  event.Skip();
  const Dispatch dispatch(*this);
  const bool handled = guarded([&] {
    const gx::Point2 point = to_page(event.GetPosition());
    if (event.ButtonDown(wxMOUSE_BTN_LEFT) || event.ButtonDown(wxMOUSE_BTN_RIGHT) ||
        event.ButtonDown(wxMOUSE_BTN_MIDDLE))
      press = point;
    if (event.Leaving()) {
      if (active) active->cancel();
      if (mode) mode->cancel();
      constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
      painter->mouse_moved(gx::Point2{NaN, NaN});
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
    if (mode) mode->mouse(m);
  });
  if (!handled) set_handler(nullptr);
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

}  // namespace editor
