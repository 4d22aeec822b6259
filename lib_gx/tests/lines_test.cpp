/*
 * Checks plane geometry: where segments, lines and rays meet a coordinate, each other or a
 * rectangle, and what a list of points answers as a polyline or polygon. The expected values also
 * fix the edge cases callers depend on, such as which end points count, how near is near enough,
 * in what order crossings come back and what stands for no result. Each test builds its own
 * figures, so they share no state.
 */
#include <gx/core/lines.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using gx::Line2;
using gx::NaN;
using gx::Point2;
using gx::Points2;
using gx::Ray2;
using gx::Rect;

// What Ray2 returns in place of a coordinate it never reaches, where Line2 returns NaN.
constexpr double Largest = std::numeric_limits<double>::max();

TEST(Line2, Crossings)
{
  const Line2 diagonal(Point2(0, 0), Point2(10, 10));
  // The ends do not count: only an x strictly between 0 and 10 has a crossing.
  EXPECT_TRUE(std::isnan(diagonal.cross_x(0)));
  EXPECT_TRUE(std::isnan(diagonal.cross_x(10)));
  EXPECT_TRUE(std::isnan(diagonal.cross_x(NaN)));
  EXPECT_DOUBLE_EQ(diagonal.cross_x(5), 5);
  EXPECT_DOUBLE_EQ(Line2(Point2(10, 0), Point2(0, 20)).cross_x(5), 10);
  EXPECT_DOUBLE_EQ(diagonal.cross_y(2.5), 2.5);
  const Line2 vertical(Point2(3, 0), Point2(3, 10));
  // A vertical segment has no single y, so even its own x of 3 gives NaN.
  for (double x : {2.9, 3.0, 3.1}) EXPECT_TRUE(std::isnan(vertical.cross_x(x)));

  // Points 0.0005 apart in x count as vertical and give the first point's y; the true slope of
  // 8000 would lead to 16001.
  EXPECT_TRUE(Line2::cross_x(Point2(1, 1), Point2(1.0005, 5), 3) == Point2(3, 1));
  // The static form takes the whole line through both points: with slope 2, x = 3 lies beyond the
  // second point and still gives 6.
  EXPECT_TRUE(Line2::cross_x(Point2(0, 0), Point2(2, 4), 3) == Point2(3, 6));
  EXPECT_TRUE(Line2::cross_y(Point2(0, 0), Point2(2, 4), 1) == Point2(0.5, 1));

  Point2 at;
  EXPECT_TRUE(diagonal.is_crossed(Line2(Point2(0, 10), Point2(10, 0)), &at));
  EXPECT_TRUE(at == Point2(5, 5)) << at;
  // The other segment only touches the line: not crossed.
  const Line2 floor(Point2(0, 0), Point2(10, 0));
  EXPECT_FALSE(floor.is_crossed(Line2(Point2(5, 0), Point2(5, 5))));
  // This segment's own end does count, as long as the other one passes from one side to the other.
  EXPECT_TRUE(floor.is_crossed(Line2(Point2(10, -1), Point2(10, 1)), &at));
  EXPECT_TRUE(at == Point2(10, 0));
  // Crossing the line beyond this segment's end.
  EXPECT_FALSE(diagonal.is_crossed(Line2(Point2(20, 10), Point2(10, 20))));
  EXPECT_TRUE(diagonal.get_bounds() == Rect(0, 0, 10, 10));
}

TEST(Line2, Cut)
{
  // A Rect is given as x, y, width and height.
  const Rect r(0, 0, 10, 10);
  const Line2 inside(Point2(1, 1), Point2(5, 6));
  const Line2 kept = inside.cut(r);
  EXPECT_TRUE(kept.a == inside.a && kept.b == inside.b);
  // A segment that misses the rectangle comes back with NaN coordinates, so test for that before
  // using the result.
  const Line2 outside = Line2(Point2(20, 20), Point2(30, 25)).cut(r);
  EXPECT_TRUE(std::isnan(outside.a.x) && std::isnan(outside.b.y));
  const Line2 out = Line2(Point2(5, 5), Point2(15, 5)).cut(r);
  EXPECT_TRUE(out.a == Point2(5, 5) && out.b == Point2(10, 5)) << out;
  const Line2 through = Line2(Point2(-5, 5), Point2(15, 5)).cut(r);
  // Both ends are moved to the border, and the direction from a to b is kept.
  EXPECT_TRUE(through.a == Point2(0, 5) && through.b == Point2(10, 5)) << through;
}

TEST(Ray2, Crossings)
{
  EXPECT_EQ(Ray2(Point2(0, 0), 0).cross_y(5), Largest);
  // The second argument is the slope, and one this steep counts as vertical; plain arithmetic
  // would give 1e16.
  EXPECT_EQ(Ray2(Point2(0, 0), 2e15).cross_x(5), Largest);
  // From (1, 1) with slope 2: y = 1 + 2 * (2 - 1) = 3, and the reverse below is x = 1 + (3 - 1) /
  // 2 = 2.
  EXPECT_DOUBLE_EQ(Ray2(Point2(1, 1), 2).cross_x(2), 3);
  EXPECT_DOUBLE_EQ(Ray2(Point2(1, 1), 2).cross_y(3), 2);
  EXPECT_EQ(Ray2::NOCROSS.x, Largest);

  Point2 p1(-1, -1), p2(-1, -1);
  EXPECT_TRUE(Ray2(Point2(0, 5), 0).cross_rect(Rect(0, 0, 10, 10), p1, p2));
  EXPECT_TRUE(p1 == Point2(0, 5) && p2 == Point2(10, 5));
  // Through a corner: the corner comes twice.
  EXPECT_TRUE(Ray2(Point2(0, 0), -1).cross_rect(Rect(0, -10, 10, 10), p1, p2));
  // Two sides meet the line at (0, 0) and the other two at (10, -10). The results must be the two
  // different corners, not one of them twice.
  EXPECT_TRUE(p1 == Point2(0, 0) && p2 == Point2(10, -10)) << p1 << p2;
  EXPECT_TRUE(Ray2(Point2(0, 0), 1).cross_rect(Rect(0, 0, 10, 20), p1, p2));
  EXPECT_TRUE(p1 == Point2(0, 0) && p2 == Point2(10, 10)) << p1 << p2;
  Point2 keep1(7, 7), keep2(8, 8);
  // On a miss the output points keep their old values, so only the return value tells.
  EXPECT_FALSE(Ray2(Point2(0, 50), 0).cross_rect(Rect(0, 0, 10, 10), keep1, keep2));
  EXPECT_TRUE(keep1 == Point2(7, 7) && keep2 == Point2(8, 8));
}

TEST(Points2, Polygon)
{
  const Points2 square(Rect(0, 0, 10, 10));
  ASSERT_EQ(square.size(), 4u);
  EXPECT_TRUE(square[2] == Point2(10, 10));
  EXPECT_TRUE(square.is_on_polygon(Point2(5, 5)));
  EXPECT_FALSE(square.is_on_polygon(Point2(15, 5)));
  EXPECT_FALSE(square.is_on_polygon(Point2(-1, 5)));
  EXPECT_FALSE(Points2().is_on_polygon(Point2(0, 0)));
  // For a rectangle the answer is a grade: 2 wholly inside, 1 partly, 0 outside. The second one
  // reaches from 8 to 13 and so crosses the border at 10.
  EXPECT_EQ(square.is_on_polygon(Rect(2, 2, 2, 2)), 2);
  EXPECT_EQ(square.is_on_polygon(Rect(8, 8, 5, 5)), 1);
  EXPECT_EQ(square.is_on_polygon(Rect(20, 20, 1, 1)), 0);

  EXPECT_TRUE(square.is_cw());
  Points2 reversed = square;
  reversed.reverse();
  EXPECT_FALSE(reversed.is_cw());
  EXPECT_FALSE(Points2().is_cw());
  EXPECT_FALSE(Points2{Point2(1, 1)}.is_cw());

  const Points2 cross = square.get_polygon_crosspoints(Point2(-5, 5), Point2(15, 5));
  ASSERT_EQ(cross.size(), 2u);
  EXPECT_TRUE(cross[0] == Point2(0, 5)) << cross[0];
  EXPECT_TRUE(cross[1] == Point2(10, 5)) << cross[1];
  // Crossings are ordered along the given segment, not by polygon side, so swapping its ends swaps
  // them.
  const Points2 reverse_cross = square.get_polygon_crosspoints(Point2(15, 5), Point2(-5, 5));
  ASSERT_EQ(reverse_cross.size(), 2u);
  EXPECT_TRUE(reverse_cross[0] == Point2(10, 5));
  EXPECT_TRUE(Points2{Point2(0, 0)}.get_polygon_crosspoints(Point2(-5, 5), Point2(15, 5)).empty());
}

TEST(Points2, FindAndContain)
{
  const Points2 line{Point2(0, 0), Point2(10, 0), Point2(10, 10)};
  EXPECT_EQ(line.find_vertex(Point2(0.0005, 0), 0.001), 0);
  EXPECT_EQ(line.find_vertex(Point2(10, 10.002), 0.001), -1);
  // NaN never equals itself in plain C++, yet a vertex with a NaN coordinate is found here.
  EXPECT_EQ(Points2{Point2(NaN, 1)}.find_vertex(Point2(NaN, 1), 0.001), 0);
  // The limit is a squared distance: the point is 0.5 away and 0.5 * 0.5 = 0.25 just passes, while
  // 0.2 below does not.
  EXPECT_EQ(line.find_segment(Point2(5, 0.5), 0.25, false), 0);
  EXPECT_EQ(line.find_segment(Point2(5, 0.5), 0.2, false), -1);
  EXPECT_EQ(line.find_segment(Point2(10.4, 5), 0.25, false), 1);
  EXPECT_EQ(line.find_segment(Point2(5, 5.2), 0.25, false), -1);
  // The side from (10, 10) back to (0, 0) exists only when closed, and its index follows the last
  // ordinary segment.
  EXPECT_EQ(line.find_segment(Point2(5, 5.2), 0.25, true), 2);  // the closing segment
  EXPECT_EQ(Points2{Point2(0, 0)}.find_segment(Point2(0, 0), 1, true), -1);
  // A vertex matches within 0.001 or so: 0.0009 away is found, 0.002 is not.
  EXPECT_TRUE(line.contains(Point2(10.0009, 0)));
  EXPECT_FALSE(line.contains(Point2(10.002, 0)));
}

TEST(Points2, Transforms)
{
  EXPECT_TRUE(Points2().get_bounds() == Rect(0, 0, 0, 0));
  Points2 pts{Point2(1, 1), Point2(3, 2), Point2(2, 5)};
  EXPECT_TRUE(pts.get_bounds() == Rect(1, 1, 2, 4));

  Points2 same_place = pts;
  same_place.resize_to(Rect(1, 1, 2, 4));
  EXPECT_EQ(same_place, pts);

  Points2 scaled = pts;
  scaled.resize_to(Rect(0, 0, 4, 8));
  // Bounds of 2 by 4 become 4 by 8, a scale of 2 each way: (3, 2) goes to ((3 - 1) * 2, (2 - 1) *
  // 2).
  EXPECT_TRUE(scaled[1] == Point2(4, 2)) << scaled[1];
  EXPECT_TRUE(scaled.get_bounds() == Rect(0, 0, 4, 8));

  // A flat polyline has no scale across: its points go to the target's start on that axis.
  Points2 flat{Point2(0, 3), Point2(10, 3)};
  flat.resize_to(Rect(0, 0, 20, 5));
  EXPECT_TRUE(flat[1] == Point2(20, 0)) << flat[1];

  Points2 moved = pts;
  moved.move(Point2(1, -1));
  EXPECT_TRUE(moved[0] == Point2(2, 0));

  Points2 turned{Point2(0, 0), Point2(2, 0)};
  turned.rotate(M_PI / 2);  // about the centre (1, 0)
  // A positive angle turns +x towards +y, so the offset (-1, 0) from the centre becomes (0, -1).
  EXPECT_TRUE(turned[0] == Point2(1, -1)) << turned[0];
  EXPECT_TRUE(turned[1] == Point2(1, 1)) << turned[1];
}

}  // namespace
