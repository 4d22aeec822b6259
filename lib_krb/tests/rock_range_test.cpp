/*
 * Follows rock intervals from a track to the chains kept for each glyph. A RockRange payload holds
 * layers that only name glyphs; its update looks the names up in the document's catalogue and fits
 * positions and cell size to the track. RockLevels then files the interval under one level for
 * each bound glyph, joining touching intervals where the level allows it. The order matters: an
 * interval filed before its payload was updated adds nothing. The fixture therefore keeps
 * catalogue and track in one document and runs both steps together.
 */
#include <krb/range/rock_range.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <krb/rock/glyph.h>

#include "block_samples.h"
#include "glyph_samples.h"

namespace {

using krb::RockLevel;
using krb::RockLevelRange;
using krb::RockLevels;
using krb::RockRange;
using krb::rock::Layer;
using krb::rock::Layout;
using Style = krb::rock::ImageGlyph::Style;
using samples::add;

// The payload ranges of a chain, in order.
std::vector<const gx::floating::Range*> filled(const gx::floating::Ranges& chain)
{
  std::vector<const gx::floating::Range*> out;
  // Ranges with null data are skipped, so the size of the result counts only the intervals that
  // carry something.
  for (gx::floating::Iterator<gx::floating::Range> it(chain.first_range()); it; ++it)
    if (it->data()) out.push_back(it.get());
  return out;
}

// A document whose body holds one rock track, and a catalogue of one group: "Sand" (fill,
// level 0), "Lime" (hatch, 1), "Chess" (chess picture, 3), "Shell" (random picture 3 x 4 mm,
// level 4).
struct RockColumn : ::testing::Test {
  krb::Document doc;
  krb::BodyRock* track = nullptr;

  void SetUp() override
  {
    krb::rock::Group& group = doc.rock().insert(L"Rocks");
    insert(group, std::make_unique<krb::rock::FillGlyph>(L"Sand"));
    insert(group, std::make_unique<krb::rock::HatchGlyph>(L"Lime"));
    insert(group, picture(L"Chess", Style::chess0));
    insert(group, picture(L"Shell", Style::random));
    // The track has to sit inside the document that owns the catalogue, because an update finds
    // the glyphs through it. The document owns the track, and the pointer is good as long as doc
    // lives.
    track = &add<krb::BodyRock>(add<krb::Body>(doc));
  }

  static std::unique_ptr<krb::rock::ShapeGlyph> picture(const wchar_t* name, Style style)
  {
    auto glyph = std::make_unique<krb::rock::ShapeGlyph>(name);
    // The picture's height of 4 is what the minimum size test measures in depth units.
    glyph->set_image(samples::rect_picture({0, 0, 3, 4}));
    glyph->set_style(style);
    return glyph;
  }

  static void insert(krb::rock::Group& group, std::unique_ptr<krb::rock::Glyph> glyph)
  {
    // Group::insert takes the caller's pointer by reference, and a temporary can't bind to that.
    // Taking it by value here lets the set-up pass fresh glyphs directly. The null position
    // appends, so glyphs keep the order of the calls.
    group.insert(glyph, nullptr);
  }

  const krb::rock::Glyph* glyph(const wchar_t* name) const { return doc.rock().find_glyph(name); }

  // An interval of the track whose layers name the glyphs.
  gx::floating::Range& interval(double min, double max, std::initializer_list<const wchar_t*> names)
  {
    auto payload = std::make_unique<RockRange>();
    for (const wchar_t* name : names) payload->layers().append(Layer(name));
    gx::floating::Range* range =
        track->ranges().insert({min, max}, gx::Range::EMPTY, payload.get());
    // Given up only after the insert has returned: from then on the range owns the payload, while
    // a throwing insert would leave it to the unique_ptr to delete.
    payload.release();
    return *range;
  }

  static RockRange& payload(gx::floating::Range& range)
  {
    // The cast is unchecked, so the range must come from interval() or otherwise carry a
    // RockRange.
    return static_cast<RockRange&>(*range.data());
  }

  // What the track's layout does: each rock payload updated, then filed under its levels.
  RockLevels levels()
  {
    RockLevels out;
    for (gx::floating::Iterator<gx::floating::Range> it(track->ranges().first_range()); it; ++it) {
      // The update has to come before the insert, which files only layers already bound to a
      // glyph. Ranges with no payload or another kind fail the cast and are still handed over,
      // since the insert ignores them.
      if (auto* rock = dynamic_cast<RockRange*>(it->data())) rock->update(*track);
      out.insert(*it);
    }
    return out;
  }
};

TEST_F(RockColumn, TouchingIntervalsMergeOnlyForLowLevels)
{
  struct Case {
    const wchar_t* glyph;
    std::size_t ranges;
  };
  // Both cases lay 10 to 12.3 against 12.3 to 14. Lime, at level 1, ends up with one range from 10
  // to 14; Chess, at level 3, keeps two, so each interval keeps its own picture layout.
  for (const Case& c : {Case{L"Lime", 1}, Case{L"Chess", 2}}) {
    track->ranges().clear();
    interval(10, 12.3, {c.glyph});
    interval(12.3, 14, {c.glyph});
    const RockLevels found = levels();
    ASSERT_EQ(found.count(), 1u) << c.glyph;
    EXPECT_EQ(found[0].glyph(), glyph(c.glyph));
    const auto ranges = filled(found[0]);
    ASSERT_EQ(ranges.size(), c.ranges) << c.glyph;
    EXPECT_EQ(ranges.front()->min(), 10);
    EXPECT_EQ(ranges.back()->max(), 14);
  }
}

TEST_F(RockColumn, MergeToleranceAndDisplacement)
{
  struct Case {
    double second_top;
    std::size_t ranges;
  };
  // A gap of 0.0005 still counts as touching and 0.01 does not. The second interval ends at 14 but
  // is shown down to 14.5, and that shown edge must survive the merge: the borders become 10 to
  // 14.5 when joined and 12.01 to 14.5 when apart.
  for (const Case& c : {Case{12.0005, 1}, Case{12.01, 2}}) {
    gx::floating::Ranges first, second;
    gx::floating::Range* a = first.insert({10, 12}, gx::Range::EMPTY, nullptr);
    gx::floating::Range* b = second.insert({c.second_top, 14}, {c.second_top, 14.5}, nullptr);
    RockLevel level(glyph(L"Sand"));
    level.insert(*a, Layout());
    level.insert(*b, Layout({{1, 2}}));
    const auto ranges = filled(level);
    ASSERT_EQ(ranges.size(), c.ranges) << c.second_top;
    EXPECT_EQ(ranges.back()->max(), 14);
    EXPECT_EQ(ranges.back()->borders(), gx::Range(ranges.back()->min(), 14.5))
        << "the displacement of the interval's lower edge";
    // Only when the intervals stay apart is the last range the second interval alone, with the
    // layout it was inserted with.
    if (c.ranges == 2) {
      const auto& data = static_cast<const RockLevelRange&>(*ranges.back()->data());
      EXPECT_EQ(data.layout(), Layout({{1, 2}}));
    }
  }
}

TEST_F(RockColumn, LevelsPerBoundGlyphInLayerOrder)
{
  interval(10, 20, {L"Shell", L"Missing", L"Sand"});
  interval(30, 40, {L"Missing"});
  const RockLevels found = levels();
  ASSERT_EQ(found.count(), 2u) << "a layer naming no glyph adds nothing";
  // Levels follow the order in which the layers first name their glyphs and not the level numbers:
  // Shell's 4 comes before Sand's 0.
  EXPECT_EQ(found[0].glyph(), glyph(L"Shell"));
  EXPECT_EQ(found[1].glyph(), glyph(L"Sand"));
  EXPECT_EQ(found[0].level(), 4);
  EXPECT_EQ(found[1].level(), 0);
  const auto& shell = static_cast<const RockLevelRange&>(*filled(found[0]).front()->data());
  EXPECT_EQ(shell.layout().size(), 1u) << "the layer's positions after its fit";
  EXPECT_EQ(shell.minsize(), 1.0);

  RockLevels twice;
  RockLevel& first = twice.get_level(glyph(L"Sand"));
  // The first call creates the level and later ones return the same object, which is why the count
  // stays at 1.
  EXPECT_EQ(&twice.get_level(glyph(L"Sand")), &first);
  EXPECT_EQ(twice.count(), 1u);
  // A level without a glyph reports -1, which is below the lowest glyph level, 0.
  EXPECT_EQ(RockLevel(nullptr).level(), -1);

  gx::floating::Ranges chain;
  twice.insert(*chain.insert({0, 1}, gx::Range::EMPTY, new samples::RangeData));
  EXPECT_EQ(twice.count(), 1u) << "an interval without a rock payload";
}

TEST_F(RockColumn, MinSizeIsTheCellHeightInDepthUnits)
{
  krb::DepthScaler scaler;
  // At 1:500 one millimetre on the page is 0.5 depth units, so the 4 mm picture needs 2.0. The
  // scale must be set before the levels are built, as the update reads it.
  scaler.set_scale(500);
  track->set_depth(scaler);
  RockRange& shell = payload(interval(10, 12, {L"Shell", L"Sand"}));
  RockRange& none = payload(interval(12, 14, {L"Missing"}));
  EXPECT_EQ(shell.minsize(), 0.1) << "a new payload";
  levels();
  EXPECT_DOUBLE_EQ(shell.min_size(), 2.0) << "4 mm at 1:500";
  EXPECT_DOUBLE_EQ(shell.minsize(), 2.0);
  EXPECT_DOUBLE_EQ(none.min_size(), 0.5) << "the 1 mm floor";
  // The area is centred on the origin: a width of 20 starts at -10, and the interval from 10 to
  // 12, 4 mm high on the page, starts at -2.
  EXPECT_EQ(shell.layers().area(), gx::Rect(-10, -2, 20, 4)) << "2 depth units are 4 mm";

  // Outside a document, or off any interval, an update does nothing.
  RockRange loose;
  loose.layers().append(Layer(L"Sand"));
  // The track is in a document and Sand exists, but the payload belongs to no range, so its layer
  // stays unbound.
  loose.update(*track);
  EXPECT_EQ(loose.layers().begin()->glyph(), nullptr);
  krb::BodyRock alone;
  // A clone starts with the values of its source, so the 2.0 checked below is the copied one, left
  // as it was by the update.
  std::unique_ptr<RockRange> off(shell.clone());
  off->update(alone);
  EXPECT_EQ(off->min_size(), 2.0);
}

TEST_F(RockColumn, ACloneBindsOnlyAtItsNextUpdate)
{
  gx::floating::Range& range = interval(10, 12, {L"Shell"});
  levels();
  RockRange& source = payload(range);
  ASSERT_NE(source.layers().begin()->glyph(), nullptr);

  // The test owns the raw copy until the range takes it. The checks in between are EXPECT, which
  // carry on after a failure, where an ASSERT would return and leak it.
  RockRange* copy = source.clone();
  EXPECT_EQ(copy->range(), nullptr);
  EXPECT_EQ(copy->layers().begin()->glyph(), nullptr);
  // Layer equality leaves the bound glyph out: the clone's layer has none while the source's has
  // one, and they still compare equal.
  EXPECT_EQ(*copy->layers().begin(), *source.layers().begin()) << "positions copied";
  EXPECT_EQ(copy->layers().area(), source.layers().area());
  EXPECT_EQ(copy->layers().tile_size(), source.layers().tile_size());
  EXPECT_EQ(copy->min_size(), source.min_size());

  range.set(copy);  // the source is deleted; the clone alone carries the interval
  RockLevels before;
  before.insert(range);
  EXPECT_EQ(before.count(), 0u) << "nothing to draw before the update";
  EXPECT_EQ(levels().count(), 1u);
}

}  // namespace
