/*
 * Checks how a Body lays out its tracks: the depths it shows, its height, where the tracks land
 * and which axis they are given. The layout tests set up a body and its children and then call
 * update(), which settles the shown range and hands bounds and scaler down to the tracks, so both
 * are read after that call. Data ranges and refused axis values need no layout. The heights rest
 * on the default scale of 200, where a metre of depth takes 5 mm.
 */
#include <krb/block/body.h>

#include <cmath>

#include <io/error.h>

#include <gtest/gtest.h>

#include "block_samples.h"

using samples::add;

namespace {

const double NaN = gx::NaN;

// A track with data from min to max.
krb::BodyColors& add_data(krb::Body& body, double min, double max)
{
  auto& track = add<krb::BodyColors>(body);
  track.ranges().insert({min, max}, gx::Range::EMPTY, nullptr);
  return track;
}

// A track that widens itself by 10 mm whenever it is laid out.
class Growing : public krb::EmptyBlock {
 public:
  krb::Block* clone() const override { return new Growing(*this); }
  void update() override { set_size(size() + 10); }
};

}  // namespace

TEST(Body, DepthsShown)
{
  struct Case {
    const char* what;
    // A NaN end is unset and comes from the data, or is 0 without data: {NaN, 150} over data from
    // 10 to 80 shows 10 to 150, and 140 m * 5 gives 700 mm. {100, NaN} over the same data would
    // run from 100 back to 80, so it collapses to {100, 100}.
    gx::Range depth;
    gx::Range data;  // NaN: no track with data
    double log_base;
    gx::Range shown;
    // In mm. The depths 0 to 100 take 500 on a linear axis (log base NaN) but 4000 with log base
    // 10.
    double height;
  };
  const Case cases[] = {
      {"nothing", {NaN, NaN}, {NaN, NaN}, NaN, {0, 0}, 0},
      {"the data, never above 0", {NaN, NaN}, {-5, 120}, NaN, {0, 120}, 600},
      {"the data below a set top", {NaN, 150}, {10, 80}, NaN, {10, 150}, 700},
      {"a set top below the data", {100, NaN}, {10, 80}, NaN, {100, 100}, 0},
      {"a reversed depth", {200, 100}, {10, 80}, NaN, {0, 0}, 0},
      {"a set bottom above 0", {NaN, -5}, {NaN, NaN}, NaN, {0, 0}, 0},
      {"a valid depth as it is", {-10, 50}, {10, 80}, NaN, {-10, 50}, 300},
      {"logarithmic", {0, 100}, {NaN, NaN}, 10, {0, 100}, 4000},
  };
  for (const Case& c : cases) {
    krb::Body body;
    body.set_depth(c.depth);
    body.set_log_base(c.log_base);
    if (!std::isnan(c.data.min)) add_data(body, c.data.min, c.data.max);
    body.update();
    EXPECT_EQ(body.scaler().range(), c.shown) << c.what;
    EXPECT_NEAR(body.bounds().h, c.height, 1e-9) << c.what;
  }
}

TEST(Body, PlacesTracksSideBySide)
{
  krb::Body body;
  body.set_bounds({7, 40, 0, 0});
  body.set_depth({0, 100});
  auto& a = add<krb::EmptyBlock>(body);
  auto& stranger = add<krb::HeaderTable>(body);
  stranger.table().resize(3, 1);
  auto& b = add<krb::BodyColors>(body);
  auto& c = add<krb::BodyTable>(body);
  body.update();
  // Widths add up from the body's own x: 7 + 20 = 27, 27 + 1 = 28, and the last 20 make the body
  // 41 wide. The header table between a and b takes no room because it is not a BodyBlock.
  EXPECT_EQ(a.bounds(), gx::Rect(7, 40, 20, 500));
  EXPECT_EQ(b.bounds(), gx::Rect(27, 40, 1, 500));
  EXPECT_EQ(c.bounds(), gx::Rect(28, 40, 20, 500));
  EXPECT_EQ(body.bounds(), gx::Rect(7, 40, 41, 500));
  EXPECT_EQ(stranger.bounds(), gx::Rect(0, 0, 0, 0)) << "neither placed nor updated";
  for (const krb::BodyBlock* t :
       {static_cast<krb::BodyBlock*>(&a), static_cast<krb::BodyBlock*>(&c)}) {
    EXPECT_EQ(t->scaler().top(), 40);
    EXPECT_EQ(t->scaler().range(), gx::Range(0, 100));
  }
}

TEST(Body, ATracksNewSizeCountsAtTheNextLayout)
{
  krb::Body body;
  body.set_depth({0, 10});
  auto& growing = add<Growing>(body);
  auto& next = add<krb::EmptyBlock>(body);
  body.update();
  // The body reads a track's size before updating it: the first layout places 20 mm, and only then
  // does the size become 30.
  EXPECT_EQ(growing.size(), 30);
  EXPECT_EQ(growing.bounds().w, 20);
  EXPECT_EQ(next.bounds().x, 20);
  body.update();
  EXPECT_EQ(growing.bounds().w, 30);
  EXPECT_EQ(next.bounds().x, 30);
}

TEST(Body, TheScalerReachesTracksBelowTracksOnly)
{
  krb::Body body;
  body.set_scale(500);
  auto& table = add<krb::BodyTable>(body);
  auto& nested = add<krb::BodyColors>(table);
  // The HeaderGroup is no BodyBlock, so it breaks the chain and the track under it keeps the
  // default 200.
  auto& under_other =
      add<krb::BodyColors>(add<krb::HeaderGroup>(table, L"", krb::HeaderGroup::Free));
  body.update();
  EXPECT_EQ(table.scaler().scale(), 500);
  EXPECT_EQ(nested.scaler().scale(), 500);
  EXPECT_EQ(under_other.scaler().scale(), 200);
}

TEST(Body, DataRanges)
{
  krb::Body body;
  EXPECT_FALSE(body.data_range().valid());
  auto& colors = add_data(body, 10, 20);
  EXPECT_EQ(colors.data_range(), gx::Range(10, 20));
  add_data(body, 5, 15);
  auto& empty = add<krb::EmptyBlock>(body);
  auto& ruller = add<krb::BodyRuller>(body);
  auto& text = add<krb::BodyText>(body);
  for (const krb::BodyBlock* t :
       {static_cast<const krb::BodyBlock*>(&empty), static_cast<const krb::BodyBlock*>(&ruller),
        static_cast<const krb::BodyBlock*>(&text)}) {
    // NaN is unequal to itself, so each end is tested with isnan.
    EXPECT_TRUE(std::isnan(t->data_range().min)) << t->name();
    EXPECT_TRUE(std::isnan(t->data_range().max)) << t->name();
  }
  // The tracks without data do not spoil the union of 10 to 20 and 5 to 15.
  EXPECT_EQ(body.data_range(), gx::Range(5, 20));
}

// Scale and log base come from files and dialogs: bad values are refused, the body unchanged.
TEST(Body, RefusesScalesAndLogBasesTheAxisCannotTake)
{
  struct Case {
    double scale, log_base;
    bool ok;
  };
  const Case cases[] = {
      {1, NaN, true},      {500, 10, true},   {1.5, 1.0001, true},
      {0.999, NaN, false}, {NaN, NaN, false}, {-200, NaN, false},
      {200, 1, false},     {200, 0.5, false}, {200, -10, false},
  };
  for (const Case& c : cases) {
    krb::Body body;
    try {
      // A refused scale throws before the log base is tried, so the log base is still NaN in the
      // handler either way.
      body.set_scale(c.scale);
      body.set_log_base(c.log_base);
      EXPECT_TRUE(c.ok) << c.scale << ", " << c.log_base;
      EXPECT_EQ(body.scaler().scale(), c.scale);
    } catch (const io::Error& e) {
      EXPECT_FALSE(c.ok) << c.scale << ", " << c.log_base << ": " << e.what();
      // Negated so that a NaN scale counts as refused too; c.scale < 1 would be false for it.
      const bool scale_refused = !(c.scale >= 1);
      EXPECT_EQ(body.scaler().scale(), scale_refused ? 200 : c.scale);
      EXPECT_TRUE(std::isnan(body.scaler().log_base()));
    }
  }
}
