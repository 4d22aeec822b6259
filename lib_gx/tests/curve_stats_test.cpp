#include <gx/data/curve_stats.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <io/str.h>
#include <io/translator.h>

namespace {

using gx::NaN;

gx::SDiagrammData series(std::vector<double> values)
{
  gx::SDiagrammData s(1);
  for (std::size_t i = 0; i < values.size(); ++i) s.add(static_cast<double>(i), values[i]);
  return s;
}

TEST(ModCalc, ClassCountsFollowTheLogarithmOfTheValueCount)
{
  const std::pair<std::size_t, int> cases[] = {{0, 0},  {1, 1},   {4, 3},
                                               {10, 4}, {100, 7}, {1000, 10}};
  for (auto [n, k] : cases) EXPECT_EQ(gx::ModCalc::claster_count(n), k) << n;
  gx::ModCalc none({0, 1}, 0);
  none.add(0.5);
  EXPECT_TRUE(none.get().empty());
}

TEST(ModCalc, CountsInClassesAndFindsTheModes)
{
  gx::ModCalc m({1, 4}, 4);
  for (double v : {1.0, 2.0, 3.0, 4.0}) m.add(v);
  EXPECT_EQ(m.counts(), (std::vector<std::uint32_t>{1, 1, 2}));
  EXPECT_EQ(m.get(), std::vector<double>{3.5});
  EXPECT_EQ(m.get_value(1), 2);
  EXPECT_EQ(m.get_claster(2).max, 4);

  gx::ModCalc empty({0, 10}, 100);
  EXPECT_EQ(empty.get().size(), 7u) << "nothing counted: every class is a mode";

  gx::ModCalc odd({0, 10}, 10);
  odd.add(-5);  // below the range: class 0, not outside the counts
  odd.add(NaN);
  odd.add(10);
  EXPECT_EQ(odd.counts(), (std::vector<std::uint32_t>{2, 0, 0, 1}));
}

TEST(CurveStats, StepSeriesFigures)
{
  gx::CurveStats s;
  EXPECT_TRUE(std::isnan(s.mx) && std::isnan(s.range.min) && s.mods.empty());
  s.update(series({1, 2, 3, 4}), {0, 10});
  EXPECT_EQ(s.range.min, 1);
  EXPECT_EQ(s.range.max, 4);
  EXPECT_EQ(s.mx, 2.5);
  EXPECT_DOUBLE_EQ(s.sigma, std::sqrt(1.25));
  EXPECT_EQ(s.mediana, 2.5);
  EXPECT_EQ(s.mods, std::vector<double>{3.5});
  EXPECT_EQ(s.get_value(gx::CurveStats::Mod), io::Str::from_double(3.5, 2, false));
  EXPECT_EQ(s.get_value(gx::CurveStats::Min), io::Str::from_double(1, 2, false));
  EXPECT_EQ(s.get_value(gx::CurveStats::Sigma), io::Str::from_double(std::sqrt(1.25), -1, false));

  struct Case {
    const char* what;
    std::vector<double> values;
    gx::Range depths;
    double min, max, mx, sigma, mediana;
    std::vector<double> mods;
  };
  const Case cases[] = {
      {"the sample at the end is left out",
       {1, 2, 3, 4},
       {0, 2},
       1,
       2,
       1.5,
       0.5,
       1.5,
       {1.25, 1.75}},
      {"one value", {5}, {0, 10}, 5, 5, 5, 0, 5, {5}},
      {"equal values", {7, 7, 7}, {0, 10}, 7, 7, 7, 0, 7, {7}},
      {"all missing", {NaN, NaN}, {0, 10}, NaN, NaN, NaN, NaN, NaN, {}},
      {"start above the samples", {1, 2, 3, 4}, {-5, 2}, 1, 2, 1.5, 0.5, 1.5, {1.25, 1.75}},
      {"wholly above", {1, 2, 3, 4}, {-5, -1}, NaN, NaN, NaN, NaN, NaN, {}},
      {"wholly below", {1, 2, 3, 4}, {6, 9}, NaN, NaN, NaN, NaN, NaN, {}},
      {"NaN end", {1, 2, 3, 4}, {0, NaN}, NaN, NaN, NaN, NaN, NaN, {}},
      {"odd count with gaps", {9, NaN, 1, 5}, {0, 10}, 1, 9, 5, std::sqrt(32.0 / 3), 5, {7}},
  };
  auto same = [](double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::fabs(a - b) < 1e-12;
  };
  for (const Case& c : cases) {
    s.update(series(c.values), c.depths);
    EXPECT_TRUE(same(s.range.min, c.min) && same(s.range.max, c.max)) << c.what;
    EXPECT_TRUE(same(s.mx, c.mx)) << c.what << ": " << s.mx;
    EXPECT_TRUE(same(s.sigma, c.sigma)) << c.what << ": " << s.sigma;
    EXPECT_TRUE(same(s.mediana, c.mediana)) << c.what << ": " << s.mediana;
    EXPECT_EQ(s.mods, c.mods) << c.what;
  }
  s.update(series({NaN}), {0, 10});
  EXPECT_EQ(s.get_value(gx::CurveStats::Mx), io::Str::from_double(NaN, 2, false));
  EXPECT_EQ(s.get_value(gx::CurveStats::Mod), L"");
}

TEST(CurveStats, ModesText)
{
  gx::CurveStats s;
  s.mods = {1, 2.5, 4.125};
  EXPECT_EQ(s.get_value(gx::CurveStats::Mod), L"[" + io::Str::from_double(1, 2, false) + L" , " +
                                                  io::Str::from_double(2.5, 2, false) + L" , " +
                                                  io::Str::from_double(4.125, 2, false) + L"]");
}

TEST(CurveStats, PairsAndIntervals)
{
  gx::DDiagrammData pairs;
  pairs.insert(0, 3);
  pairs.insert(5, NaN);
  pairs.insert(10, 1);
  pairs.insert(11, -8);
  gx::CurveStats s;
  s.update(pairs, {0, 10});
  EXPECT_EQ(s.range.min, 1);
  EXPECT_EQ(s.range.max, 3);
  EXPECT_TRUE(std::isnan(s.mx));
  s.update(pairs, {NaN, NaN});
  EXPECT_EQ(s.range.min, -8) << "a NaN end does not limit";

  gx::HistogrammData intervals;
  intervals.add({{0, 10}, 2});
  intervals.add({{10, 20}, 4});
  intervals.add({{20, 30}, NaN});
  s.update(intervals, {0, 15});
  EXPECT_EQ(s.range.min, 2);
  EXPECT_EQ(s.range.max, 4);
  EXPECT_DOUBLE_EQ(s.mx, 40.0 / 15);
  EXPECT_TRUE(std::isnan(s.sigma) && std::isnan(s.mediana) && s.mods.empty());
  s.update(intervals, {20, 25});
  EXPECT_EQ(s.range.min, 4) << "a touching interval counts for Min and Max";
  EXPECT_TRUE(std::isnan(s.mx)) << "but not for the mean";
}

struct Marking : io::Translator {
  std::wstring translate(const char* text) const override
  {
    return L"~" + io::Translator().translate(text);
  }
};

TEST(CurveStats, NamesAreTranslated)
{
  Marking marking;
  io::Translator::set(&marking);
  const wchar_t* names[] = {L"~Min",    L"~Max",  L"~Mean",     L"~Sigma",
                            L"~Median", L"~Mode", L"~<Unknown>"};
  for (int t = 0; t <= 6; ++t)
    EXPECT_EQ(gx::CurveStats::get_name(static_cast<gx::CurveStats::Type>(t)), names[t]);
  EXPECT_EQ(gx::CurveStats::get_name(static_cast<gx::CurveStats::Type>(7)), L"~<Unknown>");
  io::Translator::set(nullptr);
}

// The figures of random curves against a second computation: a compensated mean, Welford's
// deviation, a fully sorted median and class counts made from the single-precision ratio.
TEST(CurveStats, RandomCurvesAgreeWithAnIndependentComputation)
{
  std::mt19937 rng(99);
  std::normal_distribution<double> value(50, 20);
  std::uniform_int_distribution<int> missing(0, 9);
  for (int round = 0; round < 40; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(rng() % 5000);
    std::vector<double> values(n);
    for (double& v : values)
      v = missing(rng) == 0 ? NaN : std::round(value(rng) * 8) / 8;  // repeats on purpose
    const auto first = static_cast<std::size_t>(rng() % n);
    const auto last = first + static_cast<std::size_t>(rng() % (n - first + 1));
    gx::CurveStats s;
    s.update(series(values), {static_cast<double>(first), static_cast<double>(last)});

    std::vector<double> used;
    for (std::size_t i = first; i < last && i < n; ++i)
      if (!std::isnan(values[i])) used.push_back(values[i]);
    if (used.empty()) {
      EXPECT_TRUE(std::isnan(s.mx)) << round;
      continue;
    }
    long double sum = 0;
    double mean = 0, m2 = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
      sum += used[i];
      const double d = used[i] - mean;
      mean += d / static_cast<double>(i + 1);
      m2 += d * (used[i] - mean);
    }
    const double c = static_cast<double>(used.size());
    EXPECT_NEAR(s.mx, static_cast<double>(sum / c), 1e-9) << round;
    EXPECT_NEAR(s.sigma, std::sqrt(m2 / c), 1e-9) << round;
    std::sort(used.begin(), used.end());
    const std::size_t h = used.size() / 2;
    EXPECT_EQ(s.mediana, used.size() % 2 ? used[h] : (used[h - 1] + used[h]) / 2) << round;
    EXPECT_EQ(s.range.min, used.front());
    EXPECT_EQ(s.range.max, used.back());

    const int k = static_cast<int>(1 + 3.322 * std::log10(c));
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(k), 0);
    for (double v : used) {
      const float r = static_cast<float>((v - used.front()) / (used.back() - used.front()));
      const int i =
          std::isnan(r) ? 0 : std::min(static_cast<int>(k * static_cast<double>(r)), k - 1);
      ++counts[static_cast<std::size_t>(i)];
    }
    const std::uint32_t top = *std::max_element(counts.begin(), counts.end());
    std::vector<double> modes;
    const double width = (used.back() - used.front()) / k;
    for (int i = 0; i < k; ++i)
      if (counts[static_cast<std::size_t>(i)] == top)
        modes.push_back(used.front() + width * (i + 0.5));
    ASSERT_EQ(s.mods.size(), modes.size()) << round;
    for (std::size_t i = 0; i < modes.size(); ++i) EXPECT_NEAR(s.mods[i], modes[i], 1e-9) << round;
  }
}

}  // namespace
