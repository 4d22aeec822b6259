// Curve presets: the scale chosen for a value range, what save records and apply gives, the
// case-insensitive map of presets and the stored "curve" element.

#include <krb/options/curve_options.h>

#include <cmath>
#include <limits>
#include <vector>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <io/error.h>

#include <gx/core/xml.h>

#include "curve_samples.h"

using samples::add_values;

namespace {

const double NaN = gx::NaN;

// Compares field by field, the pens through their own equal. The scale lists are compared by
// own_scales and not by scales, so a preset without a list of its own differs from one that stores
// the default list explicitly.
void expect_same(const krb::CurveOptions& a, const krb::CurveOptions& b)
{
  EXPECT_TRUE(a.pen.equal(b.pen));
  EXPECT_EQ(a.pos, b.pos);
  EXPECT_EQ(a.dim, b.dim);
  EXPECT_EQ(a.logbase, b.logbase);
  EXPECT_EQ(a.label.pos, b.label.pos);
  EXPECT_EQ(a.ruller.marks, b.ruller.marks);
  EXPECT_EQ(a.ruller.precision, b.ruller.precision);
  EXPECT_EQ(a.ruller.type, b.ruller.type);
  EXPECT_EQ(a.own_scales(), b.own_scales());
  EXPECT_EQ(a.fill.lo, b.fill.lo);
  EXPECT_EQ(a.fill.hi, b.fill.hi);
  EXPECT_TRUE(a.fill.pen.equal(b.fill.pen));
  // The default fill value is NaN, which is unequal even to itself, so EXPECT_EQ would fail for
  // two default presets.
  EXPECT_TRUE(gx::same(a.fill.value, b.fill.value)) << a.fill.value << " " << b.fill.value;
}

// The node is read back from the document in memory and never goes through XML text, so a
// difference comes from write or read alone. The caller owns the document and passes an empty one
// for each preset.
krb::CurveOptions round_trip(const krb::CurveOptions& preset, pugi::xml_document& doc)
{
  pugi::xml_node node = doc.append_child("curve");
  preset.write(node);
  return krb::CurveOptions::read(node);
}

}  // namespace

// Inside the tests the bare name CurveOptions means this fixture, which is why the type under test
// is written with krb:: throughout. The base clears the presets before and after each test, so the
// counts of presets below start from zero.
class CurveOptions : public samples::CurveTest {};

TEST_F(CurveOptions, Defaults)
{
  const krb::CurveOptions o;
  EXPECT_TRUE(o.pen.equal(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid)));
  EXPECT_EQ(o.pos, 0);
  EXPECT_EQ(o.dim, L"");
  EXPECT_EQ(o.logbase, 0);
  EXPECT_EQ(o.label.pos, gx::Point2(30, 0));
  EXPECT_EQ(o.ruller.marks, gx::IntRange(0, 3));
  EXPECT_EQ(o.ruller.precision, 2);
  EXPECT_EQ(o.ruller.type, 1u);
  // The preset's own list stays empty, and scales() then answers with the default list.
  EXPECT_TRUE(o.own_scales().empty());
  EXPECT_EQ(o.scales(), krb::CurveOptions::default_scales());
  EXPECT_EQ(krb::CurveOptions::default_scales(),
            (std::vector<double>{0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000,
                                 2000, 5000, 10000, 20000, 50000}));
  EXPECT_EQ(o.fill.lo, gx::Brush(gx::Color::RED, 0));
  EXPECT_EQ(o.fill.hi, gx::Brush(gx::Color::BLUE, 0));
  EXPECT_TRUE(o.fill.pen.equal(gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Solid)));
  EXPECT_TRUE(std::isnan(o.fill.value));
}

// A scale is the number of value units on 10 mm, and the first one in the list's order that draws
// the range shorter than the width is taken. For 0..150 in 100 mm, scale 10 needs 150 mm and scale
// 20 needs 75 mm, so the answer is 20. When none fits, the last entry is given: 0..1e7 still needs
// 2000 mm at 50000.
TEST_F(CurveOptions, GetScale)
{
  struct Case {
    const char* what;
    std::vector<double> scales;
    gx::Range values;
    double scale;
  };
  const Case cases[] = {
      {"0..150 in 100 mm", {}, {0, 150}, 20},
      {"0..1e7 fits no scale: the last", {}, {0, 1e7}, 50000},
      {"a strict fit: 0..100 is not below 100 at scale 10", {}, {0, 100}, 20},
      {"no values: the last", {}, {NaN, NaN}, 50000},
      {"a descending list gives its first entry that fits", {100, 50, 20}, {0, 150}, 100},
      {"a list walked unsorted", {5, 500, 50}, {0, 150}, 500},
  };
  for (const Case& c : cases) {
    krb::CurveOptions o;
    // An empty list here stands for the default scales. In the unsorted row 5 needs 300 mm and 500
    // needs 3 mm, so 500 wins although 50, further on, would fit with 30 mm.
    o.set_scales(c.scales);
    EXPECT_EQ(o.get_scale(c.values, 100), c.scale) << c.what;
  }
}

TEST_F(CurveOptions, NamesDifferingInCaseAreOnePreset)
{
  krb::BodyCurves track;
  auto& upper = add_values(track, {1}, 0, L"GR");
  auto& lower = add_values(track, {1}, 0, L"gr");
  // The addresses are compared, since two separate presets with equal contents would also pass a
  // comparison by value.
  EXPECT_EQ(&upper.options(), &lower.options());
  EXPECT_EQ(krb::options().curves.size(), 1u);
  EXPECT_EQ(krb::options().curves.begin()->first, L"GR") << "the first spelling stays";
  add_values(track, {1}, 0, L"Гк");
  // Case is ignored outside ASCII too: three different spellings meet here, and at() would throw
  // if the last one did not find the preset made by the first.
  EXPECT_EQ(&add_values(track, {1}, 0, L"гК").options(), &krb::options().curves.at(L"ГК"));
  EXPECT_EQ(krb::options().curves.size(), 2u);
}

TEST_F(CurveOptions, NamesOrderAsLowerCase)
{
  std::vector<std::wstring> order;
  // The names go in unsorted, so the order read back is the map's own. Where wchar_t has 32 bits,
  // comparing its raw values would put U+1F600 after U+FF41; as UTF-16 it starts with 0xD83D and
  // comes before.
  for (const wchar_t* name : {L"b", L"A", L"ab", L"a\U0001F600", L"a\uFF21", L"Z"})
    krb::options().curves.try_emplace(name);
  for (const auto& entry : krb::options().curves) order.push_back(entry.first);
  // Lower-cased, code unit by code unit as UTF-16 has them: a prefix first, and a character
  // beyond the basic plane (its leading surrogate, from U+D800) after the Latin letters and
  // before U+FF41.
  EXPECT_EQ(order,
            (std::vector<std::wstring>{L"A", L"ab", L"a\U0001F600", L"a\uFF21", L"b", L"Z"}));
}

TEST_F(CurveOptions, ApplyGivesThePresetsLook)
{
  krb::BodyCurves track;
  auto& source = add_values(track, {1, 2}, 0, L"SRC");
  // Each look set from here on differs from the default preset's, so one that save or apply
  // dropped would show up in the target as a default.
  source.set_position(7);
  source.set_pen(gx::Pen(gx::Color::GREEN, 1, gx::Pen::Dash));
  source.set_unit(L"API");
  source.value_scaler().set_log_base(10);
  source.label().set_position({4, 5});
  source.set_fill_value(50);
  source.set_lo_brush(gx::Brush(gx::Color::WHITE, 0));
  source.set_hi_brush(gx::Brush(gx::Color::BLACK, 1));
  source.set_fill_pen(gx::Pen(gx::Color::BLUE, 0.3, gx::Pen::Dot));
  krb::CurveOptions preset;
  preset.save(source);
  // The source never had its ruler set: it got a classic one from the default preset made for its
  // name, and save records that kind.
  EXPECT_EQ(preset.ruller.type, 1u);

  // The other name gives the target a preset of its own, so the source's look can reach it only
  // through the call of apply.
  auto& target = add_values(track, {5, 6}, 10, L"DST");
  target.set_unit(L"mV");
  preset.apply(target);
  EXPECT_EQ(target.position(), 7);
  EXPECT_TRUE(target.pen().equal(source.pen()));
  EXPECT_EQ(target.unit(), L"mV") << "a unit is never overwritten";
  EXPECT_EQ(target.value_scaler().log_base(), 10);
  EXPECT_EQ(target.label().position(), gx::Point2(4, 5));
  EXPECT_EQ(target.fill_value(), 50);
  EXPECT_EQ(target.lo_brush(), source.lo_brush());
  EXPECT_EQ(target.hi_brush(), source.hi_brush());
  EXPECT_TRUE(target.fill_pen().equal(source.fill_pen()));

  auto& bare = add_values(track, {5}, 0, L"BARE");
  preset.apply(bare);
  EXPECT_EQ(bare.unit(), L"API") << "a curve without a unit takes the preset's";
}

// Type 0 removes the ruler, 2 gives a no-zero one, and other numbers such as 7 give a classic one.
// Marks and precision that are unusable are skipped one by one, leaving the new ruler's defaults
// of 0..3 and 2.
TEST_F(CurveOptions, ApplyGivesARulerOfThePresetsKind)
{
  struct Case {
    const char* what;
    std::uint32_t type;
    gx::IntRange marks;
    std::int32_t precision;
    const char* kind;  // "classic", "nozero" or "none"
    // This and the precision below are compared for classic rulers only; the empty values in the
    // other rows are placeholders.
    gx::IntRange marks_after;
    std::int32_t precision_after;
  };
  const Case cases[] = {
      {"none", 0, {0, 3}, 2, "none", {}, 0},
      {"classic with the preset's marks and precision", 1, {-1, 4}, 5, "classic", {-1, 4}, 5},
      {"no-zero", 2, {0, 3}, 0, "nozero", {}, 0},
      {"type 7 is classic", 7, {0, 3}, 2, "classic", {0, 3}, 2},
      {"marks without extent are not taken", 1, {3, 3}, 2, "classic", {0, 3}, 2},
      {"precision 9 keeps the default", 1, {0, 3}, 9, "classic", {0, 3}, 2},
      {"precision -1 keeps the default", 1, {0, 3}, -1, "classic", {0, 3}, 2},
      {"precision 6 is taken", 1, {0, 3}, 6, "classic", {0, 3}, 6},
  };
  for (const Case& c : cases) {
    krb::BodyCurves track;
    auto& curve = add_values(track, {1, 2});
    krb::CurveOptions preset;
    preset.ruller.type = c.type;
    preset.ruller.marks = c.marks;
    preset.ruller.precision = c.precision;
    preset.apply(curve);
    const krb::curve::Ruller* r = curve.ruller();
    // The no-zero kind is found by elimination, so a further kind of ruler would be reported as
    // "nozero" here until it gets a branch of its own.
    const std::string kind = !r                                                  ? "none"
                             : dynamic_cast<const krb::curve::ClassicRuller*>(r) ? "classic"
                                                                                 : "nozero";
    EXPECT_EQ(kind, c.kind) << c.what;
    if (auto* classic = dynamic_cast<const krb::curve::ClassicRuller*>(r)) {
      EXPECT_EQ(classic->marks(), c.marks_after) << c.what;
      EXPECT_EQ(classic->precision(), c.precision_after) << c.what;
    }
  }
}

TEST_F(CurveOptions, SavedWithoutRulerRemovesTheRuler)
{
  krb::BodyCurves track;
  auto& source = add_values(track, {1});
  source.set_ruller(nullptr);
  // Writes the curve's present look into the preset shared by its name, from where both apply and
  // curves made later take it.
  source.arrange_save();
  EXPECT_EQ(source.options().ruller.type, 0u);
  auto& other = add_values(track, {1}, 0, L"OTHER");
  // Without a ruler at the start, the check after apply would pass even if apply did nothing.
  ASSERT_NE(other.ruller(), nullptr);
  source.options().apply(other);
  EXPECT_EQ(other.ruller(), nullptr);
  // And every curve of that name is made without one.
  EXPECT_EQ(add_values(track, {1}).ruller(), nullptr);

  auto& nozero = add_values(track, {1}, 0, L"NZ");
  nozero.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  // A precision other than the default 2 shows that save takes it from a no-zero ruler as well.
  nozero.ruller()->set_precision(4);
  nozero.arrange_save();
  EXPECT_EQ(nozero.options().ruller.type, 2u);
  EXPECT_EQ(nozero.options().ruller.precision, 4);
  EXPECT_EQ(nozero.options().ruller.marks, gx::IntRange(0, 3)) << "marks keep their value";
}

TEST_F(CurveOptions, RulerStartsAtTheFirstDepth)
{
  krb::BodyCurves track;
  auto& curve = add_values(track, {1, 2}, 30);
  // The depth axis starts at page y 5, yet the ruler is expected at 30 and not at 35: its position
  // counts from the top of the axis, not of the page.
  samples::lay_out(track, {0, 0, 40, 100}, samples::mm_per_unit(5));
  curve.options().apply(curve);
  EXPECT_EQ(curve.ruller()->position(), gx::Point2(0, 30));

  // Data that starts outside the depths shown: at the top, where it shows once the depths
  // shown start with it; laid out on those depths, at the first depth again.
  auto& deep = add_values(track, {1, 2}, 1200, L"DEEP");
  track.update();
  deep.options().apply(deep);
  EXPECT_EQ(deep.ruller()->position(), gx::Point2(0, 0));
  krb::DepthScaler log = samples::mm_per_unit(5);
  // Depth 1200 now lies 50 units below the first depth shown, at 1 mm a unit, hence the 50
  // expected below.
  log.set_range({1150, 1300});
  samples::lay_out(track, {0, 0, 40, 150}, log);
  deep.options().apply(deep);
  EXPECT_EQ(deep.ruller()->position(), gx::Point2(0, 50));

  // A new curve has no first depth yet: its ruler sits at the top, never at NaN.
  krb::curve::DDiagramm fresh(L"NEW");
  ASSERT_NE(fresh.ruller(), nullptr);
  EXPECT_EQ(fresh.ruller()->position(), gx::Point2(0, 0));
  krb::curve::SDiagramm empty(L"NEW", 0.5);
  EXPECT_EQ(empty.ruller()->position(), gx::Point2(0, 0));
}

TEST_F(CurveOptions, StoredForm)
{
  // No field keeps its default, so one that is not written or not read comes back as the default
  // and fails the comparison. The default preset goes through the same trip to cover what write
  // leaves out.
  krb::CurveOptions full;
  full.pen = gx::Pen(gx::Color::GREEN, 0.7, gx::Pen::DashDot);
  full.pos = 12.5;
  full.dim = L"API";
  full.logbase = 10;
  full.label.pos = {3, -4};
  full.ruller = {{-2, 5}, 4, 2};
  full.set_scales({1, 2, 5});
  full.fill = {gx::Brush(gx::Color::WHITE, 0), gx::Brush(gx::Color::BLACK, 1),
               gx::Pen(gx::Color::BLUE, 0.1, gx::Pen::Dot), 75};
  const krb::CurveOptions defaults;
  const krb::CurveOptions* presets[] = {&full, &defaults};
  for (const krb::CurveOptions* preset : presets) {
    pugi::xml_document doc;
    expect_same(round_trip(*preset, doc), *preset);
  }

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("curve");
  defaults.write(node);
  EXPECT_FALSE(node.attribute("logbase")) << "logbase 0 is not written";
  EXPECT_FALSE(node.child("scales")) << "an empty scale list is not written";
  EXPECT_TRUE(node.child("pen") && node.child("fill") && node.child("label") &&
              node.child("ruller"));
  // The scales element is absent from a default preset, so its place among the children is not
  // fixed by this check.
  const std::vector<std::string> order{"pen", "fill", "label", "ruller"};
  std::vector<std::string> children;
  for (const pugi::xml_node& child : node.children()) children.push_back(child.name());
  EXPECT_EQ(children, order);
}

TEST_F(CurveOptions, ReadingTakesDefaultsForWhatIsMissingOrOdd)
{
  struct Case {
    const char* what;
    const char* xml;
    void (*check)(const krb::CurveOptions&);
  };
  const Case cases[] = {
      {"an empty element", "<curve/>",
       [](const krb::CurveOptions& o) { expect_same(o, krb::CurveOptions()); }},
      {"a fill element without brushes or pen", "<curve><fill/></curve>",
       [](const krb::CurveOptions& o) {
         // An absent fill element leaves the default fill, as the first row checks, while an empty
         // one gives brushes of style 1.
         EXPECT_EQ(o.fill.lo.style, 1);
         EXPECT_EQ(o.fill.hi.style, 1);
         EXPECT_EQ(o.fill.pen.style.count, 0u);
         EXPECT_TRUE(std::isnan(o.fill.value));
       }},
      {"a negative type is a classic ruler's", "<curve><ruller type='-1'/></curve>",
       [](const krb::CurveOptions& o) { EXPECT_EQ(o.ruller.type, 0xFFFFFFFFu); }},
      {"fractions are cut toward zero",
       "<curve logbase='2.9'><ruller type='2.7' precision='-3.5'/></curve>",
       [](const krb::CurveOptions& o) {
         // Cutting toward zero turns -3.5 into -3, where rounding down would give -4. Reading
         // keeps the negative precision; it is apply that passes over such values.
         EXPECT_EQ(o.logbase, 2);
         EXPECT_EQ(o.ruller.type, 2u);
         EXPECT_EQ(o.ruller.precision, -3);
       }},
      {"numbers past their range take the default",
       "<curve logbase='1e30'><ruller type='inf' precision='1e10'/></curve>",
       [](const krb::CurveOptions& o) {
         // Converting a double that does not fit the integer type is undefined in C++, so the
         // range has to be checked before the cast. Each field falls back to its own default.
         EXPECT_EQ(o.logbase, 0);
         EXPECT_EQ(o.ruller.type, 1u);
         EXPECT_EQ(o.ruller.precision, 2);
       }},
      {"texts where numbers belong", "<curve pos='x'><ruller type='classic'/></curve>",
       [](const krb::CurveOptions& o) {
         EXPECT_EQ(o.pos, 0);
         EXPECT_EQ(o.ruller.type, 1u);
       }},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml)) << c.what;
    SCOPED_TRACE(c.what);
    c.check(krb::CurveOptions::read(doc.first_child()));
  }
  // A scale list is the exception to the defaults above: text that cannot be read as one throws.
  pugi::xml_document doc;
  doc.load_string("<curve><scales>1:x</scales></curve>");
  EXPECT_THROW(krb::CurveOptions::read(doc.first_child()), io::Error);
}

// Odd presets from a file still give curves that lay out.
TEST_F(CurveOptions, OddPresetsLayOut)
{
  const double odd[] = {NaN, std::numeric_limits<double>::infinity(), -1e300, 0};
  for (double v : odd) {
    // The preset must be filled before the curve is made, because add_values finds it by name and
    // the curve is built from it.
    krb::CurveOptions& preset = krb::options().curves[L"ODD"];
    preset.pos = v;
    preset.label.pos = {v, v};
    preset.fill.value = v;
    // The extent of this range, 4294967295, does not fit in 32 bits, and a loop over every mark in
    // it would take very long.
    preset.ruller.marks = {std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()};
    preset.logbase = std::numeric_limits<std::int32_t>::max();
    preset.set_scales({v});
    krb::BodyCurves track;
    // The huge value, the negative one, which has no logarithm, and the missing one meet the odd
    // scale and log base in one curve.
    auto& curve = add_values(track, {1, 100, 1e9, -5, NaN}, 0, L"ODD");
    curve.arrange();
    samples::lay_out(track, {0, 0, 40, 100});
    // This checks nothing by itself. The test passes when arranging and laying out return, and
    // fails on a crash, an exception or a hang.
    SUCCEED() << v;
  }
}
