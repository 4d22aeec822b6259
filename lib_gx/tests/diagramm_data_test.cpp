#include <gx/data/diagramm_data.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <io/error.h>

namespace {

using gx::NaN;
const double inf = std::numeric_limits<double>::infinity();

std::vector<double> samples(const gx::SDiagrammData& s)
{
  return {s.begin(), s.end()};
}

gx::SDiagrammData series(double start, double step, std::vector<double> values)
{
  gx::SDiagrammData s(step);
  for (std::size_t i = 0; i < values.size(); ++i)
    s.add(start + static_cast<double>(i) * step, values[i]);
  return s;
}

// Equal element by element, NaN matching NaN.
bool same_values(const std::vector<double>& a, const std::vector<double>& b)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

std::string show(const std::vector<double>& v)
{
  std::string text;
  for (double x : v) text += std::to_string(x) + " ";
  return text;
}

bool same_or_both_nan(double a, double b)
{
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The growing rules done the plain way: whole vectors moved on every change. The series must
// give exactly the same samples and start.
struct PlainSeries {
  double start = NaN;
  double step;
  std::vector<double> v;

  double idx(double d) const { return std::round((d - start) / step); }
  double last() const { return start + (static_cast<double>(v.size()) - 1) * step; }

  void move(long k)
  {
    const long n = static_cast<long>(v.size());
    std::vector<double> out(v.size(), NaN);
    for (long i = 0; i < n; ++i)
      if (i - k >= 0 && i - k < n)
        out[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i - k)];
    v = out;
    start -= static_cast<double>(k) * step;
  }

  void resize(gx::Range r)
  {
    if (r.equal(gx::Range{start, last()})) return;
    if (!r.valid()) {
      start = NaN;
      v.clear();
      return;
    }
    if (v.empty()) start = r.min;
    if (!gx::same(r.max, last())) v.resize(static_cast<std::size_t>(idx(r.max) + 1), NaN);
    const long l = static_cast<long>(idx(r.min));
    if (l == 0) return;
    if (l < 0) {
      v.resize(v.size() + static_cast<std::size_t>(-l), NaN);
      move(-l);
    } else {
      move(-l);
      v.resize(v.size() - static_cast<std::size_t>(l));
    }
    start = r.min;
  }

  void trim()
  {
    std::size_t f = 0;
    while (f < v.size() && std::isnan(v[f])) ++f;
    if (f == v.size()) {
      resize(gx::Range::EMPTY);
      return;
    }
    std::size_t l = v.size() - 1;
    while (std::isnan(v[l])) --l;
    resize({start + static_cast<double>(f) * step, start + static_cast<double>(l) * step});
  }

  void add(double d, double value)
  {
    if (v.empty()) {
      start = d;
      v = {value};
      return;
    }
    double i = idx(d);
    if (i < 0)
      resize({d, last()});
    else if (i >= static_cast<double>(v.size()))
      resize({start, d});
    i = idx(d);
    v.at(static_cast<std::size_t>(i)) = value;
  }
};

TEST(SDiagrammData, GetValueAndValueRange)
{
  const auto s = series(0, 1, {10, 20, 30});
  struct Case {
    double depth;
    bool interpolate;
    double value;
  };
  const Case cases[] = {
      {0.4, false, 10},   {1.5, true, 25},      {0.5, true, 15},  {-0.6, false, NaN},
      {2.6, false, NaN},  {1.8, true, 28},      {1.2, true, 22},  {1, true, 20},
      {0, true, 10},      {-0.2, true, NaN},    {2.2, true, NaN}, {NaN, false, NaN},
      {1e300, true, NaN}, {-1e300, false, NaN},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same_or_both_nan(s.get_value(c.depth, c.interpolate), c.value))
        << c.depth << (c.interpolate ? " interpolated" : "") << " gives "
        << s.get_value(c.depth, c.interpolate);

  struct RangeCase {
    gx::Range depths, values;
  };
  const RangeCase ranges[] = {
      {{0, 2}, {10, 20}},    {gx::Range::EMPTY, {10, 30}},       {{1, 1}, gx::Range::EMPTY},
      {{-5, 100}, {10, 20}}, {{1e300, 2e300}, gx::Range::EMPTY}, {{-1e300, 0.4}, gx::Range::EMPTY},
  };
  for (const RangeCase& c : ranges) {
    const gx::Range r = s.value_range(c.depths);
    EXPECT_TRUE(same_or_both_nan(r.min, c.values.min) && same_or_both_nan(r.max, c.values.max))
        << c.depths.min << ".." << c.depths.max << " gives " << r.min << ".." << r.max;
  }
  EXPECT_FALSE(gx::SDiagrammData(1).value_range(gx::Range::EMPTY).valid());

  // Gaps and infinities wherever they fall among the values, lists of every length modulo 4.
  const double Inf = std::numeric_limits<double>::infinity();
  struct SpanCase {
    std::vector<double> values;
    gx::Range span;
  };
  const SpanCase spans[] = {
      {{NaN, NaN, NaN, NaN, NaN}, gx::Range::EMPTY},
      {{NaN, 3, NaN, NaN, -2, NaN, 7}, {-2, 7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, -1}, {-1, 8}},
      {{Inf, Inf, NaN}, {Inf, Inf}},
      {{NaN, -Inf, -Inf, -Inf, -Inf}, {-Inf, -Inf}},
      {{4, -Inf, 2, NaN, 9, 1}, {-Inf, 9}},
      {{-4, 2, Inf, 8}, {-4, Inf}},
  };
  for (const SpanCase& c : spans) {
    const gx::Range r = series(0, 1, c.values).value_range(gx::Range::EMPTY);
    EXPECT_TRUE(same_or_both_nan(r.min, c.span.min) && same_or_both_nan(r.max, c.span.max))
        << c.values.size() << " values give " << r.min << ".." << r.max;
  }
}

TEST(SDiagrammData, AddGrowsAtBothEndsAndReanchorsAtASmallerDepth)
{
  auto s = series(0, 1, {10, 20, 30});
  EXPECT_EQ(s.add(5, 60), 5);
  EXPECT_EQ(s.start(), 0);
  EXPECT_TRUE(same_values(samples(s), {10, 20, 30, NaN, NaN, 60})) << show(samples(s));
  EXPECT_EQ(s.add(-2, 1), 0);
  EXPECT_EQ(s.start(), -2);
  EXPECT_TRUE(same_values(samples(s), {1, NaN, 10, 20, 30, NaN, NaN, 60})) << show(samples(s));
  // Half a step above the start rounds away from zero, to a new place in front.
  EXPECT_EQ(s.add(-2.5, 7), 0);
  EXPECT_EQ(s.start(), -2.5);
  EXPECT_EQ(s.size(), 9u);
  EXPECT_EQ(s.add(-2.4, 8), 0) << "within half a step: the same place";
  EXPECT_EQ(s[0], 8);
}

TEST(SDiagrammData, MoveResizeTrimAndClear)
{
  auto s = series(0, 1, {10, 20, 30});
  s.move(1);
  EXPECT_EQ(s.start(), -1);
  EXPECT_TRUE(same_values(samples(s), {NaN, 10, 20}));
  s = series(0, 1, {10, 20, 30});
  s.move(-1);
  EXPECT_EQ(s.start(), 1);
  EXPECT_TRUE(same_values(samples(s), {20, 30, NaN}));
  s.move(-7);
  EXPECT_TRUE(same_values(samples(s), {NaN, NaN, NaN}));

  s = series(0, 1, {NaN, 5, NaN});
  s.trim();
  EXPECT_EQ(s.start(), 1);
  EXPECT_TRUE(same_values(samples(s), {5}));
  s = series(0, 1, {NaN, NaN});
  s.trim();
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(std::isnan(s.start()));

  s = series(0, 2, {1, 2, 3});
  s.resize({2, 8});
  EXPECT_EQ(s.start(), 2);
  EXPECT_TRUE(same_values(samples(s), {2, 3, NaN, NaN}));
  s.resize(gx::Range::EMPTY);
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(std::isnan(s.start()));
  EXPECT_EQ(s.step(), 2) << "clearing keeps the step";
  s.resize({10, 15});
  EXPECT_EQ(s.start(), 10);
  EXPECT_EQ(s.size(), 4u) << "round(5 / 2) + 1";
  s.clear();
  EXPECT_EQ(s.add(3, 1), 0);
  EXPECT_EQ(s.start(), 3);
}

// The growing rules must not depend on the order of the depths: a series built in descending
// (or any) order equals the one the rules give done the plain way.
TEST(SDiagrammData, BuildingInAnyOrderMatchesThePlainRules)
{
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> jitter(-0.45, 0.45);
  std::uniform_int_distribution<int> gap(0, 3);
  std::uniform_real_distribution<double> anywhere(-50, 50);
  const double steps[] = {0.1, 0.25, 1, 0.0254};
  for (int round = 0; round < 200; ++round) {
    const double step = steps[round % 4];
    gx::SDiagrammData s(step);
    PlainSeries plain{NaN, step, {}};
    double depth = 100;
    for (int i = 0; i < 300; ++i) {
      double d = 0;
      switch (round % 3) {
        case 0:  // descending, off the grid
          depth -= step * (1 + gap(rng));
          d = depth + jitter(rng) * step;
          break;
        case 1:  // ascending
          depth += step * (1 + gap(rng));
          d = depth + jitter(rng) * step;
          break;
        default:
          d = anywhere(rng) * step * 10;
      }
      const double value = static_cast<double>(i);
      s.add(d, value);
      plain.add(d, value);
      if (i % 37 == 36) {
        // Missing values at both ends, then trimmed away.
        s.add(s.start() - 3 * step, NaN);
        plain.add(plain.start - 3 * step, NaN);
        s.trim();
        plain.trim();
      }
      ASSERT_TRUE(same_or_both_nan(s.start(), plain.start)) << round << ":" << i;
      ASSERT_TRUE(same_values(samples(s), plain.v)) << round << ":" << i;
    }
  }
}

TEST(SDiagrammData, DescendingMillionSamplesStaysLinear)
{
  // Growing in front moves no sample twice on average; a quadratic build would not finish.
  gx::SDiagrammData s(0.1);
  const int n = 1'000'000;
  for (int i = n - 1; i >= 0; --i) s.add(i * 0.1, i);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(s.start(), 0);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[n - 1], n - 1);
}

TEST(SDiagrammData, UnusableStepsDepthsAndSizesRaise)
{
  for (double step : {0.0, -1.0, NaN, inf})
    EXPECT_THROW(gx::SDiagrammData{step}, io::Error) << step;

  auto s = series(0, 1, {10, 20, 30});
  for (double depth : {NaN, inf, -inf}) EXPECT_THROW(s.add(depth, 1), io::Error) << depth;
  EXPECT_THROW(s.add(1e12, 1), io::Error);
  EXPECT_THROW(s.add(-1e12, 1), io::Error);
  EXPECT_THROW(s.resize({0, 1e12}), io::Error);
  EXPECT_THROW(s.resize({0, inf}), io::Error);
  EXPECT_THROW(s.set_start(NaN), io::Error);
  EXPECT_THROW(s.adopt({1, 2}, inf), io::Error);
  EXPECT_EQ(s.start(), 0);
  EXPECT_TRUE(same_values(samples(s), {10, 20, 30})) << "a refused change leaves the series";

  // One sample past the limit is refused before anything is allocated.
  EXPECT_THROW(s.add(static_cast<double>(gx::SDiagrammData::MaxSize), 1), io::Error);
  EXPECT_THROW(s.resize({-1, static_cast<double>(gx::SDiagrammData::MaxSize) - 1}), io::Error);
  EXPECT_EQ(s.size(), 3u);
}

TEST(SDiagrammData, ResizeWhollyBeforeTheSamplesCoversExactlyTheNewDepths)
{
  auto s = series(0, 1, {10, 20, 30});
  s.resize({-10, -5});
  EXPECT_EQ(s.start(), -10);
  EXPECT_TRUE(same_values(samples(s), std::vector<double>(6, NaN))) << show(samples(s));
}

TEST(SDiagrammData, StepsFinerThanTheToleranceStillGrow)
{
  gx::SDiagrammData s(0.0005);
  EXPECT_EQ(s.add(0, 1), 0);
  EXPECT_EQ(s.add(0.0005, 2), 1);
  EXPECT_EQ(s.add(0.001, 3), 2);
  EXPECT_TRUE(same_values(samples(s), {1, 2, 3}));
}

TEST(DDiagrammData, PairsLookUpAndInterpolate)
{
  gx::DDiagrammData d;
  EXPECT_TRUE(std::isnan(d.get_value(0, true)));
  EXPECT_FALSE(d.depth_range().valid());
  EXPECT_TRUE(d.insert(0, 1));
  EXPECT_TRUE(d.insert(10, 2));
  EXPECT_FALSE(d.insert(10, 5)) << "the first value stays";
  EXPECT_EQ(d.get_value(10, false), 2);
  EXPECT_EQ(d.get_value(5, true), 1.5);
  EXPECT_TRUE(std::isnan(d.get_value(5, false)));
  EXPECT_TRUE(std::isnan(d.get_value(11, true)));
  EXPECT_TRUE(std::isnan(d.get_value(-1, true)));
  EXPECT_TRUE(std::isnan(d.get_value(NaN, true)));
  EXPECT_EQ(d.next_depth(0), 10);
  EXPECT_TRUE(std::isnan(d.next_depth(10)));
  EXPECT_EQ(d.next_depth(-3), 0);
  EXPECT_THROW(d.insert(NaN, 1), io::Error);
  EXPECT_EQ(d.size(), 2u);
}

TEST(DDiagrammData, RangesTrimAndShift)
{
  gx::DDiagrammData d;
  for (auto [depth, value] : {std::pair{0.0, NaN}, {1.0, 4.0}, {2.0, NaN}, {3.0, -1.0}, {4.0, NaN}})
    d.insert(depth, value);
  EXPECT_EQ(d.depth_range().min, 0);
  EXPECT_EQ(d.depth_range().max, 4);
  const gx::Range all = d.value_range(gx::Range::EMPTY);
  EXPECT_EQ(all.min, -1);
  EXPECT_EQ(all.max, 4);
  const gx::Range top = d.value_range({0, 2});
  EXPECT_EQ(top.min, 4);
  EXPECT_EQ(top.max, 4);
  d.trim();
  EXPECT_EQ(d.size(), 3u);
  EXPECT_EQ(d.begin()->first, 1);
  d.set_start_depth(11);
  EXPECT_EQ(d.depth_range().min, 11);
  EXPECT_EQ(d.depth_range().max, 13);
  EXPECT_EQ(d.get_value(13, false), -1);
  EXPECT_THROW(d.set_start_depth(NaN), io::Error);

  gx::DDiagrammData nans;
  nans.insert(1, NaN);
  nans.trim();
  EXPECT_TRUE(nans.empty());
}

gx::HistogrammData::Point interval(double top, double bottom, double value = 0)
{
  return {gx::Range{top, bottom}, value};
}

TEST(HistogrammData, IntervalsLookUpAndRefuseCrossings)
{
  gx::HistogrammData h;
  h.add(interval(0, 10, 1));
  h.add(interval(10, 20, 2));
  EXPECT_EQ(h.get_value(10), 1) << "the upper interval wins at a shared border";
  EXPECT_EQ(h.get_value(15), 2);
  EXPECT_TRUE(std::isnan(h.get_value(21)));
  try {
    h.add(interval(5, 15));
    FAIL() << "crossing accepted";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Interval (5.00 - 15.00) crosses another interval (0.00 - 10.00)");
  }
  h.add(interval(20, 30, 3));
  EXPECT_THROW(h.add(interval(20, 30, 9)), io::Error);
  h.add(interval(20, 20, 9));
  EXPECT_EQ(h.size(), 3u) << "the same top is not inserted twice";
  EXPECT_EQ(h.get_value(25), 3);
  EXPECT_EQ(h.depth_range().min, 0);
  EXPECT_EQ(h.depth_range().max, 30);

  const gx::Range touching = h.value_range({20, 40});
  EXPECT_EQ(touching.min, 2) << "an interval touching the depths counts";
  EXPECT_EQ(touching.max, 3);
  h.set_start_depth(100);
  EXPECT_EQ(h.depth_range().min, 100);
  EXPECT_EQ(h.get_value(115), 2);
}

// The crossing test looks only near the new interval; it must name the same interval as a walk
// through every interval in order, invalid intervals included.
TEST(HistogrammData, CrossingTestAgreesWithAWalkInOrder)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> top(0, 100);
  std::uniform_real_distribution<double> length(-2, 8);
  std::uniform_int_distribution<int> kind(0, 19);
  for (int round = 0; round < 50; ++round) {
    gx::HistogrammData h;
    for (int i = 0; i < 200; ++i) {
      double a = std::round(top(rng) * 4) / 4;
      double b = a + std::round(length(rng) * 4) / 4;
      if (kind(rng) == 0) b = NaN;
      const auto p = interval(a, b, i);
      const gx::HistogrammData::Point* crossed = nullptr;
      for (const auto& q : h)
        if (q.range.intersects(p.range)) {
          crossed = &q;
          break;
        }
      try {
        h.add(p);
        ASSERT_EQ(crossed, nullptr) << "missed a crossing";
      } catch (const io::Error& e) {
        ASSERT_NE(crossed, nullptr) << "false crossing";
        gx::HistogrammData single;
        single.add(*crossed);
        try {
          single.add(p);
        } catch (const io::Error& same) {
          ASSERT_EQ(e.message(), same.message()) << "named another interval";
        }
      }
    }
  }
}

}  // namespace
