#pragma once

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

// Snapping of dragged values: each call offers one candidate, and the value takes it when it
// lies strictly within the tolerance (NaN takes only NaN; a NaN tolerance glues nothing
// else). Later candidates are tested against the value as glued so far. Candidates, value
// and tolerance share one unit (page millimetres everywhere).
namespace gx::gui {

struct NumGlue {
  double value;
  double tolerance;

  void to(double candidate);
  // The multiple of the line's step nearest to the value (halves away from zero); a step of
  // 0 offers nothing.
  void to(const gx::Gridline& line);
  // Every grid line family in the grid's order.
  void to(const gx::Grid& grid);
};

struct PointGlue {
  gx::Point2 point;
  double tolerance;

  bool to_x(double candidate);
  bool to_y(double candidate);
  // Each coordinate to the nearest multiple of the step; the number of coordinates glued.
  int to_step(double step);
  // The whole point, only when both coordinates are within reach.
  bool to(const gx::Point2& candidate);
  // The first candidate within reach, whose index is returned; −1 when none is.
  int to(const gx::Points2& candidates);
};

// The multiple of step nearest to value, halves away from zero; NaN for a step of 0.
double nearest_multiple(double value, double step);

}  // namespace gx::gui
