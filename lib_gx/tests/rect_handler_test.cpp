/*
 * Checks the geometry behind dragging a rectangle with the pointer: which zone a point or
 * direction falls into, and what a drag from that zone does. Sides are bit sums, with 1 left, 2
 * top, 4 right and 8 bottom; corners add two of them, 15 is the inside and 0 is no zone.
 * RectResizer and RectRotator find the zone or angle from the starting point and keep the outcome
 * in their own fields, which draw_overlay then shows. Coordinates run downwards, so a positive
 * angle turns clockwise on screen.
 */
#include <gx/gui/recording_graphics.h>
#include <gx/gui/rect_handler.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gx::gui::RectHandler;
using gx::gui::RectResizer;
using gx::gui::RectRotator;
using Side = RectHandler::Side;

// The smallest direction in radians that the handler's conversion turns into at
// least deg degrees, so boundaries are tested exactly.
double direction(double deg)
{
  // The division may land a rounding step to either side of the boundary. The first loop climbs
  // until the converted value reaches deg, the second goes back down while the next lower double
  // still does.
  double r = deg / gx::DegPerRad;
  while (r * gx::DegPerRad < deg) r = std::nextafter(r, INFINITY);
  while (std::nextafter(r, -INFINITY) * gx::DegPerRad >= deg) r = std::nextafter(r, -INFINITY);
  return r;
}

TEST(RectHandler, Zones)
{
  // Zones reach 1 to both sides of an edge, so the left strip runs from x = 9 to 11 and the
  // top-right square is centred on (40, 20). Sums that name no edge, corner or inside, such as 5
  // (left and right) or 14, have an empty zone.
  const RectHandler h({10, 20, 30, 40}, 1, true);
  struct Case {
    Side side;
    gx::Rect zone;
  };
  const Case cases[] = {
      {Side(1), {9, 20, 2, 40}},  {Side(2), {10, 19, 30, 2}}, {Side(4), {39, 20, 2, 40}},
      {Side(8), {10, 59, 30, 2}}, {Side(3), {9, 19, 2, 2}},   {Side(6), {39, 19, 2, 2}},
      {Side(9), {9, 59, 2, 2}},   {Side(12), {39, 59, 2, 2}}, {Side(15), {10, 20, 30, 40}},
      {Side(0), gx::Rect::EMPTY}, {Side(5), gx::Rect::EMPTY}, {Side(14), gx::Rect::EMPTY},
  };
  for (const auto& c : cases) EXPECT_EQ(h.get_zone(h.rect, c.side), c.zone) << int(c.side);
  // A handler that is not movable has no inside zone.
  EXPECT_EQ(RectHandler({10, 20, 30, 40}, 1, false).get_zone({10, 20, 30, 40}, Side(15)),
            gx::Rect::EMPTY);
}

// The first zone in the order inside, corners (3, 9, 6, 12), sides (1, 4, 2, 8)
// wins.
TEST(RectHandler, HitOrder)
{
  struct Case {
    const char* what;
    gx::Rect rect;
    bool movable;
    gx::Point2 p;
    int side;
  };
  // Zone borders count as hits: (-1, 11) is the outermost point of the bottom-left square. With
  // zero width the left and right strips coincide and left wins, being tested first. With zero
  // height a point above the middle hits nothing, though the corners still answer.
  const Case cases[] = {
      {"inside a corner square, movable", {0, 0, 10, 10}, true, {0.5, 0.5}, 15},
      {"inside a corner square, fixed", {0, 0, 10, 10}, false, {0.5, 0.5}, 3},
      {"outer half of a corner", {0, 0, 10, 10}, true, {-0.5, -0.5}, 3},
      {"bottom-left corner", {0, 0, 10, 10}, false, {-1, 11}, 9},
      {"top-right corner", {0, 0, 10, 10}, false, {11, -1}, 6},
      {"bottom-right corner", {0, 0, 10, 10}, false, {10, 10}, 12},
      {"left strip", {0, 0, 10, 10}, false, {-1, 5}, 1},
      {"right strip", {0, 0, 10, 10}, false, {10.5, 5}, 4},
      {"top strip", {0, 0, 10, 10}, false, {5, -1}, 2},
      {"bottom strip", {0, 0, 10, 10}, false, {5, 10.9}, 8},
      {"inner half of a strip, movable", {0, 0, 10, 10}, true, {5, 0.5}, 15},
      {"outside every zone", {0, 0, 10, 10}, true, {5, 12}, 0},
      {"zero height: above the middle", {0, 0, 10, 0}, false, {5, -0.5}, 0},
      {"zero height: its corner", {0, 0, 10, 0}, false, {0, -0.5}, 3},
      {"zero width keeps its sides", {0, 0, 0, 10}, false, {0.5, 5}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(int(RectHandler(c.rect, 1, c.movable).get_side(c.p)), c.side) << c.what;
  }
}

TEST(RectHandler, DirectionToSide)
{
  const RectHandler h({0, 0, 1, 1}, 1, false);
  struct Case {
    double deg;
    int side;
  };
  // 0 degrees points up and angles grow clockwise. Sides span 60 degrees and corners 30, and a
  // boundary belongs to the sector that starts there: 29.9 is still top, 30 is already top-right.
  // Whole turns drop out, so 450 counts as 90 and -90 as 270.
  const Case cases[] = {
      {0, 2},   {29.9, 2}, {30, 6},  {59, 6},  {60, 4},  {90, 4},  {120, 12},
      {150, 8}, {180, 8},  {210, 9}, {240, 1}, {270, 1}, {-90, 1}, {300, 3},
      {329, 3}, {330, 2},  {360, 2}, {720, 2}, {-45, 3}, {450, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(int(h.get_side(direction(c.deg))), c.side) << c.deg;
  EXPECT_EQ(int(h.get_side(gx::Pi / 2)), 4);
  EXPECT_EQ(int(h.get_side(gx::Pi)), 8);
  EXPECT_EQ(int(h.get_side(-gx::Pi / 2)), 1);
  // Directions that stepping by whole turns would never bring into range still
  // end.
  for (double d : {double(NAN), double(INFINITY), -double(INFINITY), 1e300, -1e300})
    EXPECT_NE(int(h.get_side(d)), 0) << d;
}

TEST(RectHandler, Resize)
{
  struct Case {
    const char* what;
    gx::Rect rect;
    int side;
    gx::Point2 delta;
    double step;
    gx::Rect expected;
  };
  // The dragged edge and the new size are snapped to multiples of the step. For the left side 10.3
  // + 0.2 = 10.5 goes to 11 and the width 20 - 0.2 = 19.8 to 20. Sizes do not fall below one step:
  // 5 - 10 gives 1. A move of 0.0005 leaves the rectangle as it is, even off the grid. With step 0
  // the plain sums remain: 0.3 + 1.2 = 1.5 and 5.3 - 1.2 = 4.1.
  const Case cases[] = {
      {"tiny move keeps an off-grid rect",
       {0.3, 0.3, 5.3, 5.3},
       4,
       {0.0005, -0.0005},
       1,
       {0.3, 0.3, 5.3, 5.3}},
      {"NaN move counts as none", {0.3, 0.3, 5.3, 5.3}, 15, {NAN, NAN}, 1, {0.3, 0.3, 5.3, 5.3}},
      {"right side", {10, 10, 20, 5}, 4, {3.4, 0}, 1, {10, 10, 23, 5}},
      {"left side snaps both edges", {10.3, 0, 20, 5}, 1, {0.2, 0}, 1, {11, 0, 20, 5}},
      {"right side never below the step", {0, 0, 5, 5}, 4, {-10, 0}, 1, {0, 0, 1, 5}},
      {"top side", {0, 10, 5, 10}, 2, {0, 2.2}, 1, {0, 12, 5, 8}},
      {"bottom side", {0, 10, 5, 10}, 8, {7, 2.2}, 1, {0, 10, 5, 12}},
      {"left-top corner", {0, 0, 10, 10}, 3, {2, 3}, 1, {2, 3, 8, 7}},
      {"right-top corner", {0, 0, 10, 10}, 6, {2, 3}, 1, {0, 3, 12, 7}},
      {"left-bottom corner", {0, 0, 10, 10}, 9, {2, 3}, 1, {2, 0, 8, 13}},
      {"right-bottom corner", {0, 0, 10, 10}, 12, {2, 3}, 1, {0, 0, 12, 13}},
      {"inside moves", {0.4, 0.4, 10, 10}, 15, {2, 3}, 1, {2, 3, 10, 10}},
      {"halves away from zero", {0, 0, 10, 10}, 15, {-2.5, 2.5}, 5, {-5, 5, 10, 10}},
      {"no zone: only the minimum size", {0, 0, 0.5, 10}, 5, {2, 3}, 1, {0, 0, 1, 10}},
      // A step of 0 or one that is not finite snaps nothing, rather than giving NaN.
      {"step 0: left side follows the pointer", {0.3, 0, 5.3, 5}, 1, {1.2, 0}, 0, {1.5, 0, 4.1, 5}},
      {"step 0: inside moves freely", {0.3, 0.3, 5, 5}, 15, {2, 3}, 0, {2.3, 3.3, 5, 5}},
      {"step 0: width not below 0", {0, 0, 5, 5}, 4, {-10, 0}, 0, {0, 0, 0, 5}},
      {"NaN step", {0.3, 0.3, 5, 5}, 12, {2, 3}, NAN, {0.3, 0.3, 7, 8}},
      {"infinite step", {0.3, 0.3, 5, 5}, 3, {2, 3}, INFINITY, {2.3, 3.3, 3, 2}},
  };
  for (const auto& c : cases) {
    RectResizer r(c.rect, 1, true);
    EXPECT_EQ(r.resize(Side(c.side), c.delta, c.step), c.expected) << c.what;
  }
}

TEST(RectHandler, DragResize)
{
  RectResizer r({0, 0, 10, 10}, 1, false);
  // The drag starts on the right edge, so just the 3.4 across counts: 13.4 snaps to 13 and the
  // move down is ignored.
  EXPECT_TRUE(r.drag_resize({10, 5}, {13.4, 7}, 1));
  EXPECT_EQ(r.resized, (gx::Rect{0, 0, 13, 10}));
  EXPECT_TRUE(r.drag_resize({10, 5}, {12, 7}, 1)) << "every call starts again from rect";
  EXPECT_EQ(r.resized, (gx::Rect{0, 0, 12, 10}));
  EXPECT_FALSE(r.drag_resize({5, 5}, {20, 20}, 1)) << "inside, not movable: no zone";
  // A drag that starts in no zone leaves the earlier result in place.
  EXPECT_EQ(r.resized, (gx::Rect{0, 0, 12, 10}));

  gx::gui::RecordingGraphics g;
  r.draw_overlay(g);
  // The overlay follows resized and not rect: the frame is 12 wide, with squares on its four
  // corners and one on its centre (6, 5).
  EXPECT_EQ(g.drawing(), (std::vector<std::string>{
                             "draw_rect(0, 0, 12, 10)",
                             "draw_rect(-1, -1, 2, 2)",
                             "draw_rect(-1, 9, 2, 2)",
                             "draw_rect(11, -1, 2, 2)",
                             "draw_rect(11, 9, 2, 2)",
                             "draw_rect(5, 4, 2, 2)",
                         }));
}

TEST(RectHandler, Rotate)
{
  RectRotator r({0, 0, 10, 20}, 1);
  // The frame is pushed out by 2 on all sides, twice the handle size of 1, and the zones follow
  // it: its left strip covers x from -3 to -1, so x = 0 misses.
  EXPECT_EQ(r.outer, (gx::Rect{-2, -2, 14, 24}));
  EXPECT_EQ(r.angle, 0);
  EXPECT_EQ(r.handle, (gx::Point2{5, 10}));
  EXPECT_FALSE(r.movable);
  EXPECT_EQ(int(r.get_side({-2, 10})), 1) << "zones lie on the outer frame";
  EXPECT_EQ(int(r.get_side({0, 10})), 0);

  struct Case {
    gx::Point2 from, to;
    double angle;
  };
  // The angle is the plain difference of two directions and is not brought back into one half turn
  // either way: -3 pi / 2 in the first case is the same turn as pi / 2. Reusing one rotator shows
  // that a drag does not add to the one before, since the third case returns to 0.
  const Case cases[] = {
      {{5, 0}, {15, 10}, -3 * gx::Pi / 2},  // above to the right of the centre: a quarter turn
      {{15, 10}, {5, 20}, gx::Pi / 2},
      {{5, 0}, {5, 0}, 0},
      {{5, 20}, {-5, 10}, gx::Pi / 2},
  };
  for (const auto& c : cases) {
    r.drag_rotate(c.from, c.to);
    EXPECT_NEAR(r.angle, c.angle, 1e-12) << c.from << " → " << c.to;
    EXPECT_EQ(r.handle, c.to);
  }

  // Keeps the outline handed to draw_polygon.
  struct Outline : gx::gui::RecordingGraphics {
    void draw_polygon(const gx::Points2& points, bool smooth) override
    {
      corners = points;
      // Passing the call on keeps it in the recorded list, which is checked further down.
      RecordingGraphics::draw_polygon(points, smooth);
    }
    gx::Points2 corners;
  };
  // The last case in the loop left the handle elsewhere, so the quarter turn is made again before
  // drawing.
  r.drag_rotate({5, 0}, {15, 10});
  Outline g;
  r.draw_overlay(g);
  // A quarter turn clockwise about the centre (5, 10): the top-left corner goes top-right.
  const gx::Points2 turned{{15, 5}, {15, 15}, {-5, 15}, {-5, 5}};
  ASSERT_EQ(g.corners.size(), turned.size());
  for (std::size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(g.corners[i].x, turned[i].x, 1e-9) << i;
    EXPECT_NEAR(g.corners[i].y, turned[i].y, 1e-9) << i;
  }
  const auto calls = g.drawing();
  ASSERT_EQ(calls.size(), 3u);
  // The last argument recorded is the smooth flag.
  EXPECT_EQ(calls[0].substr(calls[0].size() - 4), ", 0)") << "drawn straight: " << calls[0];
  // The line runs from the centre to the handle, where the pointer let go.
  EXPECT_EQ(calls[1], "draw_line(5, 10, 15, 10)");
  EXPECT_EQ(calls[2], "draw_rect(4, 9, 2, 2)");

  r.reset({1, 1, 2, 2});
  EXPECT_EQ(r.angle, 0);
  EXPECT_EQ(r.size, 1);
  // A reset puts the new frame 2 outside the new rectangle and keeps the handle size.
  EXPECT_EQ(r.outer, (gx::Rect{-1, -1, 6, 6}));
}

}  // namespace
