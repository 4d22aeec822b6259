#include <gx/gui/glue.h>

#include <cmath>

namespace gx::gui {

namespace {

// The glue rule for one coordinate: true when v took the candidate.
bool glue(double& v, double candidate, double tolerance)
{
  if (same(v, candidate, tolerance)) {
    v = candidate;
    return true;
  }
  return false;
}

}  // namespace

double nearest_multiple(double value, double step)
{
  // Kept in double: value / step is infinite or NaN for a step of 0, and the product then
  // NaN, which offers no candidate.
  return step * std::round(value / step);
}

void NumGlue::to(double candidate)
{
  glue(value, candidate, tolerance);
}

void NumGlue::to(const gx::Gridline& line)
{
  to(nearest_multiple(value, static_cast<double>(line.step)));
}

void NumGlue::to(const gx::Grid& grid)
{
  for (const auto& line : grid) to(line);
}

bool PointGlue::to_x(double candidate)
{
  return glue(point.x, candidate, tolerance);
}
bool PointGlue::to_y(double candidate)
{
  return glue(point.y, candidate, tolerance);
}

int PointGlue::to_step(double step)
{
  int moved = to_x(nearest_multiple(point.x, step)) ? 1 : 0;
  if (to_y(nearest_multiple(point.y, step))) ++moved;
  return moved;
}

bool PointGlue::to(const gx::Point2& candidate)
{
  gx::Point2 p = point;
  if (!glue(p.x, candidate.x, tolerance) || !glue(p.y, candidate.y, tolerance)) return false;
  point = candidate;
  return true;
}

int PointGlue::to(const gx::Points2& candidates)
{
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (to(candidates[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace gx::gui
