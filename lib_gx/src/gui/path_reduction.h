#pragma once
// Long straight paths reduced to the points that shape their picture, for the back-ends: of
// each run of consecutive points on one row (a device row, or a row of the print resolution)
// the first, the leftmost, the rightmost and the last stay, in path order; of each run of
// points wholly beyond one side of the drawable area only the first and the last stay. A
// solid round-joined stroke or an even-odd fill covers the same pixels either way: the points
// left out only retrace, along their row, what the kept ones span, and a run beyond the area
// is replaced by a chord beyond it. Dashed strokes keep every point (the dashes would move).

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gx::detail {

// side(i): -1 above the area, 1 below it, 0 otherwise, and the same for every point of a row;
// emit(i) receives the kept indices in increasing order.
template <class Row, class X, class Side, class Emit>
void reduce_path(std::size_t n, Row row, X x, Side side, Emit emit)
{
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    if (const int s = side(i); s != 0) {
      while (j + 1 < n && side(j + 1) == s) ++j;
      emit(i);
      if (j > i) emit(j);
    } else {
      const auto r = row(i);
      std::size_t lo = i, hi = i;
      auto lo_x = x(i), hi_x = lo_x;
      while (j + 1 < n && row(j + 1) == r) {
        ++j;
        const auto v = x(j);
        if (v < lo_x) {
          lo_x = v;
          lo = j;
        } else if (v > hi_x) {
          hi_x = v;
          hi = j;
        }
      }
      std::size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), j};
      std::size_t last = n;
      for (const std::size_t k : keep)
        if (k != last) emit(last = k);
    }
    i = j + 1;
  }
}

}  // namespace gx::detail

namespace gx::detail {

// A polyline reduced within a tolerance, point by point: of the points given in order it
// keeps the first and the last, and between them only those that a straight path cannot do
// without. Every point left out lies within tolerance of the segment that replaces it, and
// the segment within tolerance of the points it replaces, so a stroke moves by no more than
// that. A point that is not finite is kept, and so are its neighbours.
//
// A segment from the anchor A may end at a point E when every point between lies within
// tolerance / sqrt(2) of the line through A in E's direction, on E's side of A, and no
// further from A than |E - A| + tolerance / sqrt(2): the directions that keep all of them
// close form a wedge, narrowed by each point passed.
template <class Point, class Emit>
class LineSimplifier {
 public:
  // point(i): the i-th point (with x and y); emit(i) receives the kept indices in increasing
  // order.
  LineSimplifier(double tolerance, Point point, Emit emit)
      : m_near(tolerance / 1.4142135623730951), m_point(point), m_emit(emit)
  {
  }

  void add(std::size_t i)
  {
    const auto p = m_point(i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      finish();
      m_emit(i);
      m_started = false;
      return;
    }
    if (!m_started) {
      m_started = true;
      m_emit(i);
      anchor(i, p.x, p.y);
      return;
    }
    double dx = p.x - m_ax, dy = p.y - m_ay;
    double r = std::sqrt(dx * dx + dy * dy);
    if (!fits(dx, dy, r)) {
      // The segment ends at the last point that fitted; the new one starts there.
      m_emit(m_last);
      const auto last = m_point(m_last);
      anchor(m_last, last.x, last.y);
      dx = p.x - m_ax;
      dy = p.y - m_ay;
      r = std::sqrt(dx * dx + dy * dy);
    }
    narrow(dx, dy, r);
    m_last = i;
  }

  // Ends the line with its last point.
  void finish()
  {
    if (m_started && m_last != m_anchor) m_emit(m_last);
    m_started = false;
  }

 private:
  void anchor(std::size_t i, double x, double y)
  {
    m_anchor = m_last = i;
    m_ax = x;
    m_ay = y;
    m_wedge = false;
    m_reach = 0;
  }

  // The direction of an offset from the anchor, in radians from the wedge's reference.
  double angle(double dx, double dy) const
  {
    return std::atan2(m_ux * dy - m_uy * dx, m_ux * dx + m_uy * dy);
  }

  bool fits(double dx, double dy, double r) const
  {
    if (!(r >= m_reach - m_near)) return false;
    if (!m_wedge) return true;
    const double a = angle(dx, dy);
    return a >= m_lo && a <= m_hi;
  }

  // Every later end must keep this point close; a point this near the anchor is close to
  // any segment from it.
  void narrow(double dx, double dy, double r)
  {
    m_reach = std::max(m_reach, r);
    if (!(r > m_near)) return;
    const double half = std::asin(m_near / r);
    if (!m_wedge) {
      m_wedge = true;
      m_ux = dx / r;
      m_uy = dy / r;
      m_lo = -half;
      m_hi = half;
      return;
    }
    const double a = angle(dx, dy);
    m_lo = std::max(m_lo, a - half);
    m_hi = std::min(m_hi, a + half);
  }

  double m_near;
  Point m_point;
  Emit m_emit;
  bool m_started = false;
  std::size_t m_anchor = 0;
  std::size_t m_last = 0;
  double m_ax = 0, m_ay = 0;
  bool m_wedge = false;
  double m_ux = 1, m_uy = 0;  // the wedge's reference direction
  double m_lo = 0, m_hi = 0;  // the wedge, in radians from the reference direction
  double m_reach = 0;         // the farthest a point since the anchor lies from it
};

}  // namespace gx::detail
