// Curve rulers: the marks a classic ruler chooses and the widths it moves by, its label and
// bounds, the no-zero ruler's texts, and what a ruler does where the rules count nothing.

#include <krb/curve/ruller.h>

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <io/str.h>

#include "curve_samples.h"

using samples::add_values;

namespace {

const double NaN = gx::NaN;

// A classic ruler over a curve of scale 10 (value v lies v mm right of the value origin) on a
// track 100 mm wide at x 0 with the ruler step 20.
struct RullerTrack {
  krb::BodyCurves track;
  krb::curve::SDiagramm* curve = nullptr;

  explicit RullerTrack(const std::vector<double>& values, double position = 0,
                       const gx::Rect& bounds = {0, 0, 100, 100})
  {
    curve = &add_values(track, values);
    curve->value_scaler().set_scale(10);
    curve->set_position(position);
    samples::lay_out(track, bounds);
  }
  krb::curve::ClassicRuller& ruller() const
  {
    return dynamic_cast<krb::curve::ClassicRuller&>(*curve->ruller());
  }
};

}  // namespace

class Ruller : public samples::CurveTest {};

TEST_F(Ruller, ClassicMarksAndShift)
{
  struct Case {
    const char* what;
    std::vector<double> values;
    double position;
    gx::IntRange marks;
    double shift;
  };
  const Case cases[] = {
      {"values over the marks keep them", {12, 58}, 0, {0, 3}, 0},
      {"values right of the track", {130, 150}, 0, {6, 8}, -100},
      {"values left of the origin, in the track", {-30, -5}, 50, {-2, 0}, 0},
      {"values left of the track", {-130, -110}, 0, {-7, -5}, 200},
      {"values in the track right of the marks", {70, 90}, -50, {0, 5}, 0},
      {"no values", {NaN, NaN}, 0, {0, 1}, 0},
  };
  for (const Case& c : cases) {
    RullerTrack s(c.values, c.position);
    EXPECT_EQ(s.ruller().marks(), c.marks) << c.what;
    EXPECT_EQ(s.ruller().shift(), c.shift) << c.what;
  }
}

TEST_F(Ruller, MarkValuesIgnoreTheShift)
{
  RullerTrack s({130, 150});
  ASSERT_EQ(s.ruller().shift(), -100);
  EXPECT_DOUBLE_EQ(s.ruller().get_mark_value(3), 60);
  EXPECT_DOUBLE_EQ(s.ruller().get_mark_value(6), 120);
  RullerTrack moved({12, 58}, 30);
  EXPECT_DOUBLE_EQ(moved.ruller().get_mark_value(3), 60);
}

TEST_F(Ruller, ClassicLabelAndBounds)
{
  RullerTrack s({12, 58}, 0, {10, 5, 100, 100});
  s.curve->set_unit(L"API");
  s.curve->set_pen(gx::Pen(gx::Color::GREEN, 0.5, gx::Pen::Solid));
  s.curve->ruller()->set_position({7, 3});
  s.track.ruller_style().font.size = 10;
  s.track.update();
  const auto& r = s.ruller();
  EXPECT_EQ(r.position(), gx::Point2(0, 3)) << "a classic ruler sits at the value origin";
  EXPECT_EQ(r.origin_x(), 10);
  EXPECT_EQ(r.origin_y(), 3) << "the depth axis top plus the position";
  const gx::Font& font = r.label().font;
  EXPECT_EQ(r.label().text, L"API");
  EXPECT_EQ(font.color, gx::Color::GREEN);
  EXPECT_EQ(font.align, gx::Align2(2, 2));
  EXPECT_EQ(font.size, 10);
  const double w1 = font.measure(L"0").x;
  const double w2 = font.measure(L"60").x;
  // The bounds hold what is drawn: the first number, at the track's left edge, moved inside.
  EXPECT_GT(w1, 0);
  EXPECT_DOUBLE_EQ(r.bounds().x, 10) << "the line starts at the first mark";
  EXPECT_DOUBLE_EQ(r.bounds().y, 3);
  // The unit follows the last value a space apart.
  EXPECT_DOUBLE_EQ(r.bounds().w, 60 + w2 / 2 + font.measure(L" ").x + r.label().size.x);
  // Ticks of 1.5 mm, then half a mm to the numbers' row.
  gx::Font numbers = font;
  numbers.align.x = gx::Align1(1);
  EXPECT_DOUBLE_EQ(r.bounds().h, 1.5 + 0.5 + numbers.measure(L"0").y);
}

TEST_F(Ruller, NoZero)
{
  krb::BodyCurves track;
  auto& c = add_values(track, {12, 58});
  c.value_scaler().set_scale(5);
  c.set_unit(L"ohm");
  c.set_position(40);
  c.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  c.ruller()->set_position({4, 2});
  samples::lay_out(track, {0, 0, 100, 100});
  const auto& r = dynamic_cast<const krb::curve::NoZeroRuller&>(*c.ruller());
  EXPECT_EQ(r.position(), gx::Point2(4, 2)) << "a no-zero ruler keeps its position";
  EXPECT_EQ(r.origin_x(), 44);
  EXPECT_EQ(r.label().text, L"-10 ohm");
  EXPECT_EQ(r.right_label().text, L"10 ohm");
  EXPECT_EQ(r.label().font.align, gx::Align2(0, 1));
  EXPECT_EQ(r.right_label().font.align, gx::Align2(2, 1));
  const double w1 = r.label().size.x;
  const double w2 = r.right_label().size.x;
  const double h2 = r.right_label().size.y;
  // The bar runs one step either side of the origin: 40 mm.
  EXPECT_DOUBLE_EQ(r.bounds().x, 44 - 20 - w1 - 1);
  EXPECT_DOUBLE_EQ(r.bounds().w - w1 - w2 - 2, 40);
  EXPECT_DOUBLE_EQ(r.bounds().y, 2 - h2 / 2);
  EXPECT_DOUBLE_EQ(r.bounds().h, h2);
}

// Where the rules count nothing: the marks stay and nothing moves.
TEST_F(Ruller, WithoutRoomOrStepTheMarksStay)
{
  struct Case {
    const char* what;
    gx::Rect track;
    std::int32_t step;
  };
  const Case cases[] = {
      {"step 0", {0, 0, 100, 100}, 0},
      {"negative step", {0, 0, 100, 100}, -20},
      {"track without width", {0, 0, 0, 100}, 20},
      {"track of NaN width", {0, 0, NaN, 100}, 20},
  };
  for (const Case& c : cases) {
    RullerTrack s({130, 150});
    ASSERT_EQ(s.ruller().marks(), gx::IntRange(6, 8));
    s.track.ruller_style().step = c.step;
    samples::lay_out(s.track, c.track);
    EXPECT_EQ(s.ruller().marks(), gx::IntRange(6, 8)) << c.what;
    EXPECT_EQ(s.ruller().shift(), 0) << c.what;
    EXPECT_FALSE(std::isnan(s.ruller().bounds().x)) << c.what;
  }
}

// Values not above 0 have no place on a logarithmic scale: the ruler covers the others.
TEST_F(Ruller, LogarithmicSpanUsesValuesAbove0)
{
  struct Case {
    const char* what;
    std::vector<double> values;
    gx::IntRange marks;
  };
  // Base 10, scale 2: value v lies 20 log10(v) mm right of the origin.
  const Case cases[] = {
      {"none above 0", {-5, 0}, {0, 1}},
      {"the positive ones", {-5, 1e7}, {6, 8}},
  };
  for (const Case& c : cases) {
    krb::BodyCurves track;
    auto& curve = add_values(track, c.values);
    curve.value_scaler().set_log_base(10);
    curve.value_scaler().set_scale(2);
    samples::lay_out(track, {0, 0, 100, 100});
    EXPECT_EQ(dynamic_cast<krb::curve::ClassicRuller&>(*curve.ruller()).marks(), c.marks) << c.what;
  }
}

TEST_F(Ruller, FarValuesGiveFiniteMarks)
{
  const double big = std::numeric_limits<double>::max();
  for (double v : {1e300, -1e300, big, std::numeric_limits<double>::infinity()}) {
    RullerTrack s({v, v});
    const auto& r = s.ruller();
    EXPECT_LE(r.marks().min, r.marks().max) << v;
    EXPECT_TRUE(std::isfinite(r.shift())) << v;
    EXPECT_TRUE(std::isfinite(r.bounds().w)) << v;
  }
}

// The ruler spans the samples as they are after a change, on a linear and on a logarithmic
// scale: the same marks as a ruler over a curve made with the new samples.
TEST_F(Ruller, MarksFollowChangedSamples)
{
  struct Case {
    const char* what;
    std::vector<double> before;
    std::vector<double> after;
    double log_base;
  };
  const Case cases[] = {
      {"linear", {12, 58}, {130, 150}, 0},
      {"logarithmic", {-5, 1e7}, {-5, 1e5}, 10},
  };
  const auto laid_out = [](krb::BodyCurves& track, krb::curve::SDiagramm& curve,
                           double base) -> const krb::curve::ClassicRuller& {
    curve.value_scaler().set_log_base(base);
    curve.value_scaler().set_scale(base > 0 ? 2 : 10);
    samples::lay_out(track, {0, 0, 100, 100});
    return dynamic_cast<krb::curve::ClassicRuller&>(*curve.ruller());
  };
  for (const Case& c : cases) {
    krb::BodyCurves changed, fresh;
    auto& curve = add_values(changed, c.before);
    const gx::IntRange before = laid_out(changed, curve, c.log_base).marks();
    for (std::size_t i = 0; i < c.after.size(); ++i) curve.edit_data()[i] = c.after[i];
    const auto& moved = laid_out(changed, curve, c.log_base);
    const auto& made = laid_out(fresh, add_values(fresh, c.after), c.log_base);
    EXPECT_FALSE(moved.marks() == before) << c.what;
    EXPECT_EQ(moved.marks(), made.marks()) << c.what;
    EXPECT_EQ(moved.shift(), made.shift()) << c.what;
  }
}
