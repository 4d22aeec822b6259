#include "view_builder.h"

#include <utility>

#include "track_widths.h"

namespace krb::curve {

namespace {

// The system's length tolerance: a polygon ending this close to the fill line needs no closing
// point, and a shorter fill line is not drawn.
constexpr double LengthTolerance = 0.001;
// The first move of a fill piece into the track falls short of a whole width by this much, so
// that a piece touching one edge does not land on the opposite edge again.
constexpr double FillInset = 0.01;

// Polylines and polygons are built here and copied out at their exact size, so the memory
// grown for a long curve serves every later layout.
struct Scratch {
  gx::Points2 line;
  gx::Points2 lo;
  gx::Points2 hi;
};

Scratch& scratch()
{
  thread_local Scratch s;
  return s;
}

void move_x(gx::Points2& points, double dx)
{
  for (gx::Point2& p : points) p.x += dx;
}

}  // namespace

ViewBuilder::ViewBuilder(const Curve& curve, const gx::Rect& track, Curve::ViewCache& cache,
                         std::size_t samples)
    : m_cache(cache),
      m_values(curve.value_scaler()),
      m_depths(curve.depth_scaler()),
      m_log(m_values.is_log()),
      m_active(has_room(track.x, track.w)),
      m_x(track.x),
      m_w(track.w),
      m_right(track.x + track.w),
      m_top(track.y),
      m_bottom(track.y + track.h),
      m_far_left(m_x - MaxWidthsOut * m_w),
      m_far_right(m_right + MaxWidthsOut * m_w),
      m_line(scratch().line),
      m_lo(scratch().lo),
      m_hi(scratch().hi),
      m_fill_budget(FillPointsPerSample * samples + FillPointsBase)
{
  m_line.clear();
  m_lo.clear();
  m_hi.clear();
  const double value = curve.fill_value();
  if (!m_active || std::isnan(value) || (m_log && !(value > 0))) return;
  const double fx = m_values.to_mm(value);
  if (!std::isfinite(fx)) return;
  m_fx = fx;
  // A fill value that far out would fill thousands of whole widths: only its line is drawn.
  m_fills = fx >= m_far_left && fx <= m_far_right;
  m_fill_line_x = fx + widths_into(fx, m_x, m_w) * m_w;
}

void ViewBuilder::gap()
{
  flush_line();
  flush_fills();
  flush_fill_line();
  m_last = gx::Point2::EMPTY;
}

void ViewBuilder::finish()
{
  flush_fill_line();
  flush_fills();
  flush_line();
}

// --- line ----------------------------------------------------------------------------------

void ViewBuilder::start_line(const gx::Point2& q)
{
  double k = std::trunc((q.x - m_x) / m_w);
  if (q.x - k * m_w > m_right) k += 1;
  if (q.x - k * m_w < m_x) k -= 1;
  m_k = k;
  m_line.emplace_back(q.x - k * m_w, q.y);
}

void ViewBuilder::wrap_line(const gx::Point2& q, double g)
{
  // The segment leaves by one edge and goes on from the other, one width over. A polyline may
  // end beyond the edge after a segment longer than a width; the next segment then goes on
  // from that end rather than from a crossing extrapolated outside the segment.
  const gx::Point2& last = m_line.back();
  const bool right = g > m_right;
  const double edge = right ? m_right : m_x;
  const bool beyond = right ? last.x >= edge : last.x <= edge;
  const gx::Point2 cross = beyond ? last : gx::Line2::cross_x(last, gx::Point2(g, q.y), edge);
  m_line.push_back(cross);
  flush_line();
  const double dk = right ? 1 : -1;
  m_line.emplace_back(cross.x - dk * m_w, cross.y);
  m_k += dk;
  m_line.emplace_back(q.x - m_k * m_w, q.y);
}

void ViewBuilder::flush_line()
{
  if (m_line.size() >= 2) m_cache.lines.emplace_back(m_line.begin(), m_line.end());
  m_line.clear();
}

// --- fills ---------------------------------------------------------------------------------

void ViewBuilder::add_fill(const gx::Point2& q)
{
  // Every polygon starts on the fill line, follows the curve and returns to the fill line.
  const bool right = q.x > m_fx;
  gx::Points2& same = right ? m_hi : m_lo;
  gx::Points2& other = right ? m_lo : m_hi;
  if (same.empty() && other.empty()) same.emplace_back(m_fx, q.y);
  if (!other.empty()) {
    const gx::Point2 cross = gx::Line2::cross_x(other.back(), q, m_fx);
    other.push_back(cross);
    flush_fills();
    same.push_back(cross);
  }
  same.push_back(q);
}

void ViewBuilder::flush_fills()
{
  flush_fill(m_lo, m_cache.lo_fills);
  flush_fill(m_hi, m_cache.hi_fills);
}

void ViewBuilder::flush_fill(gx::Points2& polygon, std::vector<gx::Points2>& target)
{
  if (polygon.size() >= 2 && std::fabs(polygon.back().x - m_fx) >= LengthTolerance)
    polygon.emplace_back(m_fx, polygon.back().y);
  if (m_fills) wrap_fill(polygon, target);
  polygon.clear();
}

bool ViewBuilder::spend(std::size_t points)
{
  if (points <= m_fill_budget) {
    m_fill_budget -= points;
    return true;
  }
  m_fills = false;
  m_cache.lo_fills = {};
  m_cache.hi_fills = {};
  return false;
}

void ViewBuilder::wrap_fill(gx::Points2& polygon, std::vector<gx::Points2>& target)
{
  if (polygon.size() < 3) return;
  bool inside = true;
  for (const gx::Point2& p : polygon) inside = inside && p.x > m_x && p.x <= m_right;
  if (inside) {
    // The cuts at both edges would give the polygon back unchanged.
    if (spend(polygon.size())) target.emplace_back(polygon.begin(), polygon.end());
    return;
  }

  // Pieces are cut at the right edge, then at the left edge; a piece outside moves one width
  // (the first time less FillInset) and is cut again, until it lies in the track. A stack
  // in place of recursion, processed in the order the recursion would take.
  enum class Side { None, Right, Left };
  enum class Step { CutRight, CutLeft, Keep };
  struct Piece {
    gx::Points2 points;
    Side from;
    Step step;
  };
  std::vector<Piece> stack;
  stack.push_back({polygon, Side::None, Step::CutRight});
  std::vector<gx::Points2> lefts;
  std::vector<gx::Points2> rights;
  // Pushed last to first so that they come off the stack first to last.
  const auto push = [&](std::vector<gx::Points2>& parts, double dx, Side from, Step step) {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      if (dx != 0) move_x(*it, dx);
      stack.push_back({std::move(*it), from, step});
    }
    parts.clear();
  };
  const auto spent = [&]() {
    std::size_t n = 0;
    for (const gx::Points2& part : lefts) n += part.size();
    for (const gx::Points2& part : rights) n += part.size();
    return spend(n);
  };

  while (!stack.empty()) {
    Piece piece = std::move(stack.back());
    stack.pop_back();
    switch (piece.step) {
      case Step::Keep:
        target.push_back(std::move(piece.points));
        break;
      case Step::CutRight:
        // A piece moved in from the left ends at or before the right edge: nothing to cut.
        if (piece.from == Side::Left) {
          stack.push_back({std::move(piece.points), Side::Left, Step::CutLeft});
          break;
        }
        split(piece.points, m_right, lefts, rights);
        if (!spent()) return;
        push(lefts, 0, piece.from, Step::CutLeft);
        push(rights, piece.from == Side::Right ? -m_w : FillInset - m_w, Side::Right,
             Step::CutRight);
        break;
      case Step::CutLeft:
        // A piece moved in from the right starts at or after the left edge: it is in place.
        if (piece.from == Side::Right) {
          if (piece.points.size() >= 3) target.push_back(std::move(piece.points));
          break;
        }
        split(piece.points, m_x, lefts, rights);
        if (!spent()) return;
        push(rights, 0, piece.from, Step::Keep);
        push(lefts, piece.from == Side::Left ? m_w : m_w - FillInset, Side::Left, Step::CutRight);
        break;
    }
  }
}

void ViewBuilder::split(const gx::Points2& polygon, double v, std::vector<gx::Points2>& lefts,
                        std::vector<gx::Points2>& rights)
{
  // The side holding the first point stays one polygon, joined along the line; every
  // excursion to the other side becomes a polygon of its own, closed along the line.
  if (polygon.size() < 3) return;
  const bool first_right = polygon.front().x > v;
  const bool first_strictly_left = polygon.front().x < v;
  gx::Points2 a;
  gx::Points2 b;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const gx::Point2& p = polygon[i];
    if (p.x > v) {
      if (i > 0 && polygon[i - 1].x < v) {
        const gx::Point2 cross = gx::Line2::cross_x(a.back(), p, v);
        a.push_back(cross);
        if (first_right) lefts.push_back(std::exchange(a, gx::Points2()));
        b.push_back(cross);
      }
      b.push_back(p);
    } else {
      if (i > 0 && polygon[i - 1].x > v) {
        const gx::Point2 cross = gx::Line2::cross_x(b.back(), p, v);
        b.push_back(cross);
        if (first_strictly_left) rights.push_back(std::exchange(b, gx::Points2()));
        a.push_back(cross);
      }
      a.push_back(p);
    }
  }
  if (!a.empty()) lefts.push_back(std::move(a));
  if (!b.empty()) rights.push_back(std::move(b));
}

// --- fill line -----------------------------------------------------------------------------

void ViewBuilder::flush_fill_line()
{
  if (m_span.valid() && m_span.max - m_span.min >= LengthTolerance)
    m_cache.fill_lines.push_back(
        gx::Points2{gx::Point2(m_fill_line_x, m_span.min), gx::Point2(m_fill_line_x, m_span.max)});
  m_span = gx::Range::EMPTY;
}

}  // namespace krb::curve
