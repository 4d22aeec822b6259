#include <gx/core/geometry.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace gx {

namespace {

// Index checks stay on in release builds: a wrong index is a programming error and must not
// read a neighbouring field silently.
[[noreturn]] void index_failure(const char* what)
{
  std::fprintf(stderr, "Assertion failed: %s\n", what);
  std::abort();
}

double distance(const Point2& a, const Point2& b)
{
  return std::hypot(b.x - a.x, b.y - a.y);
}

double squared_length(const Point2& p)
{
  return p.x * p.x + p.y * p.y;
}

// Turns the pair (u, v) by angle: u' = u cos - v sin, v' = u sin + v cos.
void turn(double& u, double& v, double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double nu = u * c - v * s;
  v = u * s + v * c;
  u = nu;
}

}  // namespace

bool same(double a, double b, double tolerance)
{
  return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < tolerance;
}

// --- Point2 ---

double& Point2::operator[](int i)
{
  if (i == 0) return x;
  if (i == 1) return y;
  index_failure("Invalid index in vector2");
}

double Point2::operator[](int i) const
{
  return const_cast<Point2&>(*this)[i];
}

void Point2::normalize()
{
  const double length = std::sqrt(x * x + y * y);
  if (length > 0) {
    x /= length;
    y /= length;
  } else {
    x = 0;
    y = 0;
  }
}

Point2 Point2::lerp(const Point2& a, const Point2& b, double t)
{
  return Point2(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

void Point2::rotate(double angle)
{
  turn(x, y, angle);
}

void Point2::rotate(double angle, const Point2& centre)
{
  *this -= centre;
  rotate(angle);
  *this += centre;
}

double Point2::angle() const
{
  return std::atan2(x, -y);
}

double Point2::angle_between(const Point2& p) const
{
  const double d = x * p.x + y * p.y;
  const double l = std::sqrt(squared_length(*this)) * std::sqrt(squared_length(p));
  // Rounding can put the cosine of parallel vectors just past 1, where acos has no value.
  const double c = d / std::max(l, static_cast<double>(1e-6f));
  return std::acos(std::clamp(c, -1.0, 1.0));
}

bool Point2::is_on_segment(const Point2& a, const Point2& b, double tolerance) const
{
  const double h = squared_length(*this - a);
  const double l = squared_length(a - b);
  const double m = squared_length(*this - b);
  if (h > l || l < m || h + m > 1.2 * l) return false;
  const double t = std::sqrt(h) / (std::sqrt(h) + std::sqrt(m));
  const Point2 q = lerp(a, b, t);
  return tolerance >= squared_length(*this - q);
}

bool Point2::is_on_rect(const Rect& rect) const
{
  return rect.x <= x && x <= rect.x + rect.w && rect.y <= y && y <= rect.y + rect.h;
}

bool operator==(const Point2& a, const Point2& b)
{
  return same(a.x, b.x) && same(a.y, b.y);
}

// --- Point3 ---

double& Point3::operator[](int i)
{
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
  }
  index_failure("Invalid index in vector3");
}

double Point3::operator[](int i) const
{
  return const_cast<Point3&>(*this)[i];
}

void Point3::rotate_x(double angle)
{
  turn(y, z, angle);
}

// The opposite sense: x' = x cos + z sin, z' = -x sin + z cos.
void Point3::rotate_y(double angle)
{
  turn(z, x, angle);
}

void Point3::rotate_z(double angle)
{
  turn(x, y, angle);
}

void Point3::normalize()
{
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length > 0) {
    x /= length;
    y /= length;
    z /= length;
  } else {
    x = y = z = 0;
  }
}

// --- Rect ---

void Rect::expand(const Point2& point)
{
  if (std::isnan(x) || std::isnan(y) || std::isnan(w) || std::isnan(h)) {
    *this = Rect(point.x, point.y, 0, 0);
    return;
  }
  if (point.x > x + w) {
    w = point.x - x;
  } else if (point.x < x) {
    w += x - point.x;
    x = point.x;
  }
  if (point.y > y + h) {
    h = point.y - y;
  } else if (point.y < y) {
    h += y - point.y;
    y = point.y;
  }
}

void Rect::expand(const Rect& rect)
{
  expand(Point2(rect.x, rect.y));
  expand(Point2(rect.x + rect.w, rect.y + rect.h));
}

bool Rect::contains(const Point2& point) const
{
  return point.is_on_rect(*this);
}

bool Rect::is_inside_of(const Rect& o, bool whole) const
{
  if (whole) return x > o.x && y > o.y && x + w < o.x + o.w && y + h < o.y + o.h;
  // Written positively so that a NaN anywhere answers false.
  return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
}

Rect Rect::get_rotated_bounds(double angle, const Point2& centre) const
{
  Rect bounds = EMPTY;
  const Point2 corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  for (Point2 p : corners) {
    p.rotate(angle, centre);
    bounds.expand(p);
  }
  return bounds;
}

void Rect::inflate(const Point2& d)
{
  x -= d.x;
  y -= d.y;
  w += 2 * d.x;
  h += 2 * d.y;
}

Rect Rect::from_points(const Point2& a, const Point2& b)
{
  const double left = std::min(a.x, b.x);
  const double top = std::min(a.y, b.y);
  return Rect(left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top);
}

Rect Rect::op_and(const Rect& a, const Rect& b)
{
  const double values[] = {a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h};
  if (std::any_of(std::begin(values), std::end(values), [](double v) { return std::isnan(v); }))
    return EMPTY;
  if (a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h) return EMPTY;
  const double left = std::max(a.x, b.x);
  const double top = std::max(a.y, b.y);
  const double right = std::min(a.x + a.w, b.x + b.w);
  const double bottom = std::min(a.y + a.h, b.y + b.h);
  return Rect(left, top, right - left, bottom - top);
}

double Rect::get_distance(const Rect& first, const Rect& second)
{
  Rect a = first;
  Rect b = second;
  for (int pass = 0; pass < 2; ++pass) {
    const double a_right = a.x + a.w;
    const double a_bottom = a.y + a.h;
    const double b_right = b.x + b.w;
    const double b_bottom = b.y + b.h;
    if (b.y > a_bottom) {
      if (b.x > a_right) return distance(Point2(a_right, a_bottom), Point2(b.x, b.y));
      if (a.x > b_right) return distance(Point2(a.x, a_bottom), Point2(b_right, b.y));
      return b.y - a_bottom;
    }
    if (b.x > a_right) {
      if (a.y > b_bottom) return distance(Point2(a_right, a.y), Point2(b.x, b_bottom));
      return b.x - a_right;
    }
    if (a.y > b_bottom || a.x > b_right) {
      std::swap(a, b);
      continue;
    }
    break;
  }
  return NaN;
}

bool operator==(const Rect& a, const Rect& b)
{
  return same(a.x, b.x) && same(a.y, b.y) && same(a.w, b.w) && same(a.h, b.h);
}

// --- Range ---

bool Range::valid() const
{
  return !std::isnan(min) && !std::isnan(max) && max >= min;
}

bool Range::contains(double v) const
{
  if (!valid()) return false;
  return !(min > v || v > max);
}

bool Range::intersects(const Range& o) const
{
  return valid() && o.valid() && max > o.min && o.max > min;
}

void Range::expand(double v)
{
  if (std::isnan(v)) return;
  if (!valid()) {
    min = max = v;
  } else if (v < min) {
    min = v;
  } else if (v > max) {
    max = v;
  }
}

void Range::expand(const Range& o)
{
  if (!o.valid()) return;
  if (!valid()) {
    *this = o;
    return;
  }
  min = std::min(min, o.min);
  max = std::max(max, o.max);
}

bool Range::equal(const Range& o) const
{
  return same(min, o.min) && same(max, o.max);
}

double Range::clamp(double v) const
{
  if (min > v) return min;
  if (v > max) return max;
  return v;
}

Range Range::operator&(const Range& o) const
{
  if (!intersects(o)) return EMPTY;
  return Range(std::max(min, o.min), std::min(max, o.max));
}

// --- Matrix3 ---

void Matrix3::set_identity()
{
  *this = Matrix3();
}

Matrix3 Matrix3::shift(double dx, double dy)
{
  return Matrix3(1, 0, 0, 0, 1, 0, dx, dy, 1);
}

Matrix3 Matrix3::scale(double sx, double sy)
{
  return Matrix3(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

Matrix3 Matrix3::rotation(double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return Matrix3(c, s, 0, -s, c, 0, 0, 0, 1);
}

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
  Matrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += m[i * 3 + k] * o.m[k * 3 + j];
      r.m[i * 3 + j] = sum;
    }
  return r;
}

Matrix3& Matrix3::operator*=(const Matrix3& o)
{
  return *this = *this * o;
}

Point2 Matrix3::multiply(const Point2& p) const
{
  return Point2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

Rect Matrix3::operator*(const Rect& rect) const
{
  const Point2 p = multiply(Point2(rect.x, rect.y));
  const Point2 q = multiply(Point2(rect.x + rect.w, rect.y + rect.h));
  return Rect(p.x, p.y, q.x - p.x, q.y - p.y);
}

// --- Align1, Align2 ---

double Align1::to_range(const Range& range) const
{
  switch (mode) {
    case 1:
      return range.min + (range.max - range.min) / 2;
    case 2:
      return range.max;
    default:
      return range.min;
  }
}

Range Align1::to_range(const Range& range, double size) const
{
  switch (mode) {
    case 1: {
      const double centre = range.min + (range.max - range.min) / 2;
      return Range(centre - size / 2, centre + size / 2);
    }
    case 2:
      return Range(range.max - size, range.max);
    default:
      return Range(range.min, range.min + size);
  }
}

Range Align1::to_pos(double pos, double size) const
{
  switch (mode) {
    case 1:
      return Range(pos - size / 2, pos + size / 2);
    case 2:
      return Range(pos - size, pos);
    default:
      return Range(pos, pos + size);
  }
}

namespace {

Range horizontal(const Rect& r)
{
  return Range(r.x, r.x + r.w);
}
Range vertical(const Rect& r)
{
  return Range(r.y, r.y + r.h);
}

// The anchor on one axis: start and end swap places when the axis is read backwards.
double anchor(const Align1& align, const Range& axis, bool backwards)
{
  if (!backwards) return align.to_range(axis);
  return align.to_range(Range(axis.max, axis.min));
}

}  // namespace

Point2 Align2::to_rect(const Rect& rect) const
{
  return Point2(x.to_range(horizontal(rect)), y.to_range(vertical(rect)));
}

Rect Align2::to_rect(const Rect& rect, const Point2& size) const
{
  return Rect(x.to_range(horizontal(rect), size.x).min, y.to_range(vertical(rect), size.y).min,
              size.x, size.y);
}

Rect Align2::to_pos(const Point2& pos, const Point2& size) const
{
  return Rect(x.to_pos(pos.x, size.x).min, y.to_pos(pos.y, size.y).min, size.x, size.y);
}

Point2 Align2::to_rect(const Rect& rect, double angle_deg) const
{
  // fmod in place of repeated steps of 360, which never end for huge or infinite angles;
  // an angle that is no number counts as upright.
  double turn = std::isfinite(angle_deg) ? std::fmod(angle_deg, 360.0) : 0.0;
  if (turn < 0) turn += 360;
  const int q = static_cast<int>(turn);
  const Range across = horizontal(rect);
  const Range down = vertical(rect);
  if (q < 45 || q > 315) return Point2(anchor(x, across, false), anchor(y, down, false));
  if (q < 135) return Point2(anchor(y, across, true), anchor(x, down, false));
  if (q < 225) return Point2(anchor(x, across, true), anchor(y, down, true));
  return Point2(anchor(y, across, false), anchor(x, down, true));
}

// --- printing for test messages ---

std::ostream& operator<<(std::ostream& os, const Point2& p)
{
  return os << '(' << p.x << ", " << p.y << ')';
}

std::ostream& operator<<(std::ostream& os, const Point3& p)
{
  return os << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Rect& r)
{
  return os << '(' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ')';
}

std::ostream& operator<<(std::ostream& os, const Range& r)
{
  return os << '(' << r.min << ", " << r.max << ')';
}

std::ostream& operator<<(std::ostream& os, const IntRange& r)
{
  return os << '(' << r.min << ", " << r.max << ')';
}

}  // namespace gx
