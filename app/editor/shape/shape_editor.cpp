/*
 * Owns the edited picture and ties it to the canvas: it builds the mode objects, paints the
 * picture over a background with guide lines, and works out the zoom. Changes meet in
 * post_changed, which queues an event; on_shape_changed then invalidates the canvas and lets the
 * event travel on. Handlers hold plain pointers into the picture, so they have to go before it
 * does, both in set_group and in the destructor.
 */
#include "editor/shape/shape_editor.h"

#include <algorithm>
#include <cmath>

#include <gx/gui/render.h>
#include <gx/shape2/render_visitor.h>
#include <krb/options/options.h>

#include "editor/shape/create_modes.h"
#include "editor/shape/mode_edit.h"

wxDEFINE_EVENT(EVT_SHAPE_CHANGED, wxCommandEvent);

namespace editor::shape {
namespace {

// The two steps are not inverses: one in and one out leave 1.3 * 0.7 = 0.91 of the zoom.
constexpr double ZoomInFactor = 1.3;
constexpr double ZoomOutFactor = 0.7;
constexpr double FitShare = 0.8;
// Shown while the picture has no bounds.
constexpr double FallbackSide = 20.0;
constexpr gx::Range ZoomRange{0.5, 50.0};
constexpr std::int32_t HollowBrush = 1;
constexpr double OnePixel = -1.0;

gx::Font default_font()
{
  gx::Font font;
  font.align = gx::Align2(gx::Align1(1), gx::Align1(1));
  return font;
}

}  // namespace

bool has_nan(const gx::Rect& r)
{
  return std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h);
}

wxBEGIN_EVENT_TABLE(ShapeEditor, Canvas)
  EVT_COMMAND(wxID_ANY, EVT_SHAPE_CHANGED, ShapeEditor::on_shape_changed)
  EVT_SIZE(ShapeEditor::on_size)
wxEND_EVENT_TABLE()

ShapeEditor::ShapeEditor(wxWindow* parent)
    : Canvas(parent, this),
      pen(gx::Color::BLACK, 0.3, gx::Pen::Solid),
      brush(gx::Color::BLACK, HollowBrush),
      font(default_font()),
      m_group(std::make_unique<gx::shape2::Group>())
{
  transform.zoom_range = ZoomRange;
  set_mode(MODE_EDIT);
  const krb::GuiOptions::Editor& options = krb::options().gui.shape_editor;
  snap_step = options.snap;
  selection_pen = options.sel_pen;
}

// The canvas part deletes the mode and the handler, which point into the picture.
ShapeEditor::~ShapeEditor()
{
  // m_group is destroyed after this body but before the Canvas base, so the deletion cannot be
  // left to Canvas. The nulls keep the base from deleting twice. Canvas::mode is qualified because
  // mode() hides it here.
  delete active;
  active = nullptr;
  delete Canvas::mode;
  Canvas::mode = nullptr;
}

void ShapeEditor::set_group(gx::shape2::Group* group)
{
  // Resetting m_group to the pointer it already holds would delete the picture and leave m_group
  // dangling.
  if (!group || group == m_group.get()) return;
  // The handlers point into the picture that goes.
  drop_handler();
  if (auto* edit = dynamic_cast<ModeEdit*>(Canvas::mode)) edit->hover.reset();
  m_group.reset(group);
}

Handler* ShapeEditor::make_mode(const int number)
{
  switch (number) {
    case MODE_EDIT:
      return new ModeEdit(this);
    case MODE_RECT:
      return new ModeRect(this);
    case MODE_POLYLINE:
      return new ModePolyline(this);
    case MODE_ELLIPSE:
      return new ModeEllipse(this);
    case MODE_TEXT:
      return new ModeText(this);
    case MODE_HAND:
      return new HandMode(static_cast<Canvas*>(this));
    default:
      return nullptr;
  }
}

void ShapeEditor::set_mode(const int number)
{
  m_mode = number;
  Handler* created = make_mode(number);
  // Another number is only stored.
  if (!created) return;
  Canvas::set_mode(created);
}

void ShapeEditor::zoom_in()
{
  zoom_by(ZoomInFactor);
}

void ShapeEditor::zoom_out()
{
  zoom_by(ZoomOutFactor);
}

// The offsets stay: the picture grows or shrinks around the page origin.
void ShapeEditor::zoom_by(const double factor)
{
  transform.zoom = transform.zoom_range.clamp(transform.zoom * factor);
  post_changed();
}

void ShapeEditor::zoom_to_fit()
{
  const double width_px = transform.window.w;
  const double height_px = transform.window.h;
  // A canvas not yet laid out has no view to fit into.
  if (!(width_px > 0) || !(height_px > 0)) return;
  const gx::Point2 ppm = transform.ppm;
  const double z0 = transform.zoom_range.clamp(1.0);
  const double vw = width_px / (ppm.x * z0);
  const double vh = height_px / (ppm.y * z0);
  gx::Rect r = m_group->bounds();
  if (has_nan(r)) r = gx::Rect{0, 0, FallbackSide, FallbackSide};
  // A window of 800 by 400 pixels at 4 pixels per millimetre shows 200 by 100 mm at zoom 1; bounds
  // of 50 by 50 give 3.2 and 1.6, and the smaller lets both sides fit. A zero width or height
  // gives infinity, so the other side decides; with both zero the zoom takes its maximum.
  const double ratio = std::min(vw / r.w * FitShare, vh / r.h * FitShare);
  transform.zoom =
      std::isfinite(ratio) ? transform.zoom_range.clamp(ratio) : transform.zoom_range.max;
  // Brings the middle of the bounds to the middle of the window: in the same example, with bounds
  // starting at (0, 0), x becomes 400 - 25 * 1.6 * 4 = 240.
  transform.view.x = width_px / 2 - (r.x + r.w / 2) * transform.zoom * ppm.x;
  transform.view.y = height_px / 2 - (r.y + r.h / 2) * transform.zoom * ppm.y;
  post_changed();
}

void ShapeEditor::post_changed()
{
  // QueueEvent takes ownership of the event and returns before it is handled.
  QueueEvent(new wxCommandEvent(EVT_SHAPE_CHANGED, 0));
}

gx::Point2 ShapeEditor::snap_point(const gx::Point2& p) const
{
  return {snap(p.x), snap(p.y)};
}

void ShapeEditor::paint(gx::gui::Graphics& g)
{
  gx::gui::Render::chess_bg(g, 1.0, gx::Color(200, 200, 200), gx::Color(240, 240, 240));
  g.set_pen(gx::Pen(gx::Color::BLACK, OnePixel, gx::Pen::Solid));
  const gx::Rect r = g.bounds();
  g.draw_line(0, r.y, 0, r.y + r.h);
  g.draw_line(preview_width, r.y, preview_width, r.y + r.h);
  gx::gui::Render::shape(g, *m_group, gx::Point2{0, 0}, gx::Point2{1, 1});
}

void ShapeEditor::on_shape_changed(wxCommandEvent& event)
{
  invalidate();
  // Without Skip the event would end here and not travel on to the host.
  event.Skip();
}

void ShapeEditor::on_size(wxSizeEvent& event)
{
  zoom_to_fit();
  event.Skip();
}

}  // namespace editor::shape
