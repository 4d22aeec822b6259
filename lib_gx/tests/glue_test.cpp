#include <gx/gui/glue.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using gx::gui::NumGlue;
using gx::gui::PointGlue;

// The value after offering the candidates one by one.
TEST(Glue, NumberToCandidates)
{
  struct Case {
    double value, tolerance;
    std::vector<double> candidates;
    double expected;
  };
  const Case cases[] = {
      {10.3, 0.5, {10}, 10},
      {10.3, 0.5, {10, 11}, 10},        // 11 is now 1.0 away: stays at 10
      {10.3, 0.5, {10.8}, 10.3},        // exactly the tolerance away: strict
      {10.3, 0.5, {10.7, 11.1}, 11.1},  // later candidates test the glued value
      {NAN, 0.5, {NAN}, NAN},
      {NAN, 0.5, {5}, NAN},
      {5, 0.5, {NAN}, 5},
      {5, NAN, {5.1}, 5},  // a NaN tolerance glues nothing
      {NAN, NAN, {NAN}, NAN},
  };
  for (const auto& c : cases) {
    NumGlue g{c.value, c.tolerance};
    for (double candidate : c.candidates) g.to(candidate);
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(g.value)) << c.value;
    else
      EXPECT_EQ(g.value, c.expected) << c.value << " tolerance " << c.tolerance;
  }
}

TEST(Glue, NumberToGridLines)
{
  const gx::Pen pen;
  struct Case {
    double value, tolerance;
    std::uint32_t step;
    double expected;
  };
  const Case cases[] = {
      {12.4, 3, 5, 10},   {12.5, 3, 5, 15}, {-12.5, 3, 5, -15},  // halves away from zero
      {12.4, 2, 5, 12.4},                                        // 10 is 2.4 away
      {3, 100, 0, 3},     {0, 100, 0, 0},                        // step 0 offers nothing
  };
  for (const auto& c : cases) {
    NumGlue g{c.value, c.tolerance};
    g.to(gx::Gridline(gx::Gridline::Dir(1), c.step, pen));
    EXPECT_EQ(g.value, c.expected) << c.value << " step " << c.step;
  }

  // Families in the grid's order: the first within reach glues, a later one pulls on.
  gx::Grid grid;
  grid.push_back(gx::Gridline(gx::Gridline::Dir(0), 10, pen));
  grid.push_back(gx::Gridline(gx::Gridline::Dir(1), 3, pen));
  NumGlue g{11.4, 1.5};
  g.to(grid);
  EXPECT_EQ(g.value, 9) << "11.4 → 10 → 9";
}

TEST(Glue, PointToStep)
{
  struct Case {
    gx::Point2 point;
    double tolerance, step;
    int moved;
    gx::Point2 expected;
  };
  const Case cases[] = {
      {{10.2, 20.9}, 0.5, 1, 2, {10, 21}},
      {{10.2, 20.9}, 0.05, 1, 0, {10.2, 20.9}},
      {{10.2, 20.7}, 0.25, 1, 1, {10, 20.7}},
      {{-2.5, 2.5}, 3, 5, 2, {-5, 5}},
  };
  for (const auto& c : cases) {
    PointGlue g{c.point, c.tolerance};
    EXPECT_EQ(g.to_step(c.step), c.moved) << c.point;
    EXPECT_EQ(g.point.x, c.expected.x) << c.point;
    EXPECT_EQ(g.point.y, c.expected.y) << c.point;
  }
}

TEST(Glue, PointToPoints)
{
  PointGlue g{{10.2, 20.9}, 0.5};
  EXPECT_FALSE(g.to(gx::Point2{10.3, 25})) << "x alone is within reach";
  EXPECT_EQ(g.point.x, 10.2);
  EXPECT_EQ(g.point.y, 20.9);

  EXPECT_EQ(g.to(gx::Points2{{0, 0}, {10, 21}, {10, 21.1}}), 1);
  EXPECT_EQ(g.point.x, 10);
  EXPECT_EQ(g.point.y, 21);

  PointGlue none{{10.2, 20.9}, 0.5};
  EXPECT_EQ(none.to(gx::Points2{}), -1);
  EXPECT_EQ(none.to(gx::Points2{{0, 0}, {50, 50}}), -1);
  EXPECT_EQ(none.point.x, 10.2);

  PointGlue coordinate{{10.2, 20.9}, 0.5};
  EXPECT_TRUE(coordinate.to_x(10));
  EXPECT_FALSE(coordinate.to_y(22));
  EXPECT_EQ(coordinate.point.x, 10);
  EXPECT_EQ(coordinate.point.y, 20.9);
}

}  // namespace
