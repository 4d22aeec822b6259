// The view cache of curves: wrapping around the track, depth clipping, breaks, histograms,
// fills and the fill line, and what happens to data that cannot be placed.

#include <krb/curve/curve.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "curve_samples.h"

using samples::add_curve;
using samples::add_values;
using samples::describe;
using samples::same_lists;

namespace {

using Lists = std::vector<gx::Points2>;
const double NaN = gx::NaN;
const double Inf = std::numeric_limits<double>::infinity();

struct Case {
  const char* what;
  gx::Rect track;
  std::function<krb::curve::Curve&(krb::BodyCurves&)> make;
  Lists lines;
  Lists lo;
  Lists hi;
  Lists fill_lines;
};

// Scale 20 on a track at x 10: value v lies at v / 2 + 10.
krb::curve::Curve& scale20(krb::curve::Curve& c)
{
  c.value_scaler().set_scale(20);
  return c;
}

krb::curve::Curve& with_fill(krb::curve::Curve& c, double value)
{
  c.set_fill_value(value);
  return c;
}

krb::curve::Curve& histogram(krb::BodyCurves& t, std::vector<gx::HistogrammData::Point> points)
{
  auto& h = add_curve<krb::curve::Histogramm>(t, L"H");
  for (const auto& p : points) h.edit_data().add(p);
  return scale20(h);
}

void check(const std::vector<Case>& cases)
{
  for (const Case& c : cases) {
    krb::BodyCurves track;
    const krb::curve::Curve& curve = c.make(track);
    samples::lay_out(track, c.track);
    const auto& v = curve.view();
    EXPECT_TRUE(same_lists(v.lines, c.lines)) << c.what << ": lines " << describe(v.lines);
    EXPECT_TRUE(same_lists(v.lo_fills, c.lo)) << c.what << ": lo " << describe(v.lo_fills);
    EXPECT_TRUE(same_lists(v.hi_fills, c.hi)) << c.what << ": hi " << describe(v.hi_fills);
    EXPECT_TRUE(same_lists(v.fill_lines, c.fill_lines))
        << c.what << ": fill lines " << describe(v.fill_lines);
  }
}

}  // namespace

class CurveView : public samples::CurveTest {};

TEST_F(CurveView, Cases)
{
  // The depth axis puts depth d at page y d; the track's top lies just above the first
  // depth, where a point on the edge would come twice (once more as the crossing).
  const gx::Rect track{10, -1, 40, 101};
  const std::vector<Case> cases = {{"value 60 lies at x 40", track,
                                    [](auto& t) -> auto& {return scale20(add_values(t, {60, 60}));
}
, {{{40, 0}, {40, 1}}}, {}, {}, {}
}
, {"value 100 lies past the right edge and is drawn at x 20", track,
   [](auto& t) -> auto& {return scale20(add_values(t, {100, 100}));
}
, {{{20, 0}, {20, 1}}}, {}, {}, {}
}
, {"a line from 60 to 100 is cut at x 50 and goes on from x 10", track,
   [](auto& t) -> auto& {return scale20(add_values(t, {60, 100}));
}
, {{{40, 0}, {50, 0.5}}, {{10, 0.5}, {20, 1}}}, {}, {}, {}
}
, {"a first point below the bottom gives nothing", track,
   [](auto& t) -> auto& {auto& d = add_curve<krb::curve::DDiagramm>(t, L"D");
d.edit_data().insert(150, 60);
d.edit_data().insert(160, 60);
return scale20(d);
}
, {}, {}, {}, {}
}
, {"data from above starts on the top edge, data past the bottom ends on the bottom edge", track,
   [](auto& t) -> auto& {auto& d = add_curve<krb::curve::DDiagramm>(t, L"D");
d.edit_data().insert(-10, 60);
d.edit_data().insert(50, 60);
d.edit_data().insert(110, 60);
d.edit_data().insert(120, 60);
return scale20(d);
}
, {{{40, -1}, {40, 50}, {40, 100}}}, {}, {}, {}
}
, {"a NaN splits the line and closes the fills on both sides", track,
   [](auto& t) -> auto& {return with_fill(scale20(add_values(t, {70, 70, NaN, 70, 70})), 50);
}
, {{{45, 0}, {45, 1}}, {{45, 3}, {45, 4}}}, {},
    {{{35, 0}, {45, 0}, {45, 1}, {35, 1}}, {{35, 3}, {45, 3}, {45, 4}, {35, 4}}},
{
  {{35, 0}, {35, 1}},
  {
    {35, 3},
    {
      35, 4
    }
  }
}
}
, {"touching histogram intervals give one stepped line", track,
   [](auto& t) -> auto& {return histogram(t, {{{10, 20}, 5}, {{20, 30}, 8}});
}
, {{{12.5, 10}, {12.5, 20}, {14, 20}, {14, 30}}}, {}, {}, {}
}
, {"histogram intervals apart give two lines", track,
   [](auto& t) -> auto& {return histogram(t, {{{10, 20}, 5}, {{25, 30}, 8}});
}
, {{{12.5, 10}, {12.5, 20}}, {{14, 25}, {14, 30}}}, {}, {}, {}
}
, {"one fill polygon per side and crossing, bounded by the fill line", {0, -1, 40, 101},
   [](auto& t) -> auto& {return with_fill(scale20(add_values(t, {40, 60, 60, 40})), 50);
}
, {{{20, 0}, {30, 1}, {30, 2}, {20, 3}}},
    {{{25, 0}, {20, 0}, {25, 0.5}}, {{25, 2.5}, {20, 3}, {25, 3}}},
    {{{25, 0.5}, {30, 1}, {30, 2}, {25, 2.5}}},
{
  {
    {25, 0},
    {
      25, 3
    }
  }
}
}
,
}
;
check(cases);
}

TEST_F(CurveView, EmptyStepCurveHasNoValidRangeAndNoView)
{
  krb::BodyCurves track;
  auto& c = add_curve<krb::curve::SDiagramm>(track, L"GR", 0.5);
  c.set_start_depth(100);
  const gx::Range r = c.depth_range();
  EXPECT_TRUE(std::isnan(r.min) && std::isnan(r.max)) << r;
  EXPECT_FALSE(track.data_range().valid());
  samples::lay_out(track, {10, 0, 40, 100});
  EXPECT_TRUE(c.view().lines.empty());
  EXPECT_EQ(c.label().text().text, L"GR") << "the label is laid out all the same";
}

// What the view does with data that has no place in the track.
TEST_F(CurveView, UnplaceableDataBreaksTheLine)
{
  const gx::Rect track{10, -1, 40, 101};
  const Lists two_lines{{{40, 0}, {40, 1}}, {{40, 3}, {40, 4}}};
  // Scale 10 on a track at x 0: value v lies at x v.
  const auto scale10 = [](krb::curve::Curve& c) -> krb::curve::Curve& {
    c.value_scaler().set_scale(10);
    return c;
  };
  const std::vector<Case> cases = {
      {"more than 1000 widths out", track,
       [](auto& t) -> auto& {return scale20(add_values(t, {60, 60, 1e7, 60, 60}));
}
, two_lines, {}, {}, {}
}
, {"an infinite value", track,
   [](auto& t) -> auto& {return scale20(add_values(t, {60, 60, Inf, 60, 60}));
}
, two_lines, {}, {}, {}
}
, {"0 on a logarithmic scale", {0, -1, 400, 101},
   [](auto& t) -> auto& {auto& c = add_values(t, {10, 10, 0, 10, 10});
c.value_scaler().set_log_base(10);
return c;
}
, {{{100, 0}, {100, 1}}, {{100, 3}, {100, 4}}}, {}, {}, {}
}
, {"a negative value on a logarithmic scale", {0, -1, 400, 101},
   [](auto& t) -> auto& {auto& c = add_values(t, {10, 10, -5, 10, 10});
c.value_scaler().set_log_base(10);
return c;
}
, {{{100, 0}, {100, 1}}, {{100, 3}, {100, 4}}}, {}, {}, {}
}
, {"a fill value far out fills nothing but its line is in the track", track,
   [](auto& t) -> auto& {return with_fill(scale20(add_values(t, {60, 60})), 1e7);
}
, {{{40, 0}, {40, 1}}}, {}, {},
{
  {
    {50, 0},
    {
      50, 1
    }
  }
}
}
, {"a fill value not above 0 on a logarithmic scale has no fill", {0, -1, 400, 101},
   [](auto& t) -> auto& {auto& c = add_values(t, {10, 10});
c.value_scaler().set_log_base(10);
return with_fill(c, 0);
}
, {{{100, 0}, {100, 1}}}, {}, {}, {}
}
,
    // A segment longer than a width leaves its end beyond the edge; the next segment goes
    // on from that end one width over, not from a crossing far outside the segment.
    {"after a segment longer than a width",
     {0, -1, 40, 101}, [scale10](auto& t) -> auto& {return scale10(add_values(t, {10, 100, 101}));
}
, {{{10, 0}, {40, 1.0 / 3}}, {{0, 1.0 / 3}, {60, 1}, {60, 1}}, {{20, 1}, {21, 2}}}, {}, {}, {}
}
,
    // Wrapped twice, the fill piece moves by two widths and 0.01 once: it ends 0.01 past the
    // line drawn at x 30, not 0.02.
    {"a fill wrapped twice", {0, -1, 40, 101},
     [scale10](auto& t) -> auto& {return with_fill(scale10(add_values(t, {110, 110})), 20);
}
, {{{30, 0}, {30, 1}}}, {},
    {{{0, 0}, {30.01, 0}, {30.01, 1}, {0, 1}},
     {{0.01, 0}, {40, 0}, {40, 1}, {0.01, 1}},
     {{20, 0}, {40, 0}, {40, 1}, {20, 1}}},
{
  {
    {20, 0},
    {
      20, 1
    }
  }
}
}
,
}
;
check(cases);
}

TEST_F(CurveView, TrackWithoutWidthHasNoView)
{
  for (double w : {0.0, -5.0, NaN, Inf}) {
    krb::BodyCurves track;
    auto& c = with_fill(scale20(add_values(track, {60, 100, 60})), 50);
    samples::lay_out(track, {10, 0, w, 100});
    EXPECT_TRUE(c.view().lines.empty()) << w;
    EXPECT_TRUE(c.view().lo_fills.empty() && c.view().hi_fills.empty()) << w;
    EXPECT_TRUE(c.view().fill_lines.empty()) << w;
    EXPECT_EQ(c.label().text().text, L"GR") << w;
    EXPECT_EQ(c.label().abs_position(), gx::Point2(40, 0)) << w;
  }
}

// Data that crosses the fill line while swinging hundreds of widths either way would cut the
// fill into ever more slivers: the curve keeps its lines and fill line and drops its fills.
TEST_F(CurveView, FillWorkIsBounded)
{
  krb::BodyCurves track;
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(i % 2 ? 900 * 40 : -900 * 40);
  auto& c = with_fill(add_values(track, values), 0);
  c.value_scaler().set_scale(10);
  const auto start = std::chrono::steady_clock::now();
  samples::lay_out(track, {0, 0, 40, 30000});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(c.view().lo_fills.empty() && c.view().hi_fills.empty());
  EXPECT_FALSE(c.view().lines.empty());
  EXPECT_EQ(c.view().fill_lines.size(), 1u);
  // Linear work takes well under a second (seconds under the sanitizers on a loaded machine);
  // the unbounded cuts would take many minutes and gigabytes.
  EXPECT_LT(seconds, 60.0);

  // The same swing a few widths wide keeps its fills.
  krb::BodyCurves small;
  std::vector<double> near;
  for (int i = 0; i < 20000; ++i) near.push_back(i % 2 ? 3 * 40 : -3 * 40);
  auto& kept = with_fill(add_values(small, near), 0);
  kept.value_scaler().set_scale(10);
  samples::lay_out(small, {0, 0, 40, 30000});
  EXPECT_FALSE(kept.view().lo_fills.empty());
  EXPECT_FALSE(kept.view().hi_fills.empty());
}

// A noisy curve wraps at nearly every sample: its view holds a line of a few points per
// sample, and takes little more memory than those points and where each line ends.
TEST_F(CurveView, ANoisyCurveWrappingAtEverySampleTakesLittleMoreThanItsPoints)
{
  krb::BodyCurves track;
  std::vector<double> values;
  constexpr int Samples = 200000;
  for (int i = 0; i < Samples; ++i) values.push_back(i % 2 ? 30 : 55);
  auto& c = add_values(track, values);
  c.value_scaler().set_scale(10);  // 30 mm, and 55 mm wrapped to 15 mm, on a track 40 mm wide
  samples::lay_out(track, {0, 0, 40, 1e6});
  const krb::curve::Polylines& lines = c.view().lines;
  ASSERT_GT(lines.size(), std::size_t(Samples) / 2);
  std::size_t points = 0;
  for (const krb::curve::Polylines::Line line : lines) {
    ASSERT_GE(line.size(), 2u);
    for (const gx::Point2& p : line) {
      ASSERT_GE(p.x, -1e-9);
      ASSERT_LE(p.x, 40 + 1e-9);
    }
    points += line.size();
  }
  EXPECT_EQ(points, lines.points().size());
  const double needed = double(points * sizeof(gx::Point2) + lines.size() * sizeof(std::uint32_t));
  EXPECT_LE(double(lines.bytes()), needed * 1.15 + 4096)
      << lines.size() << " lines of " << points << " points";

  // Laid out again after a change, the view takes the memory of the one before.
  const gx::Point2* before = lines.points().data();
  c.value_scaler().set_scale(10.0001);
  samples::lay_out(track, {0, 0, 40, 1e6});
  EXPECT_EQ(c.view().lines.points().data(), before);
  EXPECT_LE(double(c.view().lines.bytes()), needed * 1.15 + 4096);
}
