// The curves track: its data range, the order of its layout, its copy, arrange, and the
// statistics intervals (CurveRange) in its chain.

#include <krb/block/body_curves.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/ptr_container/exception.hpp>

#include <krb/range/curve_range.h>

#include "block_samples.h"
#include "curve_samples.h"

using samples::add_curve;
using samples::add_values;

namespace {

// Builds curves tracks in memory, lays them out on a given rectangle and reads the results back:
// depth range, placement, copies, and what arrange does to scales and pens. A fake curve records
// the state of its track at the moment it is laid out, and add_range puts a statistics interval
// into the chain while the test keeps a reference to it. Positions are page millimetres, so a
// track at x 10 and 50 wide ends at 60. The arrange tests also write presets into krb::options(),
// which lives outside the track and is where arrange finds them.
const double NaN = gx::NaN;

// A curve that notes, when it is laid out, whether the marks and statistics intervals of its
// track were laid out yet; its clone may come back null.
class Probe : public krb::curve::Curve {
 public:
  explicit Probe(bool null_clone = false) : Curve(L"probe"), m_null_clone(null_clone) {}

  gx::Range depth_range() const override { return gx::Range::EMPTY; }
  gx::Range value_range(const gx::Range&) const override { return gx::Range::EMPTY; }
  void set_start_depth(double) override {}
  // Returning null here is how a test drives the copying of a whole track into its failure path.
  Curve* clone() const override { return m_null_clone ? nullptr : new Probe(*this); }
  gx::Range value_range_above(double) const override { return gx::Range::EMPTY; }
  std::vector<double> values() const override { return {}; }
  std::size_t view_samples() const override { return 0; }
  // Takes its notes before the base class does its own work. The track must hold at least one
  // mark, and the first interval of its chain must carry a CurveRange: front() on an empty list
  // and the unchecked static_cast are undefined otherwise.
  bool layout(const krb::BodyCurves& track) override
  {
    mark_x = track.marks().front().x();
    const auto& range = *track.ranges().first_range();
    title_offset = static_cast<const krb::CurveRange&>(*range.data()).offset();
    // The base layout still has to run, because the order test reads the probe's label text
    // afterwards.
    return Curve::layout(track);
  }

  // NaN compares equal to nothing, so if layout is not called the check against 0 fails instead of
  // passing by default.
  double mark_x = NaN;
  gx::Point2 title_offset;

 protected:
  std::uint64_t data_version() const override { return 0; }
  void feed_view(krb::curve::ViewBuilder&) const override {}

 private:
  bool m_null_clone;
};

// The chain keeps this very object, not a copy: tests configure the payload through the returned
// reference after the insert and later read the offset that the layout wrote into it.
krb::CurveRange& add_range(krb::BodyCurves& track, const gx::Range& depths)
{
  auto* payload = new krb::CurveRange;
  track.ranges().insert(depths, gx::Range::EMPTY, payload);
  return *payload;
}

}  // namespace

// The fixture shares its name with the tested class, so the tests spell the track krb::BodyCurves.
// GoogleTest refuses to mix TEST and TEST_F under one suite name, which is why a plain TEST needs
// a suite name other than this one.
class BodyCurves : public samples::CurveTest {};

TEST_F(BodyCurves, NewTrack)
{
  krb::BodyCurves track;
  EXPECT_EQ(track.name(), L"Curves");
  EXPECT_EQ(track.size(), 20);
  EXPECT_TRUE(track.curves().empty());
  const gx::Font& font = track.ruller_style().font;
  EXPECT_EQ(font.name, L"Arial");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.color, gx::Color::BLACK);
  EXPECT_EQ(font.align, gx::Align2(0, 2));
  EXPECT_EQ(font.angle, 0);
  EXPECT_EQ(font.charset, 204);
  EXPECT_EQ(track.ruller_style().step, 20);
}

TEST_F(BodyCurves, DataRangeIsTheUnionOfTheCurves)
{
  krb::BodyCurves none;
  const gx::Range empty = none.data_range();
  // An empty range has NaN ends, and NaN is not equal to itself, so the ends are tested with isnan
  // and not compared.
  EXPECT_TRUE(std::isnan(empty.min) && std::isnan(empty.max));

  krb::BodyCurves track;
  // The first curve spans 100 to 200 and the second 150 to 400. Neither covers the other, so the
  // union 100 to 400 takes one end from each.
  add_values(track, {1, 2, 3}, 100).edit_data().add(200, 4);
  auto& d = add_curve<krb::curve::DDiagramm>(track, L"D");
  d.edit_data().insert(150, 1);
  d.edit_data().insert(400, 1);
  add_curve<krb::curve::Histogramm>(track, L"H");  // no data: widens nothing
  add_range(track, {0, 1000});                     // statistics intervals do not count
  EXPECT_EQ(track.data_range(), gx::Range(100, 400));

  // A body that holds it shows those depths.
  krb::Body body;
  body.append(track.clone());
  body.update();
  EXPECT_EQ(body.scaler().range(), gx::Range(100, 400));
}

TEST_F(BodyCurves, LaysOutCurvesThenRangesThenMarks)
{
  krb::BodyCurves track;
  auto& probe = add_curve<Probe>(track);
  track.marks().emplace_back(50, L"Mark");
  auto& range = add_range(track, {10, 30});
  // The name is needed: a range without a curve name keeps its offset during layout, and the order
  // would not show.
  range.set_curve_name(L"probe");
  // The offset starts 3 mm left of the track, so the layout must move it to x 0. If the probe
  // still sees -3, the ranges had not been handled yet; the mark's x tells the same by being 0
  // before and 30, the track's left edge, after.
  range.set_offset({-3, 50});
  samples::lay_out(track, {30, 0, 40, 100});
  EXPECT_EQ(probe.mark_x, 0) << "the marks come after the curves";
  EXPECT_EQ(probe.title_offset, gx::Point2(-3, 50)) << "the ranges come after the curves";
  EXPECT_EQ(track.marks().front().x(), 30);
  EXPECT_EQ(range.offset().x, 0);
  EXPECT_EQ(probe.label().text().text, L"probe");
}

TEST_F(BodyCurves, CopyHasItsOwnCurves)
{
  krb::BodyCurves track;
  add_values(track, {1, 2, 3}, 100, L"GR");
  add_values(track, {4, 5}, 100, L"SP");
  track.marks().emplace_back(120, L"Top");
  track.grid().push_back(gx::Gridline(gx::Gridline::VERTICAL, 10, gx::Pen()));
  track.ruller_style().step = 15;
  track.ruller_style().font.size = 9;
  add_range(track, {100, 110}).set_brush(gx::Brush(gx::Color::GREEN, 0));
  krb::DepthScaler scaler = samples::mm_per_unit();
  // Scale 500 and a finished layout give the source state that must stay behind: the copy is
  // expected at scale 200, with the range 0 to 0 and empty views.
  scaler.set_scale(500);
  samples::lay_out(track, {0, 0, 40, 100}, scaler);

  std::unique_ptr<krb::BodyCurves> copy(static_cast<krb::BodyCurves*>(track.clone()));
  ASSERT_EQ(copy->curves().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Different addresses with equal names and depths show that the curves were cloned and are not
    // shared by the two tracks.
    EXPECT_NE(&copy->curves()[i], &track.curves()[i]);
    EXPECT_EQ(copy->curves()[i].name(), track.curves()[i].name());
    EXPECT_EQ(copy->curves()[i].depth_range(), track.curves()[i].depth_range());
    EXPECT_TRUE(copy->curves()[i].view().lines.empty()) << "no view until the next layout";
  }
  ASSERT_EQ(copy->marks().size(), 1u);
  EXPECT_TRUE(copy->marks()[0].equal(track.marks()[0]));
  EXPECT_TRUE(copy->grid().equal(track.grid(), true));
  EXPECT_EQ(copy->ruller_style().step, 15);
  EXPECT_EQ(copy->ruller_style().font.size, 9);
  const auto* payload = dynamic_cast<const krb::CurveRange*>(copy->ranges().first_range()->data());
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->brush(), gx::Brush(gx::Color::GREEN, 0));
  EXPECT_EQ(copy->scaler().scale(), 200) << "the depth scaler waits for the next layout";
  EXPECT_EQ(copy->scaler().range(), gx::Range(0, 0));
}

TEST_F(BodyCurves, NullCurveCloneIsRefused)
{
  krb::BodyCurves track;
  add_curve<Probe>(track, true);
  // Written as try and catch because the message is checked as well as the type; FAIL covers the
  // case where nothing is thrown.
  try {
    std::unique_ptr<krb::Block> copy(track.clone());
    FAIL() << "a null clone was taken";
  } catch (const boost::bad_pointer& e) {
    EXPECT_STREQ(e.what(), "Null pointer in 'push_back()'");
  }
  // A direct push of null meets the same refusal as the copy, and the list keeps its one curve.
  EXPECT_THROW(track.curves().push_back(nullptr), boost::bad_pointer);
  EXPECT_EQ(track.curves().size(), 1u);
}

TEST_F(BodyCurves, ArrangeAppliesPresetsAndScales)
{
  // A preset of its own for SP: a curve without one is fitted to its track instead.
  krb::options().curves[L"SP"].pen = gx::Pen(gx::Color::BLUE, 0.3, gx::Pen::Solid);
  krb::BodyCurves track;
  auto& gr = add_values(track, {0, 150}, 0, L"GR");
  // At 50000 units per 10 mm these values span 2000 mm. The scale expected below therefore shows
  // that SP was not fitted to the 40 mm track.
  auto& sp = add_values(track, {0, 1e7}, 0, L"SP");
  gr.set_position(12);
  track.arrange_save();
  // Saved from a curve named GR and found as "gr": the keys of the options ignore case.
  EXPECT_EQ(krb::options().curves.at(L"gr").pos, 12);
  // Moves the curve away from the saved position, so that the 12 expected after arrange can come
  // from the options alone.
  gr.set_position(0);
  samples::lay_out(track, {0, 0, 40, 100});
  track.arrange();
  EXPECT_EQ(gr.position(), 12);
  EXPECT_EQ(gr.value_scaler().scale(), 20.0f);
  EXPECT_EQ(sp.value_scaler().scale(), 50000.0f);
}

TEST(CurveRange, NewRange)
{
  const krb::CurveRange range;
  EXPECT_EQ(range.brush(), gx::Brush(gx::Color::BLACK, 1));
  EXPECT_EQ(range.title().text, L"");
  EXPECT_EQ(range.title().font.name, L"Arial");
  EXPECT_EQ(range.title().font.size, 12);
  EXPECT_EQ(range.title().font.color, gx::Color::BLACK);
  EXPECT_EQ(range.title().font.charset, 204);
  EXPECT_EQ(range.title().width, -1);
  EXPECT_EQ(range.offset(), gx::Point2(0, 0));
  EXPECT_EQ(range.curve_name(), L"");
  EXPECT_EQ(range.minsize(), 1.0);
  // Null here, since this range was not put into a chain.
  EXPECT_EQ(range.range(), nullptr);
  EXPECT_EQ(range.fill_brush(),
            gx::Brush(gx::Color::mix(gx::Color::BLACK, gx::Color::WHITE, 0.9), 0));
}

TEST(CurveRange, CloneCopiesEverything)
{
  krb::CurveRange range;
  range.set_brush(gx::Brush(gx::Color::RED, 0));
  range.title().text = L"Mean";
  // Lays out the title, so there are rows and a size to copy. The copy is not updated, so what it
  // shows must have come across with the clone.
  range.title().update();
  range.set_offset({2, 3});
  range.set_curve_name(L"GR");
  std::unique_ptr<gx::floating::RangeData> copy(range.clone());
  const auto& c = dynamic_cast<const krb::CurveRange&>(*copy);
  EXPECT_EQ(c.brush(), range.brush());
  EXPECT_EQ(c.title().text, L"Mean");
  EXPECT_EQ(c.title().size, range.title().size);
  EXPECT_EQ(c.title().rows.size(), 1u);
  EXPECT_EQ(c.offset(), gx::Point2(2, 3));
  EXPECT_EQ(c.curve_name(), L"GR");
}

TEST(CurveRange, OnlyANamedRangeFollowsTheTrack)
{
  krb::BodyCurves track;
  // Differs from the 12 a new title has, so a title that took over the ruler's font can be told
  // from one that did not.
  track.ruller_style().font.size = 9;
  // Depth d at page y d: the interval is 20 mm high.
  samples::lay_out(track, {0, 0, 40, 100});

  krb::CurveRange unnamed;
  unnamed.set_offset({-3, 50});
  // The counter is shared by all texts and has to be cleared right before the call that is
  // measured.
  gx::gui::FormatedText::reset_layout_count();
  unnamed.update(track, {10, 30});
  EXPECT_EQ(unnamed.offset(), gx::Point2(-3, 50));
  EXPECT_EQ(unnamed.title().font.size, 12);
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u);

  krb::CurveRange named;
  named.set_curve_name(L"GR");
  named.title().text = L"Mean";
  named.set_offset({-3, 50});
  named.update(track, {10, 30});
  EXPECT_EQ(named.title().font.size, 9);
  const double h = named.title().size.y;
  ASSERT_GT(h, 3);
  ASSERT_LT(h, 5);  // about 4 mm: the offset comes out about (0, 16)
  // Each axis is limited by itself: x rises from -3 to 0, and y drops from 50 to the last place
  // where the title still fits in the 20 mm interval, 16 for a height of 4.
  EXPECT_EQ(named.offset(), gx::Point2(0, 20 - h));
  named.set_offset({100, 5});
  gx::gui::FormatedText::reset_layout_count();
  named.update(track, {10, 30});
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u) << "font and width unchanged";
  // The right edge limits x: 100 becomes the 40 mm track width less the title's width. A y of 5
  // already fits, so it stays.
  EXPECT_EQ(named.offset(), gx::Point2(40 - named.title().size.x, 5));
}

TEST(BodyCurvesClear, DropsCurvesRangesAndMarksAndKeepsGridAndRullerStyle)
{
  krb::BodyCurves track;
  add_values(track, {1, 2, 3});
  add_values(track, {4, 5}, 0, L"SP");
  track.ranges().insert({0, 2}, gx::Range::EMPTY, new krb::CurveRange);
  track.marks().emplace_back(1.0, L"mark");
  track.grid().push_back(
      gx::Gridline(gx::Gridline::VERTICAL, 5, gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Solid)));
  track.ruller_style().step = 7;
  track.clear();
  EXPECT_TRUE(track.curves().empty());
  // No first edge means the chain is wholly empty, with no borders left over from the removed
  // interval.
  EXPECT_EQ(track.ranges().first_edge(), nullptr);
  EXPECT_TRUE(track.marks().empty());
  EXPECT_EQ(track.grid().size(), 1u);
  EXPECT_EQ(track.ruller_style().step, 7);
  track.clear();  // an empty track stays empty
  EXPECT_TRUE(track.curves().empty());
}

TEST_F(BodyCurves, ArrangeFitsCurvesWithoutAPresetToTheTrackWithPensOfTheirOwn)
{
  // A track 50 mm wide at x 10, marks 20 mm apart. GR has a preset whose pen is the one the
  // fitted curves would take first; they must take others.
  krb::CurveOptions gr_preset;
  gr_preset.pen = gx::Pen(gx::Color(230, 120, 0), 0.3, gx::Pen::Solid);
  gr_preset.label.pos = {2, 0};
  krb::options().curves[L"GR"] = gr_preset;
  krb::BodyCurves track;
  auto& gr = add_values(track, {20, 130}, 0, L"GR");
  struct Case {
    const char* name;
    std::vector<double> values;
    float scale;        // value units per 10 mm
    double left_value;  // at the track's left edge: the low end down to a whole ruler step
  };
  const Case cases[] = {
      // 1.8 to 5.0: at 0.5 from 1 the span is 80 mm; at 1 from 0 it is 50 mm.
      {"PEF", {1.8, 5.0, 3.1}, 1, 0},
      {"DRHO", {-0.07, 0.09}, 0.05, -0.1},
      // Ending exactly at the right edge still fits.
      {"SW", {0.16, 1.0}, 0.2, 0},
      {"TENS", {4120, 4480}, 100, 4000},
      {"FLAT", {7, 7}, 0.05, 7},
  };
  // The names are plain ASCII, so widening them character by character gives the right wide
  // string.
  for (const Case& c : cases)
    add_values(track, c.values, 0, std::wstring(c.name, c.name + std::strlen(c.name)))
        .set_unit(L"b/e");
  samples::lay_out(track, {10, 0, 50, 100});
  // Twice: a name arranged once holds the defaults' entry in the options, still no preset.
  for (int round = 0; round < 2; ++round) {
    track.arrange();
    // Lays the track out again with the new scales, since the label and ruler positions checked
    // below depend on them.
    samples::lay_out(track, {10, 0, 50, 100});
    EXPECT_EQ(gr.pen(), gr_preset.pen);
    EXPECT_EQ(gr.value_scaler().scale(), 20.0f) << "GR keeps the preset's rule (100 mm)";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      // GR was added first and takes index 0, so case i is curve i + 1.
      const krb::curve::Curve& curve = track.curves()[i + 1];
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(curve.has_preset());
      EXPECT_EQ(curve.value_scaler().scale(), c.scale);
      // Page x 10 is the track's left edge. For DRHO the low end -0.07 goes down to the whole step
      // -0.1, and 0.09 then lies 38 mm further right, inside the 50 mm.
      EXPECT_NEAR(curve.value_scaler().from_mm(10), c.left_value, 1e-6);
      // An empty depth range does not restrict the query. NaN ends would make both comparisons
      // below fail.
      const gx::Range v = curve.value_range(gx::Range::EMPTY);
      EXPECT_GE(curve.value_scaler().to_mm(v.min), 10);
      EXPECT_LE(curve.value_scaler().to_mm(v.max), 60);
      // Its name at the left edge, its ruler inside the track with its unit.
      EXPECT_NEAR(curve.label().abs_position().x, 12, 1e-9);
      const auto& ruller = dynamic_cast<const krb::curve::ClassicRuller&>(*curve.ruller());
      EXPECT_FALSE(std::isnan(ruller.unit_at().x)) << "the unit shows";
      EXPECT_GE(ruller.bounds().x, 10 - 1e-6)
          << "a tick on the edge may lie a rounding error outside";
      EXPECT_LE(ruller.bounds().x + ruller.bounds().w, 60 + 1e-9);
    }
    // Compares each pair once, GR included, so a fitted curve that took the preset's colour is
    // caught too.
    for (std::size_t i = 0; i < track.curves().size(); ++i)
      for (std::size_t j = i + 1; j < track.curves().size(); ++j) {
        const gx::Pen& a = track.curves()[i].pen();
        const gx::Pen& b = track.curves()[j].pen();
        EXPECT_FALSE(a.color == b.color) << i << " and " << j << " share a colour";
      }
  }
}
