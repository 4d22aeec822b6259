// What a curves track shows of its curves: fills, lines, labels, value rulers and depth
// marks (its statistics intervals are drawn with the other range payloads). The curve model has cut
// everything into page-mm polylines and polygons already; this only culls against the visible area
// and draws.

#include <krb/gui/render.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gx/core/parallel.h>
#include <gx/floating/ranges.h>
#include <gx/gui/formated_text.h>
#include <gx/gui/render.h>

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
    const auto ahead = std::find_if(m_drawn_ahead.begin(), m_drawn_ahead.end(),
                                    [&c](const auto& drawn) { return drawn.first == &c; });
    if (ahead != m_drawn_ahead.end()) {
      static_cast<gx::gui::GraphicsDC*>(m_graphics)->draw_layer(*ahead->second);
    } else {
      begin_clip(track);
      curve_line(c.view().lines, c.pen());
    }
    end_clip();
    curve_label(c.label());
    curve_ruller(c, track.bounds());
  }
  for (const DepthMark& mark : track.marks()) depth_mark(track, mark);
}

namespace {

// Below this many points in view a curve's line costs less than a layer's clearing and
// laying over.
constexpr std::size_t LinePointsAhead = 500;
// Layers together at most as wide as this many windows.
constexpr double LayerWindows = 4;

// The points of the lines between depths top and bottom (page mm): the lines run down the
// page, each point at or below the one before.
std::size_t points_between(const curve::Polylines& lines, const double top, const double bottom)
{
  if (lines.empty()) return 0;
  const gx::Points2& points = lines.points();
  const auto first = std::partition_point(points.begin(), points.end(),
                                          [top](const gx::Point2& p) { return p.y < top; });
  const auto end = std::partition_point(first, points.end(),
                                        [bottom](const gx::Point2& p) { return p.y <= bottom; });
  return std::size_t(end - first);
}

}  // namespace

void Render::draw_curve_lines_ahead(const Block& root)
{
  m_drawn_ahead.clear();
  auto* surface = dynamic_cast<gx::gui::GraphicsDC*>(m_graphics);
  if (!surface) return;
  struct Line {
    const BodyCurves* track;
    const curve::Curve* curve;
    std::size_t points;
  };
  std::vector<Line> lines;
  const gx::Rect area = m_graphics->bounds();
  const auto find = [&](const Block& block, const auto& find_below) -> void {
    if (const auto* track = dynamic_cast<const BodyCurves*>(&block)) {
      if (!visible(*track)) return;
      for (const curve::Curve& c : track->curves()) {
        if (!draws_line(c.pen())) continue;
        const std::size_t n = points_between(c.view().lines, area.y, area.y + area.h);
        if (n >= LinePointsAhead) lines.push_back({track, &c, n});
      }
    }
    for (const Block& child : block) find_below(child, find_below);
  };
  find(root, find);
  // One line alone is drawn as fast in its turn, without a layer.
  if (lines.size() < 2) return;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.points > b.points; });
  // The layers' memory is held to a few times the window's: the shorter lines beyond it are
  // drawn in their turn.
  const double most_columns = LayerWindows * surface->transform().window.w;
  double columns = 0;
  std::vector<std::unique_ptr<gx::gui::GraphicsDC>> layers;
  for (const Line& line : lines) {
    // The device columns of the track's clip, which lies on pixel centres, and one more on
    // each side.
    const gx::Rect& b = line.track->bounds();
    const int x1 = surface->device({b.x, b.y}).x, x2 = surface->device({b.x + b.w, b.y}).x;
    const int left = std::min(x1, x2) - 1, right = std::max(x1, x2) + 2;
    columns += right - left;
    if (columns > most_columns) break;
    layers.push_back(surface->layer(left, right));
    if (!layers.back()) return;
  }
  if (layers.size() < 2) return;
  lines.resize(layers.size());
  gx::parallel_for(lines.size(), [&](const std::size_t i) {
    Render render(*layers[i]);
    render.begin_clip(*lines[i].track);
    render.curve_line(lines[i].curve->view().lines, lines[i].curve->pen());
  });
  for (std::size_t i = 0; i < lines.size(); ++i)
    m_drawn_ahead.emplace_back(lines[i].curve, std::move(layers[i]));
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

namespace {

// How far beyond the visible rows a screen surface's solid stroke reaches no visible pixel,
// in mm: the pen's width and two pixels more. NaN for other surfaces and pens, which draw
// every point (a dash keeps its phase from the line's start).
double screen_reach(gx::gui::Graphics& g, const gx::Pen& pen)
{
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  if (!screen || pen.style.count >= 2) return gx::NaN;
  const gx::gui::Transform& t = screen->transform();
  const double px = t.zoom * t.ppm.y;
  if (!(std::isfinite(px) && px > 0)) return gx::NaN;
  const double width = pen.width > 0 ? pen.width : -pen.width / px;
  return width + 2 / px;
}

}  // namespace

void Render::curve_line(const curve::Polylines& polylines, const gx::Pen& pen)
{
  if (!draws_line(pen) || polylines.empty()) return;
  m_graphics->set_pen(pen);
  const gx::Rect area = m_graphics->bounds();
  const double top = area.y, bottom = area.y + area.h;
  // The lines run down the page, each point and line at or below the one before: on a screen
  // a solid line is cut to the points that reach the visible rows, and the one on each side
  // beyond them, which the back-end would reduce to just those.
  const double reach = screen_reach(*m_graphics, pen);
  const bool cut = std::isfinite(reach);
  const auto below_top = [&](const gx::Point2& p) { return p.y < top - reach; };
  const auto above_bottom = [&](const gx::Point2& p) { return !(p.y > bottom + reach); };
  gx::Points2 line;
  const auto draw = [&](const curve::Polylines::Line polyline) {
    const gx::Point2* first = polyline.begin();
    const gx::Point2* end = polyline.end();
    if (cut) {
      first = std::partition_point(first, end, below_top);
      if (first != polyline.begin()) --first;
      end = std::partition_point(first, end, above_bottom);
      if (end != polyline.end()) ++end;
    }
    line.assign(first, end);
    m_graphics->draw_polyline(line, false);
  };
  // A single line is all the points: drawn as they lie. Others go through one list of the
  // drawing's own.
  if (polylines.size() == 1) {
    const gx::Points2& points = polylines.points();
    if (points.back().y < top || points.front().y > bottom) return;
    if (cut)
      draw(polylines[0]);
    else
      m_graphics->draw_polyline(points, false);
    return;
  }
  std::size_t i = 0;
  if (cut) {
    // The first line that reaches the visible rows.
    std::size_t lo = 0, hi = polylines.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const curve::Polylines::Line l = polylines[mid];
      if (l.empty() || l.back().y < top)
        lo = mid + 1;
      else
        hi = mid;
    }
    i = lo;
  }
  for (; i < polylines.size(); ++i) {
    const curve::Polylines::Line polyline = polylines[i];
    if (polyline.empty() || polyline.back().y < top) continue;
    if (polyline.front().y > bottom) return;
    draw(polyline);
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

// Both rulers are drawn as their layout placed them inside the track.
void Render::curve_ruller_classic(const curve::Curve& curve, const curve::ClassicRuller& ruller,
                                  const gx::Rect&)
{
  if (!ruller.line().valid()) return;
  gx::Font font = ruller.label().font;
  font.align.x = gx::Align1(1);
  m_graphics->set_font(font);
  m_graphics->set_pen(curve.pen());
  const double base_y = ruller.base_y();
  m_graphics->draw_line(ruller.line().min, base_y, ruller.line().max, base_y);
  for (const curve::ClassicRuller::Mark& mark : ruller.drawn_marks()) {
    m_graphics->draw_line(mark.x, base_y, mark.x, ruller.tick_end());
    if (!mark.text.empty()) m_graphics->draw_text(mark.text, {mark.text_x, mark.text_y});
  }
  if (placed(ruller.unit_at()))
    gx::gui::Render::text(*m_graphics, ruller.label(), ruller.unit_at());
}

void Render::curve_ruller_nozero(const curve::Curve& curve, const curve::NoZeroRuller& ruller,
                                 const gx::Rect&)
{
  const double x = ruller.bar_x();
  const double y = ruller.origin_y();
  const double l = ruller.reach();
  if (!placed({x, y})) return;
  // Heads 5 mm long, or half of a shorter half bar, so that the two never cross.
  const double head = std::min(5.0, l / 2);
  m_graphics->set_pen(curve.pen());
  m_graphics->draw_line(x - l, y, x + l, y);
  m_graphics->draw_line(x - l, y, x - l + head, y - 2);
  m_graphics->draw_line(x - l, y, x - l + head, y + 2);
  m_graphics->draw_line(x + l, y, x + l - head, y - 2);
  m_graphics->draw_line(x + l, y, x + l - head, y + 2);
  gx::gui::Render::text(*m_graphics, ruller.label(), ruller.left_at());
  gx::gui::Render::text(*m_graphics, ruller.right_label(), ruller.right_at());
  if (!ruller.unit().rows.empty())
    gx::gui::Render::text(*m_graphics, ruller.unit(), ruller.unit_at());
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
