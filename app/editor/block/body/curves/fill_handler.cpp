/*
 * Answers whether a point lies on a curve's fills or on the line at its fill value, and edits
 * both. The fill tests and FillHandler::draw read the same polygons from the curve's view, so what
 * is outlined is also what can be hit. Both handlers pass the mouse events they don't treat
 * themselves on to CurveHandler. A separator drag changes only the pending value, and the curve is
 * written once, on release, inside an action::Change.
 */
#include "editor/block/body/curves/fill_handler.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/core/closure.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/geometries/register/ring.hpp>

#include <gx/gui/graphics.h>
#include <io/str.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>

#include "action/curves.h"
#include "action/undo.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

// A fill polygon as the geometry library sees it: a ring whose last point joins the first.
BOOST_GEOMETRY_REGISTER_POINT_2D(gx::Point2, double, boost::geometry::cs::cartesian, x, y)
BOOST_GEOMETRY_REGISTER_RING(gx::Points2)

namespace boost::geometry::traits {
template <>
struct closure<gx::Points2> {
  // The polygons don't repeat their first point at the end. The library's default is a closed
  // ring, which would leave out the edge from the last point back to the first.
  static const closure_selector value = open;
};
}  // namespace boost::geometry::traits

namespace editor::block::body::curves {
namespace {

// Fill values (in the curve's units) closer than this are the same.
constexpr double SameValue = 0.001;

// The point lies on the fill of one side as it is drawn: inside one of its polygons (laid out
// in the track, wrapped as the curve is), its border included. The polygons' corners lie at
// the samples' depths, where a press often falls, so the test must count a corner once.
bool fill_holds(const krb::BodyCurves& track, const krb::curve::Curve& curve,
                const gx::Point2& point, const bool hi)
{
  // A NaN fill value means the curve has no fill. The bounds test keeps a polygon that reaches
  // past the track from being hit there, in line with the clipping in draw.
  if (std::isnan(curve.fill_value()) || !track.bounds().contains(point)) return false;
  const auto& view = curve.view();
  for (const gx::Points2& polygon : hi ? view.hi_fills : view.lo_fills)
    if (polygon.size() > 2 && boost::geometry::covered_by(point, polygon)) return true;
  return false;
}

}  // namespace

bool hit_hi_fill(const DocumentEditor*, const krb::BodyCurves& track,
                 const krb::curve::Curve& curve, const gx::Point2& point)
{
  return fill_holds(track, curve, point, true);
}

bool hit_lo_fill(const DocumentEditor*, const krb::BodyCurves& track,
                 const krb::curve::Curve& curve, const gx::Point2& point)
{
  return fill_holds(track, curve, point, false);
}

bool hit_separator(const DocumentEditor* editor, const krb::BodyCurves& track,
                   const krb::curve::Curve& curve, const gx::Point2& point)
{
  if (std::isnan(curve.fill_value()) || !track.bounds().contains(point)) return false;
  const double t = editor->canvas->pick_tolerance();
  const double x = curve.value_scaler().to_mm(curve.fill_value());
  // Written as a negated range test so that a NaN x also counts as a miss. With the line at 40 and
  // a tolerance of 1, points from 39 to 41 pass.
  if (!(x - t <= point.x && point.x <= x + t)) return false;
  const krb::DepthScaler& depths = track.scaler();
  // The line is only hit beside the curve's own data: the depths from one tolerance above the
  // point to one below must give a valid value range.
  return curve.value_range({depths.from_mm(point.y - t), depths.from_mm(point.y + t)}).valid();
}

FillHandler::FillHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                         const bool hi)
    : CurveHandler(editor, track, curve), m_hi(hi)
{
}

void FillHandler::draw(gx::gui::Graphics& g) const
{
  const auto& view = m_curve->view();
  krb::gui::Render render(g);
  render.begin_clip(*track);
  // The clip to the track has to be open before the polygons are outlined and closed after them,
  // or the outline could run over neighbouring parts of the drawing.
  render.curve_fill(m_hi ? view.hi_fills : view.lo_fills, gx::Brush(gx::Color::BLACK, 1),
                    gx::Pen(gx::Color::WHITE, -2, gx::Pen::Dot));
  render.end_clip();
}

bool FillHandler::mouse(const Mouse& m)
{
  // Drag and release stop here with false, so CurveHandler never gets to treat them as a drag of
  // the curve itself.
  switch (m.kind) {
    case Mouse::LEFT_DCLICK:
      return action::edit_curve_fill(*m_curve);
    case Mouse::DRAG:
    case Mouse::LEFT_UP:
      return false;
    default:
      return CurveHandler::mouse(m);
  }
}

void FillHandler::set_brush(const gx::Brush& brush)
{
  const action::Change change(_("changing brush"));
  if (m_hi)
    m_curve->set_hi_brush(brush);
  else
    m_curve->set_lo_brush(brush);
}

gx::Brush FillHandler::brush()
{
  return m_hi ? m_curve->hi_brush() : m_curve->lo_brush();
}

// The pending value starts as the curve's present fill value, so a press and release without a
// drag compares equal and commits nothing.
SeparatorHandler::SeparatorHandler(DocumentEditor* editor, krb::BodyCurves* track,
                                   krb::curve::Curve* curve, const gx::Point2& press)
    : CurveHandler(editor, track, curve), pending(curve->fill_value()), anchor(press)
{
}

void SeparatorHandler::draw(gx::gui::Graphics& g) const
{
  // The overlay needs screen graphics; on any other target, or while there is no value, nothing is
  // drawn.
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  if (std::isnan(pending) || !screen) return;
  krb::gui::RenderOverlay overlay(*screen);
  overlay.vert_line(m_curve->value_scaler().to_mm(pending));
  overlay.text(io::Str::from_double(pending, -1, false), {anchor.x + 2, anchor.y - 2},
               overlay_font(0, 2));
}

bool SeparatorHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DCLICK:
      return action::edit_curve_fill(*m_curve);
    case Mouse::DRAG: {
      anchor = m.point;
      const gx::Rect& r = track->bounds();
      // Snapping comes before clamping, because a snap could otherwise push x back over the
      // border. In a track from 20 to 70, a snapped 75 becomes 70 and a snapped 10 becomes 20.
      const double x = std::max(r.x, std::min(snap(m.point.x), r.x + r.w));
      const double value = m_curve->value_scaler().from_mm(x);
      // A track or scale without a defined geometry proposes nothing.
      if (std::isfinite(value)) pending = value;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const double fill = m_curve->fill_value();
      if (std::isnan(pending) && std::isnan(fill)) return false;
      // Going from 2.5 to 2.5004 is dropped, going to 2.6 is committed. If only the old fill is
      // NaN, the difference is NaN, this comparison is false and the new value is committed.
      if (std::abs(pending - fill) < SameValue) return false;
      const action::Change change(_("moving"));
      m_curve->set_fill_value(pending);
      return true;
    }
    default:
      return CurveHandler::mouse(m);
  }
}

void SeparatorHandler::set_pen(const gx::Pen& pen)
{
  const action::Change change(_("changing pen style"));
  m_curve->set_fill_pen(pen);
}

const gx::Pen& SeparatorHandler::pen()
{
  return m_curve->fill_pen();
}

}  // namespace editor::block::body::curves
