/*
 * Checks the arithmetic of a ruler. The zoom picks the distance between major ticks, and a list of
 * ticks is built from the view's start and length in pixels, the page origin's pixel, the pixels
 * per millimetre and that distance. Tick values are compared exactly, without a tolerance. The
 * last test feeds in unusable views, where what counts is that the list stays short.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ctrl/guide_bar.h"

namespace {

TEST(GuideTicksTest, MajorStepFollowsTheZoomBands)
{
  struct Case {
    double zoom;
    double step;
  };
  // Each band includes its lower limit: 7 still gives 1, while 6.99 gives 2. Below 0.3 the step
  // stays 100, down to a zoom of 0.
  const Case cases[] = {{10, 1},    {7, 1},     {6.99, 2},   {5, 2},     {4.99, 5},
                        {2, 5},     {1.99, 10}, {1, 10},     {0.99, 20}, {0.7, 20},
                        {0.69, 50}, {0.3, 50},  {0.29, 100}, {0.1, 100}, {0, 100}};
  for (const Case& c : cases) EXPECT_EQ(ctrl::guide_major_step(c.zoom), c.step) << c.zoom;
}

TEST(GuideTicksTest, FirstTickIsTheNearestMultiple)
{
  // One pixel per millimetre, page origin at pixel 0: the view starts at its page coordinate.
  struct Case {
    double start;
    double first;
  };
  // Halves round away from zero, so 15 gives 20 and -15 gives -20. The first tick may therefore
  // lie before the view, as 10 does for a start of 14.
  const Case cases[] = {{14, 10}, {15, 20}, {16, 20}, {-15, -20}, {-14, -10}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    const auto ticks = ctrl::guide_ticks(c.start, 100, 0, 1, 10);
    ASSERT_FALSE(ticks.empty()) << c.start;
    EXPECT_EQ(ticks.front().value, c.first) << c.start;
    // -0.0 compares equal to 0, so the sign needs a check of its own; a start of -3 reaches zero
    // from below.
    if (c.first == 0) {
      EXPECT_FALSE(std::signbit(ticks.front().value)) << c.start;  // "0", not "-0"
    }
    EXPECT_LT(ticks.back().value, c.start + 100) << c.start;
    EXPECT_GE(ticks.back().value, c.start + 100 - 10) << c.start;
  }
}

TEST(GuideTicksTest, PixelsAndNegativeLabelsLeftOfTheOrigin)
{
  // View 0..300 px, page origin at pixel 100, 2 px per mm: -50 mm to 100 mm.
  const auto ticks = ctrl::guide_ticks(0, 300, 100, 2, 20);
  // The view starts at (0 - 100) / 2 = -50 mm, which is -2.5 steps and rounds to -3, giving -60 at
  // pixel -20. The tick at 100 mm would fall on pixel 300, the view's end, and is left out.
  const double values[] = {-60, -40, -20, 0, 20, 40, 60, 80};
  ASSERT_EQ(ticks.size(), std::size(values));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].value, values[i]);
    EXPECT_EQ(ticks[i].pixel, static_cast<int>(100 + values[i] * 2));
  }
  // Pixels are truncated toward zero: 0.5, 2.0 and 3.5 give 0, 2 and 3; -0.5 gives 0.
  const auto fine = ctrl::guide_ticks(0, 4.5, 0.5, 1.5, 1);
  ASSERT_EQ(fine.size(), 3u);
  EXPECT_EQ(fine[0].pixel, 0);
  EXPECT_EQ(fine[1].pixel, 2);
  EXPECT_EQ(fine[2].pixel, 3);
  EXPECT_EQ(ctrl::guide_ticks(0, 3, -0.5, 1, 1).front().pixel, 0);
}

TEST(GuideTicksTest, DegenerateViewsEndBounded)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  struct Case {
    double start, length, origin, k, step;
    std::size_t most;
  };
  // The last number is the most ticks allowed. It is 0 where the scale, the step or a position is
  // unusable, and otherwise the view's length plus two, with a negative length counted as zero. A
  // step of 0.1 mm at 1 pixel per mm would give 20000 ticks over 2000 pixels, so the limit of 2002
  // has to cut in.
  const Case cases[] = {
      {0, 500, 0, 0, 10, 0},          {0, 500, 0, nan, 10, 0},      {0, 500, 0, inf, 10, 0},
      {nan, 500, 0, 1, 10, 0},        {0, inf, 0, 1, 10, 0},        {0, 500, nan, 1, 10, 0},
      {0, 500, 0, 1, 0, 0},           {0, 500, 0, -1, 10, 0},       {0, 0, 0, 1, 10, 2},
      {0, 2000, -4e12, 1, 0.1, 2002}, {0, 2000, 0, 1e-12, 1, 2002}, {0, 2000, 0, 1e6, 1e-9, 2002},
      {0, -5, 0, 1, 10, 2},
  };
  for (const Case& c : cases) {
    const auto ticks = ctrl::guide_ticks(c.start, c.length, c.origin, c.k, c.step);
    EXPECT_LE(ticks.size(), c.most)
        << c.start << " " << c.length << " " << c.origin << " " << c.k << " " << c.step;
  }
}

}  // namespace
