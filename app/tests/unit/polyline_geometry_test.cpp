#include <stdexcept>

#include <gtest/gtest.h>

#include <gx/shape2/shape.h>

#include "editor/shape/polyline_geometry.h"

namespace {

using editor::shape::glued_click;
using editor::shape::polyline_of;
using editor::shape::polyline::dragged_vertex;
using editor::shape::polyline::insert_vertex;
using editor::shape::text::turned_angle;

const gx::Brush NoFill{gx::Color(0, 0, 0), 1};

TEST(PolylineGeometryTest, ClickedPointsMakeOpenOrClosedLinesOrNothing)
{
  const gx::Point2 a{0, 0}, b{10, 0}, c{10, 10};
  struct Case {
    gx::Points2 clicks;
    gx::Points2 points;  // empty: nothing is made
    bool closed;
  };
  const Case cases[] = {
      {{a, b, c, a}, {a, b, c}, true},
      {{a, b, c, {0.0005, -0.0005}}, {a, b, c}, true},  // back within 0.001 mm of the first
      {{a, b}, {a, b}, false},
      {{a, b, a}, {a, b}, false},  // two points make no polygon, as Polyline::set_points has it
      {{a, a}, {}, false},
      {{a}, {}, false},
      {{}, {}, false},
  };
  for (const Case& k : cases) {
    const auto made = polyline_of(k.clicks, gx::Pen(), NoFill);
    if (k.points.empty()) {
      EXPECT_EQ(made, nullptr) << k.clicks.size();
      continue;
    }
    ASSERT_NE(made, nullptr) << k.clicks.size();
    EXPECT_EQ(made->points(), k.points);
    EXPECT_EQ(made->closed, k.closed) << k.clicks.size();
    EXPECT_FALSE(made->curved);
    EXPECT_EQ(made->brush, NoFill);
  }
}

TEST(PolylineGeometryTest, ClickGluesToTheFirstPointThenToWholeMillimetres)
{
  const gx::Points2 clicked{{5.4, 5.6}, {20, 20}};
  struct Case {
    gx::Point2 click;
    gx::Point2 glued;
  };
  const Case cases[] = {
      {{10.2, 7.5}, {10.0, 7.5}},   // x within 0.25 of a whole millimetre
      {{10.3, 7.5}, {10.3, 7.5}},   // outside the tolerance
      {{5.5, 5.5}, {5.4, 5.6}},     // onto the first clicked point, off the grid
      {{5.1, 5.5}, {5.0, 5.5}},     // out of the point's reach: only the grid
      {{19.9, 20.1}, {20, 20}},     // the second point is also a candidate
      {{-3.1, -0.2}, {-3.0, 0.0}},  // below zero, halves away from zero
  };
  for (const Case& c : cases) {
    const gx::Point2 q = glued_click(c.click, clicked, 0.25);
    EXPECT_NEAR(q.x, c.glued.x, 1e-12) << c.click.x << "," << c.click.y;
    EXPECT_NEAR(q.y, c.glued.y, 1e-12) << c.click.x << "," << c.click.y;
  }
}

TEST(PolylineGeometryTest, NewVertexGoesOnTheFirstNearSegment)
{
  const gx::Points2 square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    gx::Point2 point;
    bool closed;
    int index;
  };
  const Case cases[] = {
      {{5, 0.1}, false, 1}, {{10, 5}, false, 2}, {{0, 5}, true, 4},
      {{0, 5}, false, -1},  {{5, 5}, true, -1},
  };
  for (const Case& c : cases) {
    gx::Points2 points = square;
    EXPECT_EQ(insert_vertex(points, c.point, 0.5, c.closed), c.index) << c.point.x;
    if (c.index < 0) {
      EXPECT_EQ(points, square);
    } else {
      ASSERT_EQ(points.size(), 5u);
      EXPECT_EQ(points[c.index], c.point) << "the point itself, not snapped";
    }
  }
}

TEST(PolylineGeometryTest, DraggedVertexSnapsThenGluesToAnEarlierVertex)
{
  const gx::Points2 points{{0.3, 0.2}, {10.2, 0.3}, {20, 0}};
  struct Case {
    std::size_t index;
    gx::Point2 offset;
    gx::Point2 target;
  };
  const Case cases[] = {
      {1, {0, 0}, {10.2, 0.3}},         // released in place: back onto its own start
      {1, {0.3, -0.2}, {10.2, 0.3}},    // dragged back within twice the tolerance
      {1, {3.9, 4.1}, {14.0, 4.5}},     // x glued to the 0.5 grid, y too
      {1, {-9.85, -0.15}, {0.3, 0.2}},  // snapped to (0.5, 0), then onto the earlier vertex
      {2, {0.05, 0.1}, {20, 0}},
  };
  for (const Case& c : cases) {
    const gx::Point2 q = dragged_vertex(points, c.index, c.offset, 0.25, 0.5);
    EXPECT_NEAR(q.x, c.target.x, 1e-12) << c.index << " " << c.offset.x;
    EXPECT_NEAR(q.y, c.target.y, 1e-12) << c.index << " " << c.offset.x;
  }
  EXPECT_THROW(dragged_vertex(points, 3, {0, 0}, 0.25, 0.5), std::out_of_range);
}

TEST(PolylineGeometryTest, TextTurnTruncatesTowardZero)
{
  constexpr double Degree = 3.14159265358979323846 / 180;
  struct Case {
    int from;
    double turn;  // degrees
    int to;
  };
  const Case cases[] = {
      {10, 45.9, 55}, {10, -45.9, -35}, {0, 359.99, 359}, {0, -0.5, 0}, {350, 20, 370}};
  for (const Case& c : cases) EXPECT_EQ(turned_angle(c.from, c.turn * Degree), c.to) << c.turn;
  EXPECT_EQ(turned_angle(10, std::numeric_limits<double>::quiet_NaN()), 10);
  EXPECT_EQ(turned_angle(10, 1e300), 10);
}

}  // namespace
