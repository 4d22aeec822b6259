#pragma once
// Millimetre geometry values shared by every library: points, rectangles, intervals,
// the 3 x 3 transform and alignments. Plain values: no heap, no virtual functions.
// Page coordinates: x to the right, y downwards; angles in radians unless named _deg.
// NaN marks an unset value; every type has an EMPTY constant filled with NaN.

#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace gx {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Angles: text and shapes keep degrees, the geometry works in radians.
inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double DegPerRad = 180 / Pi;
inline constexpr double RadPerDeg = Pi / 180;

// Two lengths closer than this are the same: a thousandth of a millimetre on the page, and
// the same figure for depths and lengths in any other unit the system compares.
inline constexpr double LengthTolerance = 0.001;

// The system's length comparison: both NaN, or neither NaN and |a - b| < LengthTolerance
// (equal infinities too). Inline: the curve views compare at every sample.
inline bool same(double a, double b)
{
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b || std::fabs(a - b) < LengthTolerance;
}
// The comparison at another tolerance: both NaN, or |a - b| < tolerance. Equal infinities
// are not the same here (their difference is NaN); a NaN tolerance leaves only two NaN.
bool same(double a, double b, double tolerance);

struct Rect;

struct Point2 {
  double x = 0;
  double y = 0;

  constexpr Point2() = default;
  constexpr Point2(double x_, double y_) : x(x_), y(y_) {}

  static const Point2 EMPTY;  // (NaN, NaN)
  static const Point2 ZERO;   // (0, 0)

  // 0 gives x, 1 gives y; any other index is a programming error (asserted).
  double& operator[](int i);
  double operator[](int i) const;

  // Unit length; a zero or NaN length gives (0, 0).
  void normalize();
  static Point2 lerp(const Point2& a, const Point2& b, double t);
  void rotate(double angle);
  void rotate(double angle, const Point2& centre);
  // Direction from the page's upward (0, -1) towards +x: (0, -1) is 0, (1, 0) is pi/2.
  double angle() const;
  double angle_between(const Point2& p) const;
  // The tolerance is compared with the squared distance from the segment.
  bool is_on_segment(const Point2& a, const Point2& b, double tolerance) const;
  // Borders included.
  bool is_on_rect(const Rect& rect) const;

  Point2& operator+=(const Point2& o)
  {
    x += o.x;
    y += o.y;
    return *this;
  }
  Point2& operator-=(const Point2& o)
  {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Point2& operator*=(double k)
  {
    x *= k;
    y *= k;
    return *this;
  }
};

inline constexpr Point2 Point2::EMPTY{NaN, NaN};
inline constexpr Point2 Point2::ZERO{0, 0};

inline Point2 operator+(Point2 a, const Point2& b)
{
  return a += b;
}
inline Point2 operator-(Point2 a, const Point2& b)
{
  return a -= b;
}
inline Point2 operator-(const Point2& a)
{
  return Point2(-a.x, -a.y);
}
inline Point2 operator*(Point2 a, double k)
{
  return a *= k;
}
inline Point2 operator*(double k, Point2 a)
{
  return a *= k;
}
// Two points are equal when their x are the same and their y are the same (see same()).
bool operator==(const Point2& a, const Point2& b);
inline bool operator!=(const Point2& a, const Point2& b)
{
  return !(a == b);
}

struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr Point3() = default;
  constexpr Point3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  static const Point3 EMPTY;  // (NaN, NaN, NaN)
  static const Point3 ZERO;   // (0, 0, 0)

  // 0, 1, 2 give x, y, z; any other index is a programming error (asserted).
  double& operator[](int i);
  double operator[](int i) const;

  void rotate_x(double angle);  // turns y and z
  void rotate_y(double angle);  // turns x and z, opposite sense
  void rotate_z(double angle);  // turns x and y as Point2::rotate
  void normalize();
};

inline constexpr Point3 Point3::EMPTY{NaN, NaN, NaN};
inline constexpr Point3 Point3::ZERO{0, 0, 0};

// Top-left corner and size; the size is not forced positive.
struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  constexpr Rect() = default;
  constexpr Rect(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr Rect(const Point2& pos, const Point2& size) : x(pos.x), y(pos.y), w(size.x), h(size.y)
  {
  }

  static const Rect EMPTY;  // four NaN

  // A rectangle with any NaN becomes (point, 0, 0); otherwise it grows to include the point.
  void expand(const Point2& point);
  // Expands by the top-left, then the bottom-right corner of rect.
  void expand(const Rect& rect);
  // Borders included; false when anything is NaN.
  bool contains(const Point2& point) const;
  // whole: strictly inside o; otherwise: overlapping or touching o.
  bool is_inside_of(const Rect& o, bool whole) const;
  Rect get_rotated_bounds(double angle, const Point2& centre) const;
  void inflate(const Point2& d);

  static Rect from_points(const Point2& a, const Point2& b);
  // EMPTY when apart; zero width or height when only touching.
  static Rect op_and(const Rect& a, const Rect& b);
  // Width of the gap between the rectangles; NaN when they overlap or touch.
  static double get_distance(const Rect& a, const Rect& b);
};

inline constexpr Rect Rect::EMPTY{NaN, NaN, NaN, NaN};

// Compares the four fields by same().
bool operator==(const Rect& a, const Rect& b);
inline bool operator!=(const Rect& a, const Rect& b)
{
  return !(a == b);
}

struct Range {
  double min = 0;
  double max = 0;

  constexpr Range() = default;
  constexpr Range(double min_, double max_) : min(min_), max(max_) {}

  static const Range EMPTY;  // (NaN, NaN)

  // Neither end NaN and max >= min.
  bool valid() const;
  // Borders count as inside, and so does NaN; an invalid range contains nothing.
  bool contains(double v) const;
  // Both valid and overlapping by more than a touch.
  bool intersects(const Range& o) const;
  // A NaN value changes nothing; an invalid range becomes (v, v).
  void expand(double v);
  // An invalid o changes nothing; an invalid range becomes o.
  void expand(const Range& o);
  // Both ends the same (tolerance rule).
  bool equal(const Range& o) const;
  // No validity test: EMPTY returns v.
  double clamp(double v) const;
  // The overlap when intersects(o), otherwise EMPTY.
  Range operator&(const Range& o) const;
};

inline constexpr Range Range::EMPTY{NaN, NaN};

inline bool operator==(const Range& a, const Range& b)
{
  return a.equal(b);
}
inline bool operator!=(const Range& a, const Range& b)
{
  return !a.equal(b);
}

struct IntRange {
  std::int32_t min = 0;
  std::int32_t max = 0;

  constexpr IntRange() = default;
  constexpr IntRange(std::int32_t min_, std::int32_t max_) : min(min_), max(max_) {}
};

inline bool operator==(const IntRange& a, const IntRange& b)
{
  return a.min == b.min && a.max == b.max;
}
inline bool operator!=(const IntRange& a, const IntRange& b)
{
  return !(a == b);
}

// Row-vector convention: (x, y) maps to (m0 x + m3 y + m6, m1 x + m4 y + m7).
struct Matrix3 {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  constexpr Matrix3() = default;  // identity
  constexpr Matrix3(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                    double m7, double m8)
      : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
  {
  }

  void set_identity();
  static Matrix3 shift(double dx, double dy);
  static Matrix3 scale(double sx, double sy);
  static Matrix3 rotation(double angle);

  // this x o: applies this first, then o.
  Matrix3 operator*(const Matrix3& o) const;
  Matrix3& operator*=(const Matrix3& o);
  Point2 multiply(const Point2& point) const;
  // Maps the top-left and bottom-right corners; the size is not made positive.
  Rect operator*(const Rect& rect) const;
};

// 0 start, 1 centre, 2 end; text layout also uses 3 (justified), treated here as start.
struct Align1 {
  std::int32_t mode = 0;

  constexpr Align1() = default;
  constexpr Align1(std::int32_t mode_) : mode(mode_) {}

  // The anchor inside the range.
  double to_range(const Range& range) const;
  // An interval of length size placed inside range.
  Range to_range(const Range& range, double size) const;
  // An interval of length size placed around pos.
  Range to_pos(double pos, double size) const;
};

inline bool operator==(const Align1& a, const Align1& b)
{
  return a.mode == b.mode;
}
inline bool operator!=(const Align1& a, const Align1& b)
{
  return a.mode != b.mode;
}

// Horizontal, then vertical.
struct Align2 {
  Align1 x;
  Align1 y;

  constexpr Align2() = default;
  constexpr Align2(Align1 x_, Align1 y_) : x(x_), y(y_) {}

  // The anchor point inside rect.
  Point2 to_rect(const Rect& rect) const;
  // A rectangle of the given size placed inside rect.
  Rect to_rect(const Rect& rect, const Point2& size) const;
  // A rectangle of the given size placed around pos.
  Rect to_pos(const Point2& pos, const Point2& size) const;
  // The anchor of text turned by angle_deg (clockwise on the page): the quarter of the
  // turn decides which alignment acts on which axis.
  Point2 to_rect(const Rect& rect, double angle_deg) const;
};

inline bool operator==(const Align2& a, const Align2& b)
{
  return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Align2& a, const Align2& b)
{
  return !(a == b);
}

// For test messages.
std::ostream& operator<<(std::ostream& os, const Point2& p);
std::ostream& operator<<(std::ostream& os, const Point3& p);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const Range& r);
std::ostream& operator<<(std::ostream& os, const IntRange& r);

}  // namespace gx
