#include <gx/core/geometry.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using gx::Align1;
using gx::Align2;
using gx::NaN;
using gx::Point2;
using gx::Range;
using gx::Rect;

void expect_rect(const Rect& got, const Rect& want)
{
  EXPECT_TRUE(got == want) << got << " vs " << want;
}

TEST(Same, ToleranceAndNaN)
{
  struct Case {
    double a, b;
    bool same;
  };
  const Case cases[] = {{0, 0.0009, true},
                        {0, 0.001, false},
                        {0, -0.0009, true},
                        {NaN, NaN, true},
                        {NaN, 0, false},
                        {0, NaN, false},
                        {INFINITY, INFINITY, true},
                        {INFINITY, -INFINITY, false}};
  for (const auto& c : cases) EXPECT_EQ(gx::same(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST(Same, AtAToleranceStrictlyWithinIt)
{
  struct Case {
    double a, b, tolerance;
    bool same;
  };
  const Case cases[] = {{0, 0.49, 0.5, true},      {0, 0.5, 0.5, false},
                        {1, 0.51, 0.5, true},      {2, 2, 0, false},
                        {NaN, NaN, 0.5, true},     {NaN, NaN, NaN, true},
                        {1, 1, NaN, false},        {NaN, 0, 0.5, false},
                        {0, NaN, INFINITY, false}, {INFINITY, INFINITY, 0.5, false},
                        {1e300, 1, INFINITY, true}};
  for (const auto& c : cases)
    EXPECT_EQ(gx::same(c.a, c.b, c.tolerance), c.same)
        << c.a << " vs " << c.b << " within " << c.tolerance;
}

TEST(Constants, AreConstantInitialised)
{
  static_assert(Point2::ZERO.x == 0 && Point2::ZERO.y == 0);
  static_assert(gx::Point3::ZERO.z == 0);
  EXPECT_TRUE(std::isnan(Point2::EMPTY.x) && std::isnan(Point2::EMPTY.y));
  EXPECT_TRUE(std::isnan(gx::Point3::EMPTY.z));
  EXPECT_TRUE(std::isnan(Rect::EMPTY.h));
  EXPECT_TRUE(std::isnan(Range::EMPTY.min) && std::isnan(Range::EMPTY.max));
}

TEST(Range, ValidContainsIntersects)
{
  EXPECT_FALSE(Range(1, NaN).valid());
  EXPECT_FALSE(Range(2, 1).valid());
  EXPECT_FALSE(Range::EMPTY.valid());
  EXPECT_TRUE(Range(1, 1).valid());
  EXPECT_TRUE(Range(1, 1).contains(1));

  const Range r(0, 1);
  EXPECT_TRUE(r.contains(0));
  EXPECT_TRUE(r.contains(1));
  EXPECT_TRUE(r.contains(NaN));
  EXPECT_FALSE(r.contains(1.0001));
  EXPECT_FALSE(Range(2, 1).contains(1.5));
  EXPECT_FALSE(Range::EMPTY.contains(NaN));

  EXPECT_FALSE(Range(0, 1).intersects(Range(1, 2)));
  EXPECT_FALSE((Range(0, 1) & Range(1, 2)).valid());
  EXPECT_TRUE((Range(0, 2) & Range(1, 3)) == Range(1, 2));
}

TEST(Range, ExpandEqualClamp)
{
  Range r = Range::EMPTY;
  r.expand(5.0);
  EXPECT_EQ(r.min, 5);
  EXPECT_EQ(r.max, 5);
  r.expand(NaN);
  EXPECT_TRUE(r == Range(5, 5));
  r.expand(3.0);
  r.expand(7.0);
  EXPECT_TRUE(r == Range(3, 7));

  Range u = Range::EMPTY;
  u.expand(Range(1, 2));
  EXPECT_TRUE(u == Range(1, 2));
  u.expand(Range::EMPTY);
  u.expand(Range(0, 1.5));
  EXPECT_TRUE(u == Range(0, 2));

  EXPECT_TRUE(Range(0, 1.0005).equal(Range(0, 1)));
  EXPECT_FALSE(Range(0, 1.002).equal(Range(0, 1)));
  EXPECT_TRUE(Range(NaN, 1).equal(Range(NaN, 1)));

  EXPECT_EQ(Range(0, 1).clamp(-1), 0);
  EXPECT_EQ(Range(0, 1).clamp(2), 1);
  EXPECT_EQ(Range::EMPTY.clamp(42), 42);
}

TEST(Rect, ExpandAndIntersect)
{
  Rect r = Rect::EMPTY;
  r.expand(Point2(3, 4));
  expect_rect(r, Rect(3, 4, 0, 0));
  r.expand(Point2(1, 6));
  expect_rect(r, Rect(1, 4, 2, 2));
  r.expand(Rect::EMPTY);
  expect_rect(r, Rect(1, 4, 2, 2));

  expect_rect(Rect::op_and(Rect(0, 0, 1, 1), Rect(1, 0, 1, 1)), Rect(1, 0, 0, 1));
  expect_rect(Rect::op_and(Rect(0, 0, 1, 1), Rect(1.5, 0, 1, 1)), Rect::EMPTY);
  EXPECT_TRUE(std::isnan(Rect::get_distance(Rect(0, 0, 1, 1), Rect(1, 0, 1, 1))));
  EXPECT_DOUBLE_EQ(Rect::get_distance(Rect(0, 0, 1, 1), Rect(3, 4, 1, 1)), std::sqrt(13.0));
  // The same gap measured from either side.
  EXPECT_DOUBLE_EQ(Rect::get_distance(Rect(3, 4, 1, 1), Rect(0, 0, 1, 1)), std::sqrt(13.0));
  EXPECT_DOUBLE_EQ(Rect::get_distance(Rect(5, 0, 1, 1), Rect(0, 0, 2, 1)), 3);

  EXPECT_TRUE(Rect(0, 0, 1, 1).is_inside_of(Rect(1, 0, 1, 1), false));
  EXPECT_FALSE(Rect(0, 0, 1, 1).is_inside_of(Rect(1.1, 0, 1, 1), false));
  EXPECT_TRUE(Rect(1, 1, 1, 1).is_inside_of(Rect(0, 0, 3, 3), true));
  EXPECT_FALSE(Rect(0, 1, 1, 1).is_inside_of(Rect(0, 0, 3, 3), true));
  EXPECT_FALSE(Rect::EMPTY.is_inside_of(Rect(0, 0, 3, 3), false));

  EXPECT_TRUE(Rect(0, 0, 1, 1).contains(Point2(1, 1)));
  EXPECT_FALSE(Rect(0, 0, 1, 1).contains(Point2(NaN, 0.5)));
  expect_rect(Rect::from_points(Point2(3, 1), Point2(1, 4)), Rect(1, 1, 2, 3));
  Rect grown(1, 1, 2, 2);
  grown.inflate(Point2(1, 0.5));
  expect_rect(grown, Rect(0, 0.5, 4, 3));
  expect_rect(Rect(0, 0, 2, 1).get_rotated_bounds(M_PI / 2, Point2(0, 0)), Rect(-1, 0, 1, 2));
}

TEST(Point2, VectorOperations)
{
  Point2 p(0, 0);
  p.normalize();
  EXPECT_TRUE(p == Point2(0, 0));
  Point2 q(NaN, 2);
  q.normalize();
  EXPECT_TRUE(q == Point2(0, 0));
  Point2 v(3, 4);
  v.normalize();
  EXPECT_TRUE(v == Point2(0.6, 0.8));

  EXPECT_DOUBLE_EQ(Point2(0, -1).angle(), 0);
  EXPECT_DOUBLE_EQ(Point2(1, 0).angle(), M_PI / 2);
  EXPECT_DOUBLE_EQ(Point2(0, 1).angle(), M_PI);

  Point2 r(1, 0);
  r.rotate(M_PI / 2, Point2(1, 1));
  EXPECT_TRUE(r == Point2(2, 1)) << r;
  EXPECT_TRUE(Point2::lerp(Point2(0, 0), Point2(10, 20), 0.25) == Point2(2.5, 5));

  EXPECT_NEAR(Point2(1, 0).angle_between(Point2(0, 2)), M_PI / 2, 1e-12);
  // Parallel vectors whose cosine rounds past 1 still give 0, not NaN.
  EXPECT_EQ(Point2(0.1, 0.7).angle_between(Point2(0.1, 0.7) * 3), 0.0);

  EXPECT_FALSE(Point2(5, 0.5).is_on_segment(Point2(0, 0), Point2(10, 0), 0.2));
  EXPECT_TRUE(Point2(5, 0.5).is_on_segment(Point2(0, 0), Point2(10, 0), 0.25));
  EXPECT_FALSE(Point2(11, 0).is_on_segment(Point2(0, 0), Point2(10, 0), 1));
}

TEST(PointDeathTest, InvalidIndexAsserts)
{
  Point2 p(1, 2);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_DEATH(p[2], "Invalid index in vector2");
  gx::Point3 p3(1, 2, 3);
  EXPECT_EQ(p3[2], 3);
  EXPECT_DEATH(p3[3], "Invalid index in vector3");
}

TEST(Point3, Rotations)
{
  gx::Point3 p(0, 1, 0);
  p.rotate_x(M_PI / 2);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_NEAR(p.z, 1, 1e-12);
  p.rotate_y(M_PI / 2);  // x' = x cos + z sin
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.z, 0, 1e-12);
  p.rotate_z(M_PI / 2);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  gx::Point3 n(NaN, 0, 0);
  n.normalize();
  EXPECT_EQ(n.x, 0);
}

TEST(Matrix3, RowVectorConvention)
{
  using gx::Matrix3;
  // shift then scale: (1, 1) -> (3, 1) -> (6, 3)
  const Matrix3 m = Matrix3::shift(2, 0) * Matrix3::scale(2, 3);
  EXPECT_TRUE(m.multiply(Point2(1, 1)) == Point2(6, 3));
  Matrix3 r = Matrix3::rotation(M_PI / 2);
  EXPECT_TRUE(r.multiply(Point2(1, 0)) == Point2(0, 1));
  r *= Matrix3::shift(1, 1);
  EXPECT_TRUE(r.multiply(Point2(1, 0)) == Point2(1, 2));
  expect_rect(Matrix3::scale(-1, 1) * Rect(1, 1, 2, 2), Rect(-1, 1, -2, 2));
  Matrix3 i = m;
  i.set_identity();
  EXPECT_TRUE(i.multiply(Point2(4, 5)) == Point2(4, 5));
}

TEST(Align, RangesAndPositions)
{
  const Range r(10, 20);
  struct Case {
    int mode;
    double anchor;
    Range placed, around;
  };
  const Case cases[] = {{0, 10, {10, 14}, {5, 9}},
                        {1, 15, {13, 17}, {3, 7}},
                        {2, 20, {16, 20}, {1, 5}},
                        {3, 10, {10, 14}, {5, 9}}};
  for (const auto& c : cases) {
    const Align1 a(c.mode);
    EXPECT_EQ(a.to_range(r), c.anchor) << c.mode;
    EXPECT_TRUE(a.to_range(r, 4) == c.placed) << c.mode;
    EXPECT_TRUE(a.to_pos(5, 4) == c.around) << c.mode << " " << a.to_pos(5, 4);
  }
  const Align2 centre_end(1, 2);
  EXPECT_TRUE(centre_end.to_rect(Rect(0, 0, 10, 20)) == Point2(5, 20));
  expect_rect(centre_end.to_rect(Rect(0, 0, 10, 20), Point2(2, 4)), Rect(4, 16, 2, 4));
  expect_rect(centre_end.to_pos(Point2(5, 5), Point2(2, 4)), Rect(4, 1, 2, 4));
}

TEST(Align, TurnedTextAnchor)
{
  const Rect rect(0, 0, 10, 20);
  const Align2 start(0, 0);
  struct Case {
    double angle;
    Point2 anchor;
  };
  const Case cases[] = {
      {0, {0, 0}},     {44, {0, 0}},   {316, {0, 0}},      {360, {0, 0}},
      {-0.5, {0, 0}},  {45, {10, 0}},  {134, {10, 0}},     {135, {10, 20}},
      {224, {10, 20}}, {225, {0, 20}}, {315, {0, 20}},     {-90, {0, 20}},
      {270, {0, 20}},  {NaN, {0, 0}},  {INFINITY, {0, 0}}, {1e300, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(start.to_rect(rect, c.angle) == c.anchor)
        << c.angle << ": " << start.to_rect(rect, c.angle);

  // At a quarter turn the vertical alignment acts across, from the right.
  const Align2 end_start(2, 0);
  EXPECT_TRUE(end_start.to_rect(rect, 90) == Point2(10, 20));
  const Align2 start_end(0, 2);
  EXPECT_TRUE(start_end.to_rect(rect, 90) == Point2(0, 0));
  EXPECT_TRUE(start_end.to_rect(rect, 180) == Point2(10, 0));
}

}  // namespace
