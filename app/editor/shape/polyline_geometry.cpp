/*
 * Computes points, vertex lists and text angles for the shape editor, changing nothing but the
 * arguments it is given. Clicks and dragged vertices both pass through a PointGlue, but in
 * opposite orders of grid and points. Vertex indices link insert_vertex, which returns one, to
 * dragged_vertex, which takes one.
 */
#include "editor/shape/polyline_geometry.h"

#include <cmath>
#include <limits>

#include <gx/gui/glue.h>
#include <gx/shape2/shape.h>

namespace editor::shape {

bool same_point(const gx::Point2& a, const gx::Point2& b)
{
  return gx::same(a.x, b.x) && gx::same(a.y, b.y);
}

std::unique_ptr<gx::shape2::Polyline> polyline_of(gx::Points2 points, const gx::Pen& pen,
                                                  const gx::Brush& brush)
{
  // Clicks A, B, C, A give a closed triangle; A, B, A drops to two points and stays open; A, A
  // drops to one and gives null.
  const bool back_to_first = points.size() >= 2 && same_point(points.front(), points.back());
  if (back_to_first) points.pop_back();
  if (points.size() < 2) return nullptr;
  // Two points make no polygon: the model keeps such lines open (Polyline::set_points).
  const bool closed = back_to_first && points.size() >= 3;
  return std::make_unique<gx::shape2::Polyline>(points, closed, false, pen, brush);
}

gx::Point2 glued_click(const gx::Point2& point, const gx::Points2& clicked, double tolerance)
{
  gx::gui::PointGlue glue{point, tolerance};
  glue.to(clicked);
  glue.to_step(1.0);
  return glue.point;
}

namespace polyline {

int insert_vertex(gx::Points2& points, const gx::Point2& point, double tolerance, bool closed)
{
  const int segment = points.find_segment(point, tolerance, closed);
  if (segment < 0) return -1;
  // Segment 0 joins vertices 0 and 1, so its new vertex takes index 1.
  points.insert(points.begin() + segment + 1, point);
  return segment + 1;
}

gx::Point2 dragged_vertex(const gx::Points2& points, std::size_t index, const gx::Point2& offset,
                          double tolerance, double step)
{
  gx::gui::PointGlue glue{points.at(index) + offset, 2 * tolerance};
  glue.to_step(step);
  // The vertices come after the grid so that a vertex lying off the grid can still be met exactly.
  glue.to(points);
  return glue.point;
}

}  // namespace polyline

namespace text {

int turned_angle(int degrees, double radians)
{
  // From 30 degrees a turn of 0.5 radians makes 58.65, so 58. The range is tested on the double
  // because converting an out-of-range value to int is undefined.
  const double turned = std::trunc(degrees + radians * 57.29577951308232);
  if (!std::isfinite(turned) || turned < std::numeric_limits<int>::min() ||
      turned > std::numeric_limits<int>::max())
    return degrees;
  return static_cast<int>(turned);
}

}  // namespace text

}  // namespace editor::shape
