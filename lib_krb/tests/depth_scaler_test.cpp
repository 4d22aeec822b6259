/*
 * Checks the mappings between data and millimetres, in both directions, for depths along a track
 * and for curve values. Depth cases build their scaler through one helper and run through a table;
 * a NaN logarithm base makes that scaler linear, while the value scaler is linear for base 0 or 1.
 * In logarithmic mode both return a plain distance once the exponent grows too large.
 */
#include <krb/detail/depth_scaler.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

krb::DepthScaler depth_scaler(double scale, gx::Range range, double top, double log_base)
{
  krb::DepthScaler s;
  s.set_scale(scale);
  s.set_range(range);
  s.set_top(top);
  s.set_log_base(log_base);
  return s;
}

TEST(DepthScaler, DefaultsAreScale200LinearFromZero)
{
  const krb::DepthScaler s;
  EXPECT_EQ(s.scale(), 200);
  EXPECT_EQ(s.range().min, 0);
  EXPECT_EQ(s.range().max, 0);
  EXPECT_EQ(s.top(), 0);
  EXPECT_TRUE(std::isnan(s.log_base()));
  EXPECT_FALSE(s.is_log());
}

TEST(DepthScaler, MapsDepthToMillimetresAndBack)
{
  struct Case {
    const char* what;
    krb::DepthScaler scaler;
    double depth, mm;
    bool round_trip;  // from_mm(mm) gives depth back
  };
  const double nan = gx::NaN;
  // At scale 200 one unit of depth takes 1000 / 200 = 5 mm, so depth 1100 lies at 100 * 5 + 30 =
  // 530.
  const auto linear = depth_scaler(200, {1000, 1100}, 30, nan);
  // Each factor of ten in the distance from the start takes 2000 mm here. Distances below one unit
  // are held at the top line, so 0.5 and -3 both give 0 and cannot be turned back.
  const auto log10 = depth_scaler(200, {0, 0}, 0, 10);
  const auto log10_deep = depth_scaler(200, {1000, 1100}, 0, 10);
  const Case cases[] = {
      {"linear start", linear, 1000, 30, true},
      {"linear end", linear, 1100, 530, true},
      {"linear above start", linear, 990, -20, true},
      {"log within the first unit", log10, 0.5, 0, false},
      {"log above the start", log10, -3, 0, false},
      {"log one unit", log10, 1, 0, true},
      {"log ten", log10, 10, 2000, true},
      {"log hundred", log10, 100, 4000, true},
      {"log start added back", log10_deep, 1010, 2000, true},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.scaler.to_mm(c.depth), c.mm, 1e-9) << c.what;
    if (c.round_trip) {
      EXPECT_NEAR(c.scaler.from_mm(c.mm), c.depth, 1e-9) << c.what;
    }
  }
  EXPECT_NEAR(log10.from_mm(0), 1, 1e-12) << "the top line is one unit below the start";
}

TEST(DepthScaler, LogarithmicPositionsPastTheLargestExponentAreDistances)
{
  const auto s = depth_scaler(200, {1000, 1100}, 5, 10);
  // p = (mm - top) / 2000: 13 at mm = 26005.
  EXPECT_NEAR(s.from_mm(26005 - 2000), 1000 + 1e12, 1);
  // With p = 26000 / 2000 = 13 the result is the start plus the 26000 mm themselves, while p = 12
  // above still gives the power 1e12.
  EXPECT_EQ(s.from_mm(26005), 1000 + 26000);
  EXPECT_EQ(s.from_mm(40005), 1000 + 40000);
}

TEST(DepthScaler, CopiesMemberWise)
{
  const auto a = depth_scaler(500, {10, 20}, 7, 2);
  krb::DepthScaler b;
  b = a;
  EXPECT_EQ(b.scale(), 500);
  EXPECT_EQ(b.range().max, 20);
  EXPECT_EQ(b.top(), 7);
  EXPECT_EQ(b.log_base(), 2);
  EXPECT_EQ(b.to_mm(14), a.to_mm(14));
}

#ifndef NDEBUG
TEST(DepthScalerDeathTest, SettersRejectBrokenInvariants)
{
  // EXPECT_DEATH runs its statement in a child process, so a rejected call leaves this scaler
  // unchanged for the next one.
  krb::DepthScaler s;
  EXPECT_DEATH(s.set_scale(0.5), "s>=1");
  EXPECT_DEATH(s.set_scale(gx::NaN), "IS_NAN");
  EXPECT_DEATH(s.set_log_base(1), "m>1");
  EXPECT_DEATH(s.set_range(gx::Range{2, 1}), "valid");
}
#endif

TEST(ValueScaler, MapsValuesToMillimetresAndBack)
{
  struct Case {
    const char* what;
    krb::ValueScaler scaler;
    double value, mm;
  };
  // The scaler values are scale, logarithm base and offset. Linear gives 10 * 10 / 10 + 25 = 35;
  // at scale 2 and base 10 a decade takes 20 mm, so 100 gives 2 * 20 + 25 = 65 and 0.1 gives 25 -
  // 20 = 5.
  const Case cases[] = {
      {"linear", {10, 0, 25}, 10, 35},
      {"linear negative", {10, 0, 25}, -10, 15},
      {"log base 1 is linear", {10, 1, 25}, 10, 35},
      {"log base 10", {2, 10, 25}, 100, 65},
      {"log value 1 at the offset", {2, 10, 25}, 1, 25},
      {"log below 1", {2, 10, 25}, 0.1, 5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.scaler.to_mm(c.value), c.mm, 1e-9) << c.what;
    EXPECT_NEAR(c.scaler.from_mm(c.mm), c.value, 1e-5 * std::fabs(c.value)) << c.what;
  }
}

TEST(ValueScaler, NanAndValuesWithoutLogarithm)
{
  const krb::ValueScaler linear(10, 0, 25);
  const krb::ValueScaler log(2, 10, 25);
  EXPECT_TRUE(std::isnan(linear.to_mm(gx::NaN)));
  EXPECT_TRUE(std::isnan(log.to_mm(gx::NaN)));
  // Zero and negative values have no logarithm and go to position 0, not to the offset 25.
  EXPECT_EQ(log.to_mm(0), 0);
  EXPECT_EQ(log.to_mm(-5), 0);
}

TEST(ValueScaler, ScaleIsSinglePrecisionAndLargeExponentsAreDistances)
{
  krb::ValueScaler s;
  EXPECT_EQ(s.scale(), 10.0f);
  EXPECT_EQ(s.log_base(), 0);
  EXPECT_EQ(s.offset(), 0);
  s.set_scale(0.1f);
  EXPECT_EQ(static_cast<double>(s.scale()), static_cast<double>(0.1f));
  // 0.1f widened to double is slightly above 0.1, so the expected value must divide by the widened
  // float; a plain 100 would not match.
  EXPECT_EQ(s.to_mm(1), 10 / static_cast<double>(0.1f));

  const krb::ValueScaler log(2, 10, 25);
  EXPECT_EQ(log.from_mm(25 + 20 * 13), 20 * 13);  // p = 13: no power
  EXPECT_NEAR(log.from_mm(25 + 20 * 12.5), std::pow(10.0, 12.5), 1e7);
}

}  // namespace
