// Ranges and edges of interval tracks, their payloads and the rock levels.

#include <cmath>

#include <gx/gui/formated_text.h>

#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/gui/render.h>
#include <krb/gui/render_glyph.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

#include "render_detail.h"

namespace krb::gui {

namespace {

using gx::floating::Edge;
using gx::floating::Range;

// One end of an edge's slope kept inside [top, bottom]: on the track's edge when the other
// end lies beyond it too, else where the slope crosses it.
gx::Point2 keep_inside(const gx::Point2& p, const gx::Point2& other, double top, double bottom)
{
  // Stays unset only for a point already inside, which is returned unchanged.
  double limit;
  bool other_beyond;
  if (p.y < top) {
    limit = top;
    other_beyond = other.y < top;
  } else if (p.y > bottom) {
    limit = bottom;
    other_beyond = other.y > bottom;
  } else {
    return p;
  }
  // Example with top = 0: p (10, -2) and other (12, 2) give the crossing (11, 0); with other at y
  // = -1 the whole slope is outside, and p is only moved to (10, 0).
  return other_beyond ? gx::Point2(p.x, limit) : gx::Line2::cross_y(p, other, limit);
}

// The outline of an edge from its side depth a to its shown depth b (mm).
struct EdgeOutline {
  // The outer points lie on the track's sides at depth a, the inner ones at depth b, one edge
  // width in from each side.
  gx::Point2 left;
  gx::Point2 left_inner;
  gx::Point2 right_inner;
  gx::Point2 right;
  // Set when both depths are the same; the inner points then lie on the straight line between the
  // sides and are left out.
  bool flat;
};

// Example: a track from x = 0, 20 wide with edge width 3, a = 50 and b = 54, gives (0, 50), (3,
// 54), (17, 54), (20, 50). Each point is cut against its uncut partner, so both ends of a slope
// are found from the same line.
EdgeOutline edge_outline(const BodyRanges& track, double a, double b)
{
  const gx::Rect& r = track.bounds();
  const double dx = track.edge_width();
  const double top = r.y;
  const double bottom = r.y + r.h;
  const gx::Point2 left(r.x, a);
  const gx::Point2 left_inner(r.x + dx, b);
  const gx::Point2 right_inner(r.x + r.w - dx, b);
  const gx::Point2 right(r.x + r.w, a);
  EdgeOutline o;
  o.left = keep_inside(left, left_inner, top, bottom);
  o.left_inner = keep_inside(left_inner, left, top, bottom);
  o.right_inner = keep_inside(right_inner, right, top, bottom);
  o.right = keep_inside(right, right_inner, top, bottom);
  o.flat = gx::same(a, b);
  return o;
}

// The shown depths of the payload's range in mm; null without a range.
const Range* shown_mm(const BodyRanges& track, const gx::floating::RangeData& payload, double& top,
                      double& bottom)
{
  // Without a range top and bottom are left unset, so callers return before reading them.
  const Range* range = payload.range();
  if (!range) return nullptr;
  const gx::Range b = range->borders();
  top = track.scaler().to_mm(b.min);
  bottom = track.scaler().to_mm(b.max);
  return range;
}

// A solid fill over a rectangle with no outline.
void fill_rect(gx::gui::Graphics& g, const gx::Color& colour, const gx::Rect& r)
{
  g.set_brush(gx::Brush(colour, 0));
  g.set_pen(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent));
  g.draw_rect(r);
}

}  // namespace

// Draws with the pen the caller has set. The value gives the depth at the track's sides, shown the
// depth between them.
void Render::edge(const BodyRanges& track, double value, double shown)
{
  const double a = track.scaler().to_mm(value);
  const double b = track.scaler().to_mm(shown);
  const gx::Rect& r = track.bounds();
  // Only an edge with both depths beyond the same end of the track is dropped; one that crosses
  // the end is cut by edge_outline().
  if ((a < r.y && b < r.y) || (a > r.y + r.h && b > r.y + r.h)) return;
  const EdgeOutline o = edge_outline(track, a, b);
  const gx::Points2 points = o.flat ? gx::Points2{o.left, o.right}
                                    : gx::Points2{o.left, o.left_inner, o.right_inner, o.right};
  m_graphics->draw_polyline(points, false);
}

// The edges are expected in order of depth, since the first one below the visible depths ends the
// loop. An edge with its own pen is drawn even when the track does not show edges; a plain one
// only when it does, in the document's pen.
void Render::edges(const BodyRanges& track)
{
  for (gx::floating::Iterator<Edge> it(track.ranges().first_edge()); it; ++it) {
    const Edge& e = *it;
    // The delta moves the drawn edge away from its true depth, for instance to make room for a
    // narrow neighbour's content, and both depths count in the visibility test.
    const double shown = e.value() + e.delta();
    const detail::Place place = detail::place(m_visible_range, e.value(), shown, e.value(), shown);
    if (place == detail::Place::Above) continue;
    if (place == detail::Place::Below) return;
    if (const auto* text = dynamic_cast<const TextEdge*>(e.data())) {
      text_edge(track, *text);
    } else if (const auto* pen = dynamic_cast<const PenEdge*>(e.data())) {
      m_graphics->set_pen(pen->pen());
      edge(track, e.value(), shown);
    } else if (track.show_edges()) {
      m_graphics->set_pen(detail::document_pen(track));
      edge(track, e.value(), shown);
    }
  }
}

// The points run round the range from the top left: along the top edge, down the right side, back
// along the bottom edge. Inner points go in only where an edge is bent, so there are 4 points with
// two flat edges, 6 with one bent and 8 with both.
gx::Points2 Render::get_range_polygon(const BodyRanges& track, const Range& range) const
{
  const DepthScaler& s = track.scaler();
  const gx::Range shown = range.borders();
  const EdgeOutline top = edge_outline(track, s.to_mm(range.min()), s.to_mm(shown.min));
  const EdgeOutline bottom = edge_outline(track, s.to_mm(range.max()), s.to_mm(shown.max));
  gx::Points2 points{top.left};
  if (!top.flat) points.insert(points.end(), {top.left_inner, top.right_inner});
  points.insert(points.end(), {top.right, bottom.right});
  if (!bottom.flat) points.insert(points.end(), {bottom.right_inner, bottom.left_inner});
  points.push_back(bottom.left);
  return points;
}

// Pen and brush are the caller's.
void Render::range(const BodyRanges& track, const Range& range)
{
  m_graphics->draw_polygon(get_range_polygon(track, range), false);
}

// Ranges without a payload are skipped before their depths are looked at, so they never end the
// walk. A payload goes to the first type that fits, and one of none of these types draws nothing.
void Render::ranges(const BodyRanges& track)
{
  detail::walk_ranges(
      m_visible_range, track.ranges(), [](const Range& r) { return r.data() != nullptr; },
      [&](const Range& r) {
        const gx::floating::RangeData* data = r.data();
        if (const auto* text = dynamic_cast<const TextRange*>(data))
          text_range(track, *text);
        else if (const auto* colour = dynamic_cast<const ColorRange*>(data))
          color_range(track, *colour);
        else if (const auto* dots = dynamic_cast<const DotsRange*>(data))
          dots_range(track, *dots);
        else if (const auto* stats = dynamic_cast<const CurveRange*>(data))
          stats_range(track, *stats);
      });
}

// Fills a plain rectangle between the shown depths; the sloping ends of the edges are not
// followed.
void Render::color_range(const BodyRanges& track, const ColorRange& payload)
{
  double top, bottom;
  if (!shown_mm(track, payload, top, bottom)) return;
  const gx::Rect& b = track.bounds();
  fill_rect(*m_graphics, payload.color(), {b.x, top, b.w, bottom - top});
}

void Render::dots_range(const BodyRanges& track, const DotsRange& payload)
{
  double top, bottom;
  if (!shown_mm(track, payload, top, bottom)) return;
  // The dots are counted from the top, so without a finite one there is nowhere to start.
  if (!std::isfinite(top)) return;
  // Dots lie at top + k for k = 1, 2, ... below bottom; only those near the visible area
  // are drawn, counted before any is.
  constexpr double Margin = 0.5;  // more than a dot's radius and half its pen
  const gx::Rect area = m_graphics->bounds();
  // Example: top = 100 and area.y = 250.3 give ceil(149.8) = 150, so the first dot is at 250. When
  // the top itself is in view, fmax keeps the first dot 1 mm below it.
  const double first = std::fmax(1, std::ceil(area.y - Margin - top));
  // fmin passes over a NaN, so a bottom that is not set lets the dots run to the end of the
  // visible area.
  const double end = std::fmin(bottom, area.y + area.h + Margin);
  // Dots are 1 mm apart, so the length left is also their number; at MaxItems or more none is
  // drawn. The negated test also catches NaN.
  if (!(top + first < end) || end - (top + first) >= MaxItems) return;
  m_graphics->set_pen(gx::Pen(gx::Color::BLACK, 0.1, gx::Pen::Solid));
  m_graphics->set_brush(gx::Brush(gx::Color::BLACK, 0));
  const double cx = track.bounds().x + track.bounds().w * 0.5;
  for (double k = first; top + k < end; ++k)
    m_graphics->draw_ellipse({cx - 0.15, top + k - 0.15, 0.3, 0.3});
}

void Render::stats_range(const BodyRanges& track, const CurveRange& payload)
{
  double top, bottom;
  if (!shown_mm(track, payload, top, bottom)) return;
  const gx::Rect& b = track.bounds();
  // Brush style 1 means no fill, as in curve_fill(). The fill comes before the title so that it
  // does not cover it.
  if (payload.brush().style != 1)
    fill_rect(*m_graphics, payload.fill_brush().color, {b.x, top, b.w, bottom - top});
  // The title's offset counts from the top left corner of the shown range.
  if (!payload.title().text.empty())
    gx::gui::Render::text(*m_graphics, payload.title(),
                          gx::Point2(b.x + payload.offset().x, top + payload.offset().y));
}

// The text area is one edge width narrower on each side, which keeps the text clear of the sloping
// ends. Example: a track 30 wide with edge width 3 leaves 24.
void Render::text_range(const BodyRanges& track, const TextRange& payload)
{
  double top, bottom;
  if (!shown_mm(track, payload, top, bottom)) return;
  const gx::Rect& b = track.bounds();
  const double dx = track.edge_width();
  gx::gui::Render::text(*m_graphics, payload.text(),
                        gx::Rect(b.x + dx, top, b.w - 2 * dx, bottom - top));
}

// The edge's line is drawn first, so that the white box and the text lie over it. It uses the pen
// already set, as this method chooses none for it.
void Render::text_edge(const BodyRanges& track, const TextEdge& payload)
{
  const Edge* e = payload.edge();
  if (!e) return;
  const double shown = e->value() + e->delta();
  if (track.show_edges()) edge(track, e->value(), shown);
  const gx::gui::FormatedText& text = payload.text();
  const gx::Align2& align = text.font.align;
  const gx::Rect& b = track.bounds();
  // Across, the text is aligned within the track's full width; down, it is aligned to the shown
  // depth, not to the edge's true value.
  const gx::Range across = align.x.to_range({b.x, b.x + b.w}, text.size.x);
  const gx::Range down = align.y.to_pos(track.scaler().to_mm(shown), text.size.y);
  const gx::Rect rect(across.min, down.min, text.size.x, text.size.y);
  // Only text in this vertical mode gets a white box, which hides the part of the line running
  // behind it.
  if (align.y.mode == 1) {
    m_graphics->set_pen(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Solid));
    m_graphics->set_brush(gx::Brush(gx::Color::WHITE, 0));
    m_graphics->draw_rect(rect);
    // Without this the white pen would stay set, and the next text edge could draw its line in
    // white.
    m_graphics->set_pen(m_default_pen);
  }
  gx::gui::Render::text(*m_graphics, text, rect);
}

// Every range of the level is tested for depth, with or without a payload, so here even an empty
// one below the visible depths ends the walk.
void Render::rock_level(const BodyRock& track, const RockLevel& level)
{
  if (!level.glyph()) return;
  detail::walk_ranges(
      m_visible_range, level, [](const Range&) { return true; },
      [&](const Range& r) {
        const auto* payload = dynamic_cast<const RockLevelRange*>(r.data());
        if (!payload) return;
        double top, bottom;
        shown_mm(track, *payload, top, bottom);
        const gx::Rect& b = track.bounds();
        // The rectangle between the shown depths sets where pictures are centred, while the
        // polygon with its sloping edges sets the clip. The payload's layout gives the offsets
        // used by the movable and random styles.
        RenderGlyph(*m_graphics, {b.x, top, b.w, bottom - top}, get_range_polygon(track, r))
            .paint(*level.glyph(), &payload->layout());
      });
}

}  // namespace krb::gui
