#pragma once
// Segments, rays and point sequences for curves, shapes and hit tests. Functions that find
// nothing return NaN, -1, false, an empty sequence, Line2::EMPTY or the largest double.

#include <initializer_list>
#include <limits>
#include <vector>

#include <gx/core/geometry.h>

namespace gx {

struct Line2 {
  Point2 a;
  Point2 b;

  constexpr Line2() = default;
  constexpr Line2(const Point2& a_, const Point2& b_) : a(a_), b(b_) {}

  static const Line2 EMPTY;  // four NaN

  void reverse();
  // The y where the segment meets the vertical line through x; ends excluded, so x at an
  // end, a vertical segment or a NaN x give NaN.
  double cross_x(double x) const;
  // The x where the segment meets the horizontal line through y; ends excluded.
  double cross_y(double y) const;
  Rect get_bounds() const;
  // The other segment's ends lie strictly on both sides of this line and it meets the
  // line within this segment; out (when given) receives the crossing point.
  bool is_crossed(const Line2& other, Point2* out = nullptr) const;
  // The part of the segment inside rect, or EMPTY.
  Line2 cut(const Rect& rect) const;

  // The point at x (or y) on the unbounded line through a and b; when the two ends have the
  // same x (or y), the point takes a's other coordinate. Inline: a wrapping curve crosses its
  // track's edge at nearly every sample.
  static Point2 cross_x(const Point2& a, const Point2& b, double x)
  {
    const double t = same(a.x, b.x) ? 0.0 : (x - a.x) / (b.x - a.x);
    return Point2(x, a.y + t * (b.y - a.y));
  }
  static Point2 cross_y(const Point2& a, const Point2& b, double y)
  {
    const double t = same(a.y, b.y) ? 0.0 : (y - a.y) / (b.y - a.y);
    return Point2(a.x + t * (b.x - a.x), y);
  }
};

inline constexpr Line2 Line2::EMPTY{Point2::EMPTY, Point2::EMPTY};

// The line y = origin.y + slope (x - origin.x); a slope above 1e15 is vertical.
struct Ray2 {
  Point2 origin;
  double slope = 0;

  constexpr Ray2() = default;
  constexpr Ray2(const Point2& origin_, double slope_) : origin(origin_), slope(slope_) {}

  static const Point2 NOCROSS;  // the largest double in both coordinates

  double cross_x(double x) const;
  double cross_y(double y) const;
  // The points where the line enters and leaves rect (a corner may come twice); false and
  // p1, p2 untouched when it misses.
  bool cross_rect(const Rect& rect, Point2& p1, Point2& p2) const;
};

inline constexpr Point2 Ray2::NOCROSS{std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::max()};

// A polyline or, where a function says so, a polygon closed from the last point back to the
// first. It is the array itself.
class Points2 : public std::vector<Point2> {
 public:
  using std::vector<Point2>::vector;
  Points2() = default;
  // The four corners clockwise on the page, from (x, y).
  explicit Points2(const Rect& rect);

  // (0, 0, 0, 0) when empty.
  Rect get_bounds() const;
  void move(const Point2& d);
  // Turns about the centre of get_bounds().
  void rotate(double angle);
  // Maps the points from their bounds onto rect. An axis on which the bounds have no extent
  // has no scale: its points are placed at rect's start on that axis.
  void resize_to(const Rect& rect);
  void reverse();
  // The first point whose x and y each differ from p by less than tolerance (a plain
  // distance), or -1.
  int find_vertex(const Point2& p, double tolerance) const;
  // The index of the first segment (i, i + 1) that p lies on, with closed the closing segment
  // as size() - 1; -1 when none. The tolerance is squared, as in Point2::is_on_segment.
  int find_segment(const Point2& p, double tolerance, bool closed) const;
  // Some point equals p (operator== of Point2).
  bool contains(const Point2& p) const;
  // Inside the polygon by the even-odd rule.
  bool is_on_polygon(const Point2& p) const;
  // 2 when all four corners are inside, 0 when none is, 1 otherwise.
  int is_on_polygon(const Rect& rect) const;
  // Clockwise on the page (y downwards).
  bool is_cw() const;
  // Where the segment meets the polygon's edges, nearest to line.a first; duplicates kept.
  Points2 get_polygon_crosspoints(const Line2& line) const;
  Points2 get_polygon_crosspoints(const Point2& a, const Point2& b) const;
};

std::ostream& operator<<(std::ostream& os, const Line2& l);

}  // namespace gx
