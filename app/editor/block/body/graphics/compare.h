#pragma once
// The comparisons the graphics handlers share: gx::same's, by which two NaN are equal (a
// shape read from a file may hold them).

#include <gx/core/geometry.h>

namespace editor::block::body::graphics {

inline bool same_value(double a, double b)
{
  return gx::same(a, b);
}

inline bool same_point(const gx::Point2& a, const gx::Point2& b)
{
  return same_value(a.x, b.x) && same_value(a.y, b.y);
}

// Both coordinates strictly within the tolerance.
inline bool near(const gx::Point2& a, const gx::Point2& b, double tolerance)
{
  return gx::same(a.x, b.x, tolerance) && gx::same(a.y, b.y, tolerance);
}

}  // namespace editor::block::body::graphics
