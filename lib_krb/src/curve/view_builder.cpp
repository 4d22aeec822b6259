#include "view_builder.h"

#include <utility>

#include <io/memory.h>

#include "track_widths.h"

namespace krb::curve {

namespace {

// The first move of a fill piece into the track falls short of a whole width by this much, so
// that a piece touching one edge does not land on the opposite edge again.
constexpr double FillInset = 0.01;
// A list that grew by doubling is cut to its size before it goes into the view, so the view
// holds little more than its points; a list taken over from the last view fits already.
gx::Points2 fitted(gx::Points2&& points)
{
  if (points.capacity() - points.size() > points.size() / 8 + 16) points.shrink_to_fit();
  return std::move(points);
}

}  // namespace

gx::Points2 ViewBuilder::Pool::take()
{
  if (next >= lists->size()) return gx::Points2();
  gx::Points2 points = std::move((*lists)[next++]);
  points.clear();
  return points;
}

ViewBuilder::ViewBuilder(const Curve& curve, const gx::Rect& track, Curve::ViewCache& cache,
                         Curve::ViewCache& spare, std::size_t samples)
    : m_cache(cache),
      m_lo_pool{&spare.lo_fills},
      m_hi_pool{&spare.hi_fills},
      m_values(curve.value_scaler()),
      m_depths(curve.depth_scaler()),
      m_linear(m_depths.linear()),
      m_depth_log(m_depths.is_log()),
      m_value_log(m_values.is_log()),
      m_active(has_room(track.x, track.w)),
      m_x(track.x),
      m_w(track.w),
      m_right(track.x + track.w),
      m_top(track.y),
      m_bottom(track.y + track.h),
      m_far_left(m_x - MaxWidthsOut * m_w),
      m_far_right(m_right + MaxWidthsOut * m_w),
      m_lines(cache.lines),
      m_line(cache.lines.open_points()),
      m_lo(m_lo_pool.take()),
      m_hi(m_hi_pool.take()),
      m_fill_budget(FillPointsPerSample * samples + FillPointsBase),
      m_samples(samples)
{
  // The lines of the view before give their memory.
  std::swap(m_cache.lines, spare.lines);
  m_cache.lines.clear();
  m_cache.lo_fills.reserve(spare.lo_fills.size());
  m_cache.hi_fills.reserve(spare.hi_fills.size());
  const double value = curve.fill_value();
  if (!m_active || std::isnan(value) || (m_value_log && !(value > 0))) return;
  const double fx = m_values.to_mm(value);
  if (!std::isfinite(fx)) return;
  m_fx = fx;
  // A fill value that far out would fill thousands of whole widths: only its line is drawn.
  m_fills = fx >= m_far_left && fx <= m_far_right;
  m_fill_line_x = fx + widths_into(fx, m_x, m_w) * m_w;
  m_fill_line = true;
}

void ViewBuilder::add_point(const gx::Point2& p)
{
  const bool last_valid = !std::isnan(m_last.x) && !std::isnan(m_last.y);
  if (!m_passed_top && p.y > m_top) {
    if (last_valid) add_inside(gx::Line2::cross_y(m_last, p, m_top));
    m_passed_top = true;
  }
  if (!m_passed_bottom && p.y > m_bottom) {
    if (last_valid) add_inside(gx::Line2::cross_y(m_last, p, m_bottom));
    m_passed_bottom = true;
  }
  if (m_top <= p.y && p.y <= m_bottom) add_inside(p);
  m_last = p;
}

void ViewBuilder::add_series(const double* values, std::size_t count, double start, double step)
{
  for (std::size_t i = 0; i < count; ++i)
    if (!add(start + static_cast<double>(i) * step, values[i])) return;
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
  m_lines.fit();
}

// --- line ----------------------------------------------------------------------------------

void ViewBuilder::start_line(const gx::Point2& q)
{
  double k = std::trunc((q.x - m_x) / m_w);
  if (q.x - k * m_w > m_right) k += 1;
  if (q.x - k * m_w < m_x) k -= 1;
  m_k = k;
  m_kw = k * m_w;
  put({q.x - m_kw, q.y});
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
  put(cross);
  flush_line();
  const double dk = right ? 1 : -1;
  put({cross.x - dk * m_w, cross.y});
  m_k += dk;
  m_kw = m_k * m_w;
  put({q.x - m_kw, q.y});
}

void ViewBuilder::flush_line()
{
  if (m_lines.size() == m_lines.line_capacity()) grow_lines();
  m_lines.close();
}

void ViewBuilder::grow_line()
{
  // Doubling would leave up to half the room unused at the end, and fresh memory touched again
  // at each step: the lines take at once what the samples still to come will need at the rate
  // of points a sample so far, and at least a quarter more.
  const std::size_t size = m_line.size();
  if (size < LongLine) {
    m_line.reserve(std::max<std::size_t>(2 * size, 64));
    return;
  }
  io::reserve_mapped(m_line, room_for_rest(size));
}

void ViewBuilder::grow_lines()
{
  const std::size_t size = m_lines.size();
  m_lines.reserve_lines(size < LongLine ? std::max<std::size_t>(2 * size, 16)
                                        : room_for_rest(size));
}

std::size_t ViewBuilder::room_for_rest(const std::size_t size) const
{
  const std::size_t fed = std::max<std::size_t>(m_fed, 1);
  const std::size_t left = m_samples - std::min(m_fed, m_samples);
  const double rate = double(size) / double(fed);
  const std::size_t wanted = size + static_cast<std::size_t>(rate * double(left) * 1.0625) + 64;
  return std::max(wanted, size + size / 4);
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
  flush_fill(m_lo, m_lo_pool, m_cache.lo_fills);
  flush_fill(m_hi, m_hi_pool, m_cache.hi_fills);
}

void ViewBuilder::flush_fill(gx::Points2& polygon, Pool& pool, std::vector<gx::Points2>& target)
{
  if (polygon.size() >= 2 && std::fabs(polygon.back().x - m_fx) >= gx::LengthTolerance)
    polygon.emplace_back(m_fx, polygon.back().y);
  if (m_fills) wrap_fill(polygon, pool, target);
  // A polygon that went on whole as a piece left no memory behind.
  if (polygon.capacity() == 0) polygon = recycled();
  polygon.clear();
}

gx::Points2 ViewBuilder::recycled()
{
  if (m_recycled.empty()) return gx::Points2();
  gx::Points2 points = std::move(m_recycled.back());
  m_recycled.pop_back();
  points.clear();
  return points;
}

void ViewBuilder::recycle(gx::Points2&& points)
{
  // A few lists are enough: pieces are cut one after the other.
  constexpr std::size_t Kept = 4;
  if (points.capacity() > 0 && m_recycled.size() < Kept) m_recycled.push_back(std::move(points));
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

void ViewBuilder::wrap_fill(gx::Points2& polygon, Pool& pool, std::vector<gx::Points2>& target)
{
  if (polygon.size() < 3) return;
  bool inside = true;
  for (const gx::Point2& p : polygon) inside = inside && p.x > m_x && p.x <= m_right;
  if (inside) {
    // The cuts at both edges would give the polygon back unchanged.
    if (!spend(polygon.size())) return;
    gx::Points2 copy = pool.take();
    copy.assign(polygon.begin(), polygon.end());
    target.push_back(std::move(copy));
    return;
  }

  // Pieces are cut at the right edge, then at the left edge; a piece outside moves one width
  // (the first time less FillInset) and is cut again, until it lies in the track. A stack
  // in place of recursion, processed in the order the recursion would take.
  std::vector<Piece>& stack = m_stack;
  stack.clear();
  Parts& parts = m_parts;
  // Pushed last to first so that they come off the stack first to last.
  const auto push = [&stack](std::vector<gx::Points2>& pieces, Side from, Step step) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
      stack.push_back({std::move(*it), from, step});
    pieces.clear();
  };
  const auto cut_right = [&](gx::Points2& points, Side from) {
    split(points, m_right, 0, from == Side::Right ? -m_w : FillInset - m_w, parts);
    if (!spend(parts.points)) return false;
    push(parts.left, from, Step::CutLeft);
    push(parts.right, Side::Right, Step::CutRight);
    return true;
  };
  const auto cut_left = [&](gx::Points2& points, Side from) {
    split(points, m_x, from == Side::Left ? m_w : m_w - FillInset, 0, parts);
    if (!spend(parts.points)) return false;
    push(parts.right, from, Step::Keep);
    push(parts.left, Side::Left, Step::CutRight);
    return true;
  };

  if (!cut_right(polygon, Side::None)) return;
  while (!stack.empty()) {
    Piece piece = std::move(stack.back());
    stack.pop_back();
    switch (piece.step) {
      case Step::Keep:
        target.push_back(fitted(std::move(piece.points)));
        break;
      case Step::CutRight:
        // A piece moved in from the left ends at or before the right edge: nothing to cut.
        if (piece.from == Side::Left) {
          if (!cut_left(piece.points, Side::Left)) return;
        } else if (!cut_right(piece.points, piece.from)) {
          return;
        }
        recycle(std::move(piece.points));
        break;
      case Step::CutLeft:
        // A piece moved in from the right starts at or after the left edge: it is in place.
        if (piece.from == Side::Right) {
          if (piece.points.size() >= 3) target.push_back(fitted(std::move(piece.points)));
        } else if (!cut_left(piece.points, piece.from)) {
          return;
        }
        recycle(std::move(piece.points));
        break;
    }
  }
}

namespace {

// The walk of a polygon cut at x = v: the side holding the first point stays one polygon,
// joined along the line; every excursion to the other side becomes a polygon of its own,
// closed along the line (unless the first point lies on the line, when the excursions join
// too). Points with x > v lie right. Sink takes the points of each side and the ends of parts.
template <class Sink>
void walk_split(const gx::Points2& polygon, double v, Sink& sink)
{
  const bool first_right = polygon.front().x > v;
  const bool first_strictly_left = polygon.front().x < v;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const gx::Point2& p = polygon[i];
    if (p.x > v) {
      if (i > 0 && polygon[i - 1].x < v) {
        const gx::Point2 cross = gx::Line2::cross_x(polygon[i - 1], p, v);
        sink.left(cross);
        if (first_right) sink.end_left();
        sink.right(cross);
      }
      sink.right(p);
    } else {
      if (i > 0 && polygon[i - 1].x > v) {
        const gx::Point2 cross = gx::Line2::cross_x(polygon[i - 1], p, v);
        sink.right(cross);
        if (first_strictly_left) sink.end_right();
        sink.left(cross);
      }
      sink.left(p);
    }
  }
  sink.end_left();
  sink.end_right();
}

// The first walk: the size of every part, left and right, in the order they end.
struct PartSizes {
  std::vector<std::size_t>& lefts;
  std::vector<std::size_t>& rights;
  std::size_t left_count = 0;
  std::size_t right_count = 0;

  void left(const gx::Point2&) { ++left_count; }
  void right(const gx::Point2&) { ++right_count; }
  void end_left() { end(lefts, left_count); }
  void end_right() { end(rights, right_count); }
  static void end(std::vector<std::size_t>& sizes, std::size_t& count)
  {
    if (count > 0) sizes.push_back(count);
    count = 0;
  }
};

// The second walk: parts of exactly their size, each point moved by its side's dx.
struct PartPoints {
  const PartSizes& sizes;
  double dx_left;
  double dx_right;
  std::vector<gx::Points2>& lefts;
  std::vector<gx::Points2>& rights;
  gx::Points2 current_left;
  gx::Points2 current_right;

  void left(const gx::Point2& p) { add(current_left, lefts, sizes.lefts, p.x + dx_left, p.y); }
  void right(const gx::Point2& p) { add(current_right, rights, sizes.rights, p.x + dx_right, p.y); }
  void end_left() { end(current_left, lefts); }
  void end_right() { end(current_right, rights); }
  static void add(gx::Points2& part, const std::vector<gx::Points2>& done,
                  const std::vector<std::size_t>& sizes, double x, double y)
  {
    if (part.empty()) part.reserve(sizes[done.size()]);
    part.emplace_back(x, y);
  }
  static void end(gx::Points2& part, std::vector<gx::Points2>& done)
  {
    if (!part.empty()) done.push_back(std::move(part));
    part = gx::Points2();
  }
};

}  // namespace

void ViewBuilder::split(gx::Points2& polygon, double v, double dx_left, double dx_right,
                        Parts& parts)
{
  parts.left.clear();
  parts.right.clear();
  parts.points = 0;
  if (polygon.size() < 3) return;
  // Counted first, so that every part takes its memory once and no more.
  parts.left_sizes.clear();
  parts.right_sizes.clear();
  PartSizes sizes{parts.left_sizes, parts.right_sizes};
  walk_split(polygon, v, sizes);
  for (std::size_t n : sizes.lefts) parts.points += n;
  for (std::size_t n : sizes.rights) parts.points += n;
  if (sizes.lefts.size() + sizes.rights.size() == 1) {
    // All on one side: the one part is the polygon itself, moved where it lies.
    const bool left = sizes.lefts.size() == 1;
    const double dx = left ? dx_left : dx_right;
    if (dx != 0)
      for (gx::Point2& p : polygon) p.x += dx;
    (left ? parts.left : parts.right).push_back(std::move(polygon));
    polygon = gx::Points2();
    return;
  }
  PartPoints points{sizes, dx_left, dx_right, parts.left, parts.right, {}, {}};
  walk_split(polygon, v, points);
}

// --- fill line -----------------------------------------------------------------------------

void ViewBuilder::flush_fill_line()
{
  if (m_span.valid() && m_span.max - m_span.min >= gx::LengthTolerance)
    m_cache.fill_lines.push_back(
        gx::Points2{gx::Point2(m_fill_line_x, m_span.min), gx::Point2(m_fill_line_x, m_span.max)});
  m_span = gx::Range::EMPTY;
}

}  // namespace krb::curve
