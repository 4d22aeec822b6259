/*
 * Computes crossings, bounds, clipping and containment for segments, for lines given by an origin
 * and a slope, and for point lists read as open chains or closed polygons. The crossings with a
 * vertical or horizontal line are the base: clipping and the segment intersection build on them,
 * and the polygon intersection runs the latter over each edge. Segments report a missing crossing
 * as NaN, slope-based lines as the largest double, so callers must test for the right one.
 * Rectangles have their bottom at y + h, so y grows downward, which fixes the meaning of
 * clockwise.
 */
#include <gx/core/lines.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace gx {

namespace {

// Stands for "no single crossing" in Ray2. A finite number, unlike the NaN of Line2, so a plain
// range check rejects it for rectangles of ordinary size.
constexpr double Largest = std::numeric_limits<double>::max();

// The root is left out because the sort of crosspoints needs only the order of distances, which
// squaring keeps.
double squared_distance(const Point2& a, const Point2& b)
{
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return dx * dx + dy * dy;
}

// Visits the edges (i - 1, i) for i = 1 ... n - 1, then the closing edge (last, first).
template <typename F>
void for_each_edge(const Points2& points, F f)
{
  const std::size_t n = points.size();
  if (n == 0) return;
  for (std::size_t i = 1; i < n; ++i) f(points[i - 1], points[i]);
  // With a single point this edge runs from the point to itself; with two points the same edge is
  // visited once in each direction.
  f(points[n - 1], points[0]);
}

}  // namespace

// --- Line2 ---

void Line2::reverse()
{
  std::swap(a, b);
}

// Interpolates y at x. Both tests are strict, so a vertical segment, or one that merely ends at x,
// gives NaN, and the divisor is never zero. For (0, 0)-(4, 8), x = 1 gives 0 + 1 / 4 * 8 = 2,
// while x = 0 gives NaN.
double Line2::cross_x(double x) const
{
  if (a.x < x && x < b.x) return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
  if (b.x < x && x < a.x) return b.y + (x - b.x) / (a.x - b.x) * (a.y - b.y);
  return NaN;
}

double Line2::cross_y(double y) const
{
  if (a.y < y && y < b.y) return a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
  if (b.y < y && y < a.y) return b.x + (y - b.y) / (a.y - b.y) * (a.x - b.x);
  return NaN;
}

Rect Line2::get_bounds() const
{
  Rect r = Rect::EMPTY;
  r.expand(a);
  r.expand(b);
  return r;
}

// Once turned, this segment runs from a.x to end.x at height a.y, so the crossing is where the
// other segment passes that height. The ends of this segment count as crossed; an end of the other
// one that only touches does not, because cross_y is strict, and a parallel segment gives NaN.
bool Line2::is_crossed(const Line2& other, Point2* out) const
{
  // Turn everything about a so that this segment lies on the +x axis.
  const double angle = std::atan2(b.y - a.y, b.x - a.x);
  Point2 end = b;
  end.rotate(-angle, a);
  Line2 turned = other;
  turned.a.rotate(-angle, a);
  turned.b.rotate(-angle, a);
  const double g = turned.cross_y(a.y);
  if (std::isnan(g) || g < a.x || g > end.x) return false;
  // The point is found in the turned frame and has to be turned back. When there is no crossing,
  // out is left untouched.
  if (out) {
    Point2 p(g, a.y);
    p.rotate(angle, a);
    *out = p;
  }
  return true;
}

// Collects ends that lie inside, then crossings with the left, right, top and bottom sides, and
// keeps the first two. In a 10 by 10 rectangle at the origin, (5, 5)-(15, 5) gives its inner end
// and the right side, so (5, 5)-(10, 5). With both ends outside, the result follows the order of
// the sides, not the direction of the segment.
Line2 Line2::cut(const Rect& rect) const
{
  Point2 found[2];
  int n = 0;
  auto add = [&](const Point2& p) {
    if (n < 2) found[n++] = p;
  };
  if (rect.contains(a)) add(a);
  if (rect.contains(b)) add(b);
  const double right = rect.x + rect.w;
  const double bottom = rect.y + rect.h;
  for (double x : {rect.x, right}) {
    const double y = cross_x(x);
    if (!std::isnan(y) && rect.y <= y && y <= bottom) add(Point2(x, y));
  }
  for (double y : {rect.y, bottom}) {
    const double x = cross_y(y);
    if (!std::isnan(x) && rect.x <= x && x <= right) add(Point2(x, y));
  }
  if (n < 2) return EMPTY;
  return Line2(found[0], found[1]);
}

// --- Ray2 ---

double Ray2::cross_x(double x) const
{
  // A slope this steep counts as vertical, which has no single y for a given x.
  if (slope > 1e15) return Largest;
  return origin.y + slope * (x - origin.x);
}

double Ray2::cross_y(double y) const
{
  if (same(slope, 0)) return Largest;
  return origin.x + (y - origin.y) / slope;
}

// Treats the ray as a line running both ways from its origin. For a rectangle at (0, 0) of 10 by
// 4, origin (0, 1) and slope 0.5, the left side gives (0, 1), the right (10, 6) is out, the top
// (-2, 0) is out and the bottom gives (6, 4). p1 and p2 are set only when true is returned.
bool Ray2::cross_rect(const Rect& rect, Point2& p1, Point2& p2) const
{
  const double right = rect.x + rect.w;
  const double bottom = rect.y + rect.h;
  const Point2 candidates[] = {{rect.x, cross_x(rect.x)},
                               {right, cross_x(right)},
                               {cross_y(rect.y), rect.y},
                               {cross_y(bottom), bottom}};
  Point2 kept[2];
  int n = 0;
  for (int i = 0; i < 4 && n < 2; ++i) {
    const Point2& c = candidates[i];
    const bool inside = i < 2 ? rect.y <= c.y && c.y <= bottom : rect.x <= c.x && c.x <= right;
    if (inside) kept[n++] = c;
  }
  if (n < 2) return false;
  p1 = kept[0];
  p2 = kept[1];
  return true;
}

// --- Points2 ---

Points2::Points2(const Rect& r)
    : std::vector<Point2>{{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}
{
}

Rect Points2::get_bounds() const
{
  if (empty()) return Rect(0, 0, 0, 0);
  // Starts from the first point, since starting from a zero rectangle would draw the origin into
  // the bounds.
  Rect r(front().x, front().y, 0, 0);
  for (const Point2& p : *this) r.expand(p);
  return r;
}

void Points2::move(const Point2& d)
{
  for (Point2& p : *this) p += d;
}

void Points2::rotate(double angle)
{
  // Taken once before the loop, because the bounds change as soon as the first point has turned.
  const Rect b = get_bounds();
  const Point2 centre(b.x + b.w / 2, b.y + b.h / 2);
  for (Point2& p : *this) p.rotate(angle, centre);
}

void Points2::resize_to(const Rect& rect)
{
  const Rect b = get_bounds();
  // Equal bounds leave the points exactly as they are, free of rounding.
  if (same(rect.x, b.x) && same(rect.y, b.y) && same(rect.w, b.w) && same(rect.h, b.h)) return;
  for (Point2& p : *this) {
    // Scales the offset within the old bounds: x = 15 in bounds 10 ... 20, sent to a rectangle at
    // 0 of width 40, gives 5 * 40 / 10 + 0 = 20. Bounds without width or height cannot be divided
    // by, so that coordinate collapses onto the rectangle's edge.
    p.x = b.w != 0 ? (p.x - b.x) * rect.w / b.w + rect.x : rect.x;
    p.y = b.h != 0 ? (p.y - b.y) * rect.h / b.h + rect.y : rect.y;
  }
}

void Points2::reverse()
{
  std::reverse(begin(), end());
}

int Points2::find_vertex(const Point2& p, double tolerance) const
{
  for (std::size_t i = 0; i < size(); ++i)
    if (same((*this)[i].x, p.x, tolerance) && same((*this)[i].y, p.y, tolerance))
      return static_cast<int>(i);
  return -1;
}

// Returns the index of the segment's first vertex; the closing segment, tested last, is n - 1.
int Points2::find_segment(const Point2& p, double tolerance, bool closed) const
{
  const std::size_t n = size();
  if (n < 2) return -1;
  for (std::size_t i = 1; i < n; ++i)
    if (p.is_on_segment((*this)[i - 1], (*this)[i], tolerance)) return static_cast<int>(i - 1);
  if (closed && p.is_on_segment(front(), back(), tolerance)) return static_cast<int>(n - 1);
  return -1;
}

// Looks for an equal vertex; whether a point lies within the outline is the matter of
// is_on_polygon.
bool Points2::contains(const Point2& p) const
{
  return std::any_of(begin(), end(), [&p](const Point2& q) { return q == p; });
}

// Counts the edges met on the way from p toward +x; an odd count means inside. In the square 0 ...
// 10, p = (5, 5) meets only the right edge, so the count is 1. Horizontal edges are skipped, which
// also keeps the division below from a zero height.
bool Points2::is_on_polygon(const Point2& p) const
{
  int crossings = 0;
  for_each_edge(*this, [&](const Point2& e0, const Point2& e1) {
    if (p.y < std::min(e0.y, e1.y) || p.y > std::max(e0.y, e1.y) || same(e0.y, e1.y)) return;
    if (std::min(e0.x, e1.x) > p.x) {
      ++crossings;
    } else if (p.x <= std::max(e0.x, e1.x)) {
      const double t = (p.y - e0.y) / (e1.y - e0.y);
      if (e0.x + t * (e1.x - e0.x) > p.x) ++crossings;
    }
  });
  return crossings % 2 == 1;
}

// Gives 2 when all four corners are inside, 1 when some are and 0 when none is; only the corners
// are tested.
int Points2::is_on_polygon(const Rect& r) const
{
  const Point2 corners[] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
  const auto inside = std::count_if(std::begin(corners), std::end(corners),
                                    [this](const Point2& c) { return is_on_polygon(c); });
  return inside == 4 ? 2 : inside == 0 ? 0 : 1;
}

// At the lowest vertex on screen, the rightmost among equals, a clockwise outline arrives from the
// right and leaves to the left. For (0, 0), (1, 0), (1, 1), (0, 1) that vertex is (1, 1); its
// neighbours have x = 1 and x = 0, so the result is true.
bool Points2::is_cw() const
{
  const std::size_t n = size();
  if (n < 2) return false;
  std::size_t s = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const Point2& p = (*this)[i];
    const Point2& best = (*this)[s];
    if (same(p.y, best.y) ? p.x > best.x : p.y > best.y) s = i;
  }
  // n is added before 1 is taken off, as the unsigned index would wrap round at s = 0.
  const Point2& prev = (*this)[(s + n - 1) % n];
  const Point2& next = (*this)[(s + 1) % n];
  return prev.x > next.x;
}

Points2 Points2::get_polygon_crosspoints(const Line2& line) const
{
  Points2 found;
  if (size() < 2) return found;
  for_each_edge(*this, [&](const Point2& e0, const Point2& e1) {
    const Line2 edge(e0, e1);
    Point2 cross;
    if (line.is_crossed(edge, &cross)) {
      found.push_back(cross);
      return;
    }
    // Without a true crossing, ends that touch within a tolerance of 1 are taken instead.
    // Neighbouring edges share a vertex, so the same point can be found twice, and nothing removes
    // duplicates.
    if (e0.is_on_segment(line.a, line.b, 1)) found.push_back(e0);
    if (e1.is_on_segment(line.a, line.b, 1)) found.push_back(e1);
    if (line.a.is_on_segment(e0, e1, 1)) found.push_back(line.a);
    if (line.b.is_on_segment(e0, e1, 1)) found.push_back(line.b);
  });
  std::sort(found.begin(), found.end(), [&line](const Point2& p, const Point2& q) {
    return squared_distance(line.a, p) < squared_distance(line.a, q);
  });
  return found;
}

Points2 Points2::get_polygon_crosspoints(const Point2& a, const Point2& b) const
{
  return get_polygon_crosspoints(Line2(a, b));
}

std::ostream& operator<<(std::ostream& os, const Line2& l)
{
  return os << l.a << '-' << l.b;
}

}  // namespace gx
