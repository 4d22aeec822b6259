// The polyline simplifier of the back-ends: what it keeps stays within its tolerance of every
// point it leaves out, and it leaves out what a straight path can do without.
#include "gui/path_reduction.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/core/lines.h>

namespace {

constexpr double Pi = 3.14159265358979323846;

std::vector<std::size_t> simplified(const gx::Points2& points, double tolerance)
{
  std::vector<std::size_t> kept;
  gx::detail::LineSimplifier simplifier(
      tolerance, [&points](std::size_t i) { return points[i]; },
      [&kept](std::size_t i) { kept.push_back(i); });
  for (std::size_t i = 0; i < points.size(); ++i) simplifier.add(i);
  simplifier.finish();
  return kept;
}

double distance_to_segment(const gx::Point2& p, const gx::Point2& a, const gx::Point2& b)
{
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Shape {
  std::string name;
  gx::Points2 points;
  std::size_t at_most;  // kept points, for the tolerance below
};

constexpr double Tolerance = 0.04;

std::vector<Shape> shapes()
{
  std::vector<Shape> list;
  Shape line{"straight line of 10,000 points", {}, 2};
  for (int i = 0; i < 10000; ++i) line.points.push_back({0.01 * i, 0.005 * i});
  list.push_back(line);

  // A log's sweep as bench_render draws it: 120 mm across in 5.5 mm of depth.
  Shape sweep{"sweep of 200,000 samples", {}, 1200};
  for (int i = 0; i < 200000; ++i)
    sweep.points.push_back({60 * (1 + std::sin(2 * Pi * i / 20000.0)), 0.000274 * i});
  list.push_back(sweep);

  Shape arc{"circle of 5 mm radius, 100,000 points", {}, 200};
  for (int i = 0; i <= 100000; ++i)
    arc.points.push_back({5 * std::cos(2 * Pi * i / 100000), 5 * std::sin(2 * Pi * i / 100000)});
  list.push_back(arc);

  // Corners far beyond the tolerance: every one stays.
  Shape zigzag{"zigzag of 1 mm teeth", {}, 101};
  for (int i = 0; i <= 100; ++i) zigzag.points.push_back({double(i), i % 2 ? 1.0 : 0.0});
  list.push_back(zigzag);

  // Noise well inside the tolerance about a line.
  Shape noisy{"line with 0.01 mm noise", {}, 2};
  for (int i = 0; i < 5000; ++i) noisy.points.push_back({0.02 * i, 0.01 * ((i * 7919) % 3 - 1)});
  list.push_back(noisy);

  // Back and forth along one line: a turn that goes back past the start must stay.
  Shape retrace{"retrace", {{0, 0}, {10, 0}, {20, 0}, {5, 0}, {-3, 0}, {8, 0}}, 6};
  list.push_back(retrace);
  return list;
}

TEST(LineSimplifier, KeepsEveryPointWithinTheToleranceOfTheKeptPath)
{
  for (const Shape& shape : shapes()) {
    const std::vector<std::size_t> kept = simplified(shape.points, Tolerance);
    ASSERT_GE(kept.size(), 2u) << shape.name;
    EXPECT_EQ(kept.front(), 0u) << shape.name;
    EXPECT_EQ(kept.back(), shape.points.size() - 1) << shape.name;
    EXPECT_LE(kept.size(), shape.at_most) << shape.name;
    double worst = 0;
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
      ASSERT_LT(kept[k], kept[k + 1]) << shape.name;
      const gx::Point2& a = shape.points[kept[k]];
      const gx::Point2& b = shape.points[kept[k + 1]];
      for (std::size_t i = kept[k] + 1; i < kept[k + 1]; ++i)
        worst = std::fmax(worst, distance_to_segment(shape.points[i], a, b));
    }
    EXPECT_LE(worst, Tolerance) << shape.name;
  }
}

TEST(LineSimplifier, KeepsPointsThatAreNoNumbersAndTheirNeighbours)
{
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double Inf = std::numeric_limits<double>::infinity();
  const gx::Points2 points{{0, 0}, {1, 0}, {2, 0},   {NaN, 5}, {3, 0},
                           {4, 0}, {5, 0}, {Inf, 1}, {6, 0},   {7, 0}};
  const std::vector<std::size_t> expected{0, 2, 3, 4, 6, 7, 8, 9};
  EXPECT_EQ(simplified(points, Tolerance), expected);
}

TEST(LineSimplifier, ASinglePointIsKeptOnce)
{
  EXPECT_EQ(simplified({{1, 1}}, Tolerance), std::vector<std::size_t>{0});
  EXPECT_EQ(simplified({{1, 1}, {1, 1}}, Tolerance), (std::vector<std::size_t>{0, 1}));
}

}  // namespace
