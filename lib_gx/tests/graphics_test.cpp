/*
 * Tests the path emitters, the page-to-device transform, the screen resolution and the forwarding
 * GraphicsHandler without a real device. Drawing goes to a RecordingGraphics, which notes the
 * calls as lines of text, so the order and the numbers are compared together.
 */
#include <gx/gui/graphics.h>
#include <gx/gui/recording_graphics.h>

#include <memory>

#include <gtest/gtest.h>

namespace {

using gx::gui::RecordingGraphics;
using Lines = std::vector<std::string>;

// One point draws nothing. Two points stay open even if closing is asked for, as the way back
// would cover the same line.
TEST(PathEmitters, StraightPathsCloseOnlyFromThreePoints)
{
  struct Case {
    gx::Points2 points;
    bool closed;
    Lines calls;
  };
  const Case cases[] = {
      {{{1, 1}}, true, {}},
      {{{0, 0}, {1, 0}}, true, {"move_to(0, 0)", "line_to(1, 0)"}},
      {{{0, 0}, {1, 0}, {1, 1}},
       true,
       {"move_to(0, 0)", "line_to(1, 0)", "line_to(1, 1)", "line_to(0, 0)"}},
      {{{0, 0}, {1, 0}, {1, 1}}, false, {"move_to(0, 0)", "line_to(1, 0)", "line_to(1, 1)"}},
  };
  for (const auto& c : cases) {
    RecordingGraphics g;
    gx::gui::add_straight_path(g, c.points, c.closed);
    EXPECT_EQ(g.calls(), c.calls) << c.points.size() << " points, closed " << c.closed;
  }
}

TEST(PathEmitters, SmoothOpenPathRunsThroughEdgeMidpoints)
{
  // The control points lie two thirds of the way from each end of a piece to its corner: from (3,
  // 0) towards (6, 0) gives (5, 0), from (6, 3) gives (6, 1). The first and last pieces are
  // straight, from an end point to the nearest midpoint.
  RecordingGraphics g;
  gx::gui::add_smooth_path(g, {{0, 0}, {6, 0}, {6, 6}}, false);
  // M0 = (3, 0), M1 = (6, 3); the middle corner pulls towards P1 = (6, 0).
  EXPECT_EQ(g.calls(),
            (Lines{"move_to(0, 0)", "bezier_to((0, 0), (3, 0), (3, 0))",
                   "bezier_to((5, 0), (6, 1), (6, 3))", "bezier_to((6, 3), (6, 6), (6, 6))"}));

  RecordingGraphics two;
  // Two points have no corner, so nothing is emitted and the caller has to draw the line another
  // way.
  gx::gui::add_smooth_path(two, {{0, 0}, {6, 0}}, false);
  EXPECT_TRUE(two.calls().empty());
}

TEST(PathEmitters, SmoothClosedPathStartsAndEndsAtTheLastMidpoint)
{
  RecordingGraphics g;
  gx::gui::add_smooth_path(g, {{0, 0}, {6, 0}, {6, 6}}, true);
  // Start between P2 and P0 at (3, 3); corners P0, P1, P2 end at M0, M1 and the start.
  EXPECT_EQ(g.calls(),
            (Lines{"move_to(3, 3)", "bezier_to((1, 1), (1, 0), (3, 0))",
                   "bezier_to((5, 0), (6, 1), (6, 3))", "bezier_to((6, 5), (5, 5), (3, 3))"}));
}

TEST(Transform, DefaultsAndPageBounds)
{
  gx::gui::Transform t(gx::Point2{0, 0});
  EXPECT_EQ(t.window.w, 0);
  EXPECT_EQ(t.ppm.x, 1);
  EXPECT_EQ(t.zoom, 1);
  EXPECT_EQ(t.zoom_range.min, 0.1);
  EXPECT_EQ(t.zoom_range.max, 10);

  gx::gui::Transform s(gx::Point2{200, 100});
  s.ppm = {4, 4};
  s.zoom = 2;
  s.view.x = -80;  // scrolled: page x 10 is at device 0
  // One page unit is 4 * 2 = 8 pixels. The argument is an origin that is subtracted, and the 200 x
  // 100 window becomes 25 x 12.5 page units.
  const gx::Rect b = s.page_bounds({1, 2});
  EXPECT_DOUBLE_EQ(b.x, 10 - 1);
  EXPECT_DOUBLE_EQ(b.y, -2);
  EXPECT_DOUBLE_EQ(b.w, 25);
  EXPECT_DOUBLE_EQ(b.h, 12.5);
  EXPECT_EQ(s.to_device_x(10.99), 7);  // -80 + 87.92, rounded down
  EXPECT_EQ(s.to_device_x(9.99), -1);  // -0.08 lies in the pixel left of the origin
  EXPECT_EQ(gx::gui::to_pixel(gx::NaN), 0);
}

TEST(ScreenResolution, IsOneSettableProcessValue)
{
  EXPECT_NEAR(gx::gui::get_screen_ppm().x, 3.7795, 1e-4);
  gx::gui::set_screen_dpi({120, 144});
  EXPECT_DOUBLE_EQ(gx::gui::get_screen_ppm().y, 144 / 25.4);
  // The value is shared by the process, so it is put back for the tests that run after this one.
  gx::gui::set_screen_dpi({96, 96});
}

TEST(GraphicsHandler, ForwardsEveryCallAndOwnsItsSurface)
{
  auto inner = std::make_unique<RecordingGraphics>(gx::Rect{0, 0, 50, 40});
  // The handler takes over the surface, so this pointer is valid just while h lives; the checks
  // therefore stand inside the block.
  RecordingGraphics* seen = inner.get();
  {
    gx::gui::GraphicsHandler h(std::move(inner));
    h.translate({1, 2});
    h.translate({3, 4});
    const gx::Rect b = h.bounds();
    EXPECT_EQ(b.x, -4);
    EXPECT_EQ(b.y, -6);
    h.set_pen(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Dash));
    h.draw_line(1, 2, 3, 4);
    h.draw_polygon({{0, 0}, {1, 1}, {2, 0}}, true);
    h.bezier_to({0, 0}, {1, 1}, {2, 2});
    EXPECT_EQ(seen->drawing(),
              (Lines{"translate(1, 2)", "translate(3, 4)", "set_pen(FF0000, 0.5, [3, 2])",
                     "draw_line(1, 2, 3, 4)", "draw_polygon([(0, 0), (1, 1), (2, 0)], 1)",
                     "bezier_to((0, 0), (1, 1), (2, 2))"}));
  }
  gx::gui::GraphicsHandler empty(nullptr);  // may only be destroyed
}

}  // namespace
