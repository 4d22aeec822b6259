// What a curves track shows of its curves: fills, lines, labels, value rulers and depth
// marks (its statistics intervals are drawn with the other range payloads). The curve model has cut
// everything into page-mm polylines and polygons already; this only culls against the visible area
// and draws.

#include <krb/gui/render.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gx/floating/ranges.h>
#include <gx/gui/formated_text.h>
#include <gx/gui/render.h>
#include <io/str.h>

#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/depth_mark.h>
#include <krb/range/curve_range.h>

namespace krb::gui {

namespace {

bool draws_line(const gx::Pen& pen)
{
  return pen.style.count != 0;
}

// A point the back-ends can place: they put NaN coordinates at the page's edge.
bool placed(const gx::Point2& p)
{
  return !std::isnan(p.x) && !std::isnan(p.y);
}

}  // namespace

void Render::curves(const BodyCurves& track)
{
  // Lines and fills stay inside the track's frame: values off the scale would otherwise run
  // across the neighbouring tracks and off the page. Labels and rulers keep their places.
  const gx::Pen no_pen(gx::Color(0), 0, gx::Pen::Transparent);
  begin_clip(track);
  for (const curve::Curve& c : track.curves()) {
    if (std::isnan(c.fill_value())) continue;
    curve_fill(c.view().lo_fills, c.lo_brush(), no_pen);
    curve_fill(c.view().hi_fills, c.hi_brush(), no_pen);
    curve_line(c.view().fill_lines, c.fill_pen());
  }
  end_clip();
  for (const curve::Curve& c : track.curves()) {
    begin_clip(track);
    curve_line(c.view().lines, c.pen());
    end_clip();
    curve_label(c.label());
    curve_ruller(c, track.bounds());
  }
  for (const DepthMark& mark : track.marks()) depth_mark(track, mark);
}

void Render::curve_fill(const std::vector<gx::Points2>& polygons, const gx::Brush& brush,
                        const gx::Pen& pen)
{
  if (brush.style == 1 && !draws_line(pen)) return;
  m_graphics->set_pen(pen);
  m_graphics->set_brush(brush);
  const gx::Rect area = m_graphics->bounds();
  for (const gx::Points2& polygon : polygons) {
    if (polygon.empty()) continue;
    if (polygon.back().y < area.y || polygon.front().y > area.y + area.h) continue;
    m_graphics->draw_polygon(polygon, false);
  }
}

void Render::curve_line(const std::vector<gx::Points2>& polylines, const gx::Pen& pen)
{
  if (!draws_line(pen)) return;
  m_graphics->set_pen(pen);
  const gx::Rect area = m_graphics->bounds();
  for (const gx::Points2& polyline : polylines) {
    if (polyline.empty() || polyline.back().y < area.y) continue;
    if (polyline.front().y > area.y + area.h) return;
    m_graphics->draw_polyline(polyline, false);
  }
}

void Render::curve_line(const curve::Polylines& polylines, const gx::Pen& pen)
{
  if (!draws_line(pen) || polylines.empty()) return;
  m_graphics->set_pen(pen);
  const gx::Rect area = m_graphics->bounds();
  // A single line is all the points: drawn as they lie. Others go through one list of the
  // drawing's own.
  if (polylines.size() == 1) {
    const gx::Points2& points = polylines.points();
    if (points.back().y >= area.y && points.front().y <= area.y + area.h)
      m_graphics->draw_polyline(points, false);
    return;
  }
  gx::Points2 line;
  for (const curve::Polylines::Line polyline : polylines) {
    if (polyline.empty() || polyline.back().y < area.y) continue;
    if (polyline.front().y > area.y + area.h) return;
    line.assign(polyline.begin(), polyline.end());
    m_graphics->draw_polyline(line, false);
  }
}

void Render::curve_label(const curve::Label& label)
{
  if (label.visible() && placed(label.abs_position()))
    gx::gui::Render::text(*m_graphics, label.text(), label.abs_position());
}

void Render::curve_ruller(const curve::Curve& curve, const gx::Rect& rect)
{
  const curve::Ruller* r = curve.ruller();
  if (const auto* classic = dynamic_cast<const curve::ClassicRuller*>(r))
    curve_ruller_classic(curve, *classic, rect);
  else if (const auto* nozero = dynamic_cast<const curve::NoZeroRuller*>(r))
    curve_ruller_nozero(curve, *nozero, rect);
}

void Render::curve_ruller_classic(const curve::Curve& curve, const curve::ClassicRuller& ruller,
                                  const gx::Rect& rect)
{
  const gx::Rect& r = ruller.bounds();
  const double step = ruller.step();
  const double origin = curve.value_scaler().offset() + ruller.shift();
  if (!placed({origin, r.y}) || std::isnan(r.h)) return;
  gx::Font font = ruller.label().font;
  font.align.x = gx::Align1(1);
  m_graphics->set_font(font);
  m_graphics->set_pen(curve.pen());
  const double h = font.size * 25.4 / 72;
  const bool numbers_below = font.align.y.mode == 2;
  const double base_y = numbers_below ? r.y : r.y + r.h;
  const double text_y = numbers_below ? r.y + r.h : r.y;
  const double tick_end = numbers_below ? text_y - h : r.y + h;
  const auto x = [&](std::int64_t i) { return origin + static_cast<double>(i) * step; };
  const gx::IntRange& marks = ruller.marks();
  const double left = rect.x;
  const double right = rect.x + rect.w;
  const auto inside = [&](double v) { return std::min(std::max(v, left), right); };
  m_graphics->draw_line(inside(x(marks.min)), base_y, inside(x(marks.max)), base_y);
  // Only the marks that can fall inside the track are visited, so a ruler spanning billions
  // of steps costs no more than one that fits; one mark more on each side absorbs rounding.
  std::int64_t first = marks.min;
  std::int64_t last = marks.max;
  if (std::isfinite(step) && step > 0) {
    const double lo = std::floor((left - 0.1 - origin) / step) - 1;
    const double hi = std::ceil((right + 0.1 - origin) / step) + 1;
    if (lo <= hi && first <= last) {
      first = static_cast<std::int64_t>(std::clamp(lo, double(first), double(last)));
      last = static_cast<std::int64_t>(std::clamp(hi, double(first), double(last)));
    }
  }
  if (last - first >= static_cast<std::int64_t>(MaxItems)) last = first - 1;
  for (std::int64_t i = first; i <= last; ++i) {
    const double xi = x(i);
    if (xi < left - 0.1 || xi > right + 0.1) continue;
    const double value = ruller.get_mark_value(static_cast<int>(i));
    m_graphics->draw_line(xi, base_y, xi, tick_end);
    m_graphics->draw_text(io::Str::from_double(value, ruller.precision(), false), {xi, text_y});
  }
  const double unit_right = r.x + r.w;
  if (right > unit_right - ruller.label().size.x)
    gx::gui::Render::text(*m_graphics, ruller.label(), gx::Point2(unit_right, text_y));
}

void Render::curve_ruller_nozero(const curve::Curve& curve, const curve::NoZeroRuller& ruller,
                                 const gx::Rect&)
{
  const double x = ruller.origin_x();
  const double y = ruller.origin_y();
  const double l = ruller.step();
  if (!placed({x, y})) return;
  m_graphics->set_pen(curve.pen());
  m_graphics->draw_line(x - l, y, x + l, y);
  m_graphics->draw_line(x - l, y, x - l + 5, y - 2);
  m_graphics->draw_line(x - l, y, x - l + 5, y + 2);
  m_graphics->draw_line(x + l, y, x + l - 5, y - 2);
  m_graphics->draw_line(x + l, y, x + l - 5, y + 2);
  const gx::Rect& r = ruller.bounds();
  const double ym = r.y + r.h * 0.5;
  gx::gui::Render::text(*m_graphics, ruller.label(), gx::Point2(r.x, ym));
  gx::gui::Render::text(*m_graphics, ruller.right_label(), gx::Point2(r.x + r.w, ym));
}

void Render::depth_mark(const BodyBlock&, const DepthMark& mark)
{
  const double y = mark.y();
  if (!placed({mark.x(), y})) return;
  const gx::Point2 p = mark.abs_text_pos();
  if (draws_line(mark.pen())) {
    const double x2 = mark.x() + mark.extent().max;
    m_graphics->set_pen(mark.pen());
    m_graphics->draw_line(mark.x() + mark.extent().min, y, x2, y);
    m_graphics->draw_line(x2, y, p.x, p.y);
  }
  gx::gui::Render::text(*m_graphics, mark.label(), p);
}

}  // namespace krb::gui
