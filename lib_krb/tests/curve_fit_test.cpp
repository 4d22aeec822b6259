// Curves without a preset fitted to their track: the project's eleven-curve log, with a spike,
// a permeability over six decades and a curve of NULLs only, in tracks 20 to 100 mm wide;
// and the pens that keep the curves of one track apart, however many there are.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <io/encoding.h>
#include <io/str.h>

#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/fmt/las/file.h>
#include <krb/options/curve_options.h>
#include <krb/options/options.h>

#include "curve/fit.h"
#include "curve_samples.h"

using samples::add_values;

namespace {

// A permeability in mD over six decades, most of it low (median near 0.008), for row r of n.
double permeability(std::size_t r, std::size_t n)
{
  const double share = static_cast<double>((r * 37) % n) / static_cast<double>(n - 1);
  return std::pow(10.0, -3 + 6 * std::pow(share, 2.7));
}

// The project's eleven-curve log (2150-2480 m, a row every 0.5 m) with one spike of -2324 in
// the gamma ray and two more columns: PERM over 0.001-1000 mD and VOID, NULL throughout.
std::string log_text()
{
  std::ifstream in(testing_support::source_dir() / "app/tests/fixtures/eleven_curves.las");
  std::string line, out;
  std::vector<std::string> rows;
  bool data = false;
  while (std::getline(in, line)) {
    if (data) {
      rows.push_back(line);
      continue;
    }
    if (line.rfind("~A", 0) == 0) {
      out += " PERM.MD : Permeability\n VOID.V : Nothing recorded\n" + line + " PERM VOID\n";
      data = true;
      continue;
    }
    out += line + "\n";
  }
  EXPECT_GT(rows.size(), 600u);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::istringstream fields(rows[r]);
    std::vector<std::string> row{std::istream_iterator<std::string>(fields), {}};
    if (r == rows.size() / 3) row[1] = "-2324";
    for (const std::string& field : row) out += field + " ";
    out += io::Str::number_text(permeability(r, rows.size())) + " -999.25\n";
  }
  return out;
}

struct Tick {
  double x;
  double printed;
};

// The numbers a classic ruler prints, each at its tick.
std::vector<Tick> printed(const krb::curve::ClassicRuller& r)
{
  std::vector<Tick> out;
  for (const auto& mark : r.drawn_marks())
    if (!mark.text.empty()) out.push_back({mark.x, std::stod(mark.text)});
  return out;
}

}  // namespace

class CurveFit : public samples::CurveTest {};

TEST_F(CurveFit, AWholeLogFitsEveryTrackWidthAndItsRulersReadAsItIsDrawn)
{
  krb::fmt::las::File las = krb::fmt::las::File::from_bytes(log_text(), io::Encoding::Ansi());
  ASSERT_EQ(las.curves.size(), 14u);
  for (const double width : {20.0, 30.0, 50.0, 100.0}) {
    SCOPED_TRACE(width);
    krb::options().curves.clear();
    krb::BodyCurves track;
    for (unsigned i = 1; i < las.curves.size(); ++i)
      track.curves().push_back(las.create(i).release());
    krb::DepthScaler depths;
    depths.set_scale(1000);
    depths.set_range({2100, 2500});
    const gx::Rect frame{10, 0, width, 400};
    samples::lay_out(track, frame, depths);
    track.arrange();
    samples::lay_out(track, frame, depths);

    for (const krb::curve::Curve& c : track.curves()) {
      const std::string name = io::Encoding::wide_to_utf8(c.name());
      SCOPED_TRACE(name);
      ASSERT_FALSE(c.has_preset());
      const std::vector<double> values = c.values();
      if (name == "VOID") {
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(c.ruller(), nullptr) << "no ruler over nothing";
        continue;
      }
      EXPECT_EQ(c.value_scaler().is_log(), name == "PERM");
      // Under 1 % of the samples off the scale; those on it use 30 % of the width at least.
      std::size_t off = 0;
      gx::Range used = gx::Range::EMPTY;
      for (const double v : values) {
        const double x = c.value_scaler().to_mm(v);
        if (x < frame.x || x > frame.x + frame.w)
          ++off;
        else
          used.expand(x);
      }
      EXPECT_LT(off * 100, values.size()) << off << " of " << values.size() << " off the scale";
      EXPECT_GE(used.max - used.min, 0.3 * width);
      // The ruler prints two numbers at least, each the value the curve has at its tick.
      const auto* ruller = dynamic_cast<const krb::curve::ClassicRuller*>(c.ruller());
      ASSERT_NE(ruller, nullptr);
      EXPECT_EQ(ruller->shift(), 0);
      const std::vector<Tick> ticks = printed(*ruller);
      EXPECT_GE(ticks.size(), 2u) << [&] {
        std::ostringstream os;
        for (const auto& m : ruller->drawn_marks())
          os << m.x << " '" << io::Encoding::wide_to_utf8(m.text) << "' ";
        os << " scale " << c.value_scaler().scale() << " pos " << c.position() << " marks "
           << ruller->marks().min << ".." << ruller->marks().max;
        return os.str();
      }();
      for (const Tick& t : ticks) {
        const double value = c.value_scaler().from_mm(t.x);
        EXPECT_NEAR(t.printed, value, 1e-5 * std::max(1.0, std::abs(value))) << "at " << t.x;
        EXPECT_GE(t.x, frame.x);
        EXPECT_LE(t.x, frame.x + frame.w);
      }
      for (const gx::Rect& box : ruller->ink()) {
        EXPECT_GE(box.x, frame.x - 1e-9);
        EXPECT_LE(box.x + box.w, frame.x + frame.w + 1e-9);
      }
    }
  }
}

TEST_F(CurveFit, NarrowTracksTakeTheSmallestScaleWithTheLowEndOnATick)
{
  struct Case {
    const char* what;
    std::vector<double> values;
    double width;
    float scale;        // value units per 10 mm
    double left_value;  // at the track's left edge
  };
  const Case cases[] = {
      // Across 0 no whole step of 20 mm holds both ends: the edge on a half step.
      {"DRHO in 20 mm", {-0.074, 0.085, 0.01}, 20, 0.1f, -0.1},
      {"PEF in 20 mm", {1.8, 5.0, 3.1}, 20, 2, 1},
      // 0-1 fills 50 mm exactly; in 49 mm the edge goes to the tick below 0.16.
      {"SW in 50 mm", {0.16, 1.0}, 50, 0.2f, 0},
      {"SW in 49 mm", {0.16, 1.0}, 49, 0.2f, 0.1},
      // One spike among 300 samples sets nothing: it wraps.
      {"a spike",
       [] {
         std::vector<double> v;
         for (int i = 0; i < 300; ++i) v.push_back(20 + (i * 7) % 110);
         v[100] = -2324;
         return v;
       }(),
       100, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    krb::options().curves.clear();
    krb::BodyCurves track;
    auto& curve = add_values(track, c.values, 0, L"X");
    const gx::Rect frame{10, 0, c.width, 400};
    samples::lay_out(track, frame, samples::mm_per_unit(0, 400));
    track.arrange();
    samples::lay_out(track, frame, samples::mm_per_unit(0, 400));
    EXPECT_EQ(curve.value_scaler().scale(), c.scale);
    EXPECT_NEAR(curve.value_scaler().from_mm(frame.x), c.left_value, 1e-6);
  }
}

TEST_F(CurveFit, NoTwoCurvesOfATrackShareColourAndDash)
{
  // DFAR and DNEAR share one preset; so do the RHOB added later and both of them.
  krb::CurveOptions density;
  density.pen = gx::Pen(gx::Color(210, 0, 0), 0.3, gx::Pen::Solid);
  for (const wchar_t* name : {L"DFAR", L"DNEAR", L"RHOB"}) krb::options().curves[name] = density;
  krb::BodyCurves track;
  add_values(track, {2.2, 2.6}, 0, L"DFAR");
  add_values(track, {}, 0, L"EMPTY");
  for (int i = 0; i < 30; ++i)
    add_values(track, {double(i), double(i + 10)}, 0, L"C" + std::to_wstring(i));
  add_values(track, {2.1, 2.5}, 0, L"DNEAR");
  const gx::Rect frame{0, 0, 50, 100};
  samples::lay_out(track, frame);
  track.arrange();

  const auto expect_apart = [&] {
    std::set<std::tuple<std::uint32_t, std::string>> looks;
    for (const krb::curve::Curve& c : track.curves()) {
      if (c.values().empty()) continue;  // draws no line
      std::ostringstream dash;
      for (std::uint32_t k = 0; k < c.pen().style.count; ++k)
        dash << c.pen().style.lengths[k] << ",";
      EXPECT_TRUE(looks.insert({c.pen().color.value, dash.str()}).second)
          << io::Encoding::wide_to_utf8(c.name()) << " shares a look";
    }
  };
  expect_apart();
  const auto& curves = track.curves();
  // The presets' curves keep their colour; the first its dash, the second the next one.
  EXPECT_EQ(curves.front().pen(), density.pen);
  EXPECT_EQ(curves.back().pen().color, density.pen.color);
  EXPECT_EQ(curves.back().pen().style, gx::Pen::Dash);
  // The curve without a value takes no pen of the palette: the first fitted curve does.
  EXPECT_EQ(curves[1].ruller(), nullptr);
  EXPECT_EQ(curves[2].pen().style, gx::Pen::Solid);
  EXPECT_FALSE(curves[1].pen().color == curves[2].pen().color);

  // A file added to the track: its curves take looks none of the others has, and the others
  // keep theirs.
  std::vector<gx::Pen> before;
  for (const krb::curve::Curve& c : curves) before.push_back(c.pen());
  const std::size_t first = curves.size();
  add_values(track, {2.3, 2.4}, 0, L"RHOB");
  for (int i = 0; i < 5; ++i)
    add_values(track, {double(i), double(i + 10)}, 0, L"C" + std::to_wstring(i));
  samples::lay_out(track, frame);
  track.arrange_looks(first);
  expect_apart();
  for (std::size_t i = 0; i < first; ++i) EXPECT_EQ(curves[i].pen(), before[i]) << i;
  EXPECT_EQ(curves[first].pen().color, density.pen.color);
}

namespace {

// A curve of the values, one a sample.
std::unique_ptr<krb::curve::SDiagramm> curve_of(const std::vector<double>& values)
{
  auto c = std::make_unique<krb::curve::SDiagramm>(L"X", 0.1);
  gx::SDiagrammData& data = c->edit_data();
  data.resize({0, 0.1 * double(values.size() - 1)});
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = values[i];
  return c;
}

}  // namespace

TEST(CurveSpread, TheCoreIsThePercentilesOfTheFiniteValuesAsASortFindsThem)
{
  // Long lists are selected in buckets over their range: values on the buckets' edges, many
  // alike, a range too wide for a double's difference and one of no width must give the
  // ranks a sort gives.
  std::uint32_t seed = 99;
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  const std::size_t n = 150'001;
  struct Case {
    const char* what;
    std::function<double(std::size_t)> value;
  };
  const Case cases[] = {
      {"noise", [&](std::size_t) { return next() * 1000 - 500; }},
      {"ten values alike", [&](std::size_t) { return std::floor(next() * 10); }},
      {"one spike", [&](std::size_t i) { return i == 777 ? 1e9 : next(); }},
      {"a range beyond a double", [&](std::size_t i) { return i % 2 ? 1e308 : -1e308 * next(); }},
      {"no width", [&](std::size_t) { return 42.0; }},
      {"short", [&](std::size_t i) { return i < 10 ? double(i) : gx::NaN; }},
      {"NULLs and infinities among them",
       [&](std::size_t i) {
         return i % 3 == 0 ? gx::NaN : i % 5 == 0 ? HUGE_VAL : std::pow(10.0, next() * 6 - 3);
       }},
  };
  for (const Case& c : cases) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = c.value(i);
    std::vector<double> finite;
    std::copy_if(values.begin(), values.end(), std::back_inserter(finite),
                 [](double v) { return std::isfinite(v); });
    std::sort(finite.begin(), finite.end());
    const std::size_t cut = (finite.size() - 1) / 200;
    const krb::curve::Spread spread = krb::curve::spread_of(*curve_of(values));
    EXPECT_EQ(spread.core.min, finite[cut]) << c.what;
    EXPECT_EQ(spread.core.max, finite[finite.size() - 1 - cut]) << c.what;
    EXPECT_EQ(spread.least, finite.front()) << c.what;
  }
}
