#pragma once
// The arithmetic of drawing and reshaping polylines in the shape editor, kept apart from the
// handlers so that it can be checked without a window: which point a click or a dragged
// vertex lands on, where a new vertex goes, and what a list of clicked points makes.

#include <cstddef>
#include <memory>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

namespace gx::shape2 {
class Polyline;
}

namespace editor::shape {

bool same_point(const gx::Point2& a, const gx::Point2& b);

// What the clicked points make: closed when the last point comes back onto the first (which
// is then dropped) and at least three remain, never curved; null when fewer than two remain.
std::unique_ptr<gx::shape2::Polyline> polyline_of(gx::Points2 points, const gx::Pen& pen,
                                                  const gx::Brush& brush);

// A click while drawing: onto the first clicked point within the tolerance, then each
// coordinate onto the whole millimetre within the tolerance.
gx::Point2 glued_click(const gx::Point2& point, const gx::Points2& clicked, double tolerance);

namespace polyline {

// Inserts point as a vertex on the first segment within the tolerance (the closing one when
// closed); the new vertex's index, or -1 with points unchanged when no segment is near.
int insert_vertex(gx::Points2& points, const gx::Point2& point, double tolerance, bool closed);

// Where vertex index lands when dragged by offset: onto the snap grid, then onto the first
// vertex (its own start included) within twice the tolerance. An index outside the points
// throws std::out_of_range.
gx::Point2 dragged_vertex(const gx::Points2& points, std::size_t index, const gx::Point2& offset,
                          double tolerance, double step);

}  // namespace polyline

namespace text {

// The whole-degree angle of a text turned by radians from degrees, truncated toward zero;
// a turn that is not finite or leaves the int range keeps the angle.
int turned_angle(int degrees, double radians);

}  // namespace text

}  // namespace editor::shape
