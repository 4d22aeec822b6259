// Where a curve's drawn parts lie: the distance of a point from its drawn lines (segments
// between samples included, none across a break), its label and rulers laid inside the
// track's frame, and a track's labels and rulers kept apart when curves are placed by their
// presets.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>
#include <krb/options/options.h>

#include "curve_samples.h"

using samples::add_values;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

krb::curve::Polylines lines(const std::vector<gx::Points2>& parts)
{
  krb::curve::Polylines out;
  for (const gx::Points2& part : parts) {
    out.open_points().insert(out.open_points().end(), part.begin(), part.end());
    out.close();
  }
  return out;
}

// No two labels or rulers of the track overlap.
void expect_apart(const krb::BodyCurves& track)
{
  std::vector<gx::Rect> boxes;
  for (const krb::curve::Curve& c : track.curves()) {
    if (c.label().visible()) boxes.emplace_back(c.label().abs_position(), c.label().text().size);
    if (c.ruller()) boxes.push_back(c.ruller()->bounds());
  }
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const gx::Rect& a = boxes[i];
      const gx::Rect& b = boxes[j];
      EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
          << i << " and " << j;
    }
}

}  // namespace

TEST(CurvePlaces, DistanceFromTheDrawnLinesCountsSegmentsAndNotBreaks)
{
  // A zigzag from 0 to 10 mm and back every 5 mm down, then a break, then a line on at 40 mm.
  const krb::curve::Polylines zigzag =
      lines({{{0, 0}, {10, 5}, {0, 10}, {10, 15}}, {{40, 20}, {40, 30}}});
  struct Case {
    gx::Point2 point;
    double reach;
    double distance;  // Inf: nothing within reach
  };
  // 1 mm across the first segment, which runs 2 mm right for every 1 mm down.
  const gx::Point2 across{1 / std::sqrt(5.0), -2 / std::sqrt(5.0)};
  const Case cases[] = {
      // The middle of a segment, far from both samples.
      {{5, 2.5}, 0.5, 0},
      {{5 + across.x, 2.5 + across.y}, 1.5, 1},
      {{5 + across.x, 2.5 + across.y}, 0.9, Inf},
      // Beyond the ends of a line the nearest point is its end.
      {{10, 17}, 3, 2},
      {{-1, -1}, 2, std::sqrt(2.0)},
      // Between the last point of a line and the first of the next there is no segment.
      {{25, 17.5}, 5, Inf},
      {{40, 25}, 0.1, 0},
      {{41, 31}, 1, Inf},
      {{5, 2.5}, -1, Inf},
  };
  for (const Case& c : cases) {
    const double d = zigzag.distance(c.point, c.reach);
    if (std::isinf(c.distance)) {
      EXPECT_TRUE(std::isinf(d)) << c.point.x << ", " << c.point.y << ": " << d;
    } else {
      EXPECT_NEAR(d, c.distance, 1e-9) << c.point.x << ", " << c.point.y;
    }
  }
  EXPECT_TRUE(std::isinf(krb::curve::Polylines().distance({0, 0}, 10)));
}

class CurvePlacesTest : public samples::CurveTest {
 protected:
  // A track 50 mm wide from x 10, 1 mm a depth unit, its ruler font 8 pt.
  krb::BodyCurves track;
  const gx::Rect frame{10, 0, 50, 100};
  void lay_out() { samples::lay_out(track, frame); }
  bool inside(const gx::Rect& r) const
  {
    return r.x >= frame.x - 1e-9 && r.x + r.w <= frame.x + frame.w + 1e-9;
  }
};

TEST_F(CurvePlacesTest, LabelsAndRulersAreLaidInsideTheTrack)
{
  track.ruller_style().font.size = 8;
  struct Case {
    const char* what;
    double position;  // of the value origin from the track's left edge
    double label_x;   // of the label from the value origin
    bool no_zero;
  };
  // Values 0 to 150 at 10 per cm: the classic ruler's marks at 0, 20, 40 and 60 mm from the
  // origin, its values "0" to "60" centred on them.
  const Case cases[] = {
      {"at the left edge", 0, -5, false},
      {"past the right edge", 45, 20, false},
      // Marks 0 to 2 at 14, 34 and 54 mm: the unit after "40" would end past 60 mm.
      {"its unit past the right edge", 4, 0, false},
      {"a no-zero ruler at the left", 2, 0, true},
      {"a no-zero ruler at the right", 48, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    track.curves().clear();
    auto& curve = add_values(track, {0, 50, 100, 150}, 0, L"CALIPER-LONG-NAME");
    curve.value_scaler().set_scale(10);
    curve.set_position(c.position);
    curve.set_unit(L"API");
    curve.label().set_position({c.label_x, 2});
    if (c.no_zero)
      curve.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
    else
      curve.set_ruller(std::make_unique<krb::curve::ClassicRuller>());
    curve.ruller()->set_position({0, 10});
    if (auto* classic = dynamic_cast<krb::curve::ClassicRuller*>(curve.ruller()))
      classic->set_marks({0, 2});
    lay_out();
    const krb::curve::Label& label = curve.label();
    EXPECT_TRUE(inside({label.abs_position(), label.text().size}));
    const krb::curve::Ruller& ruller = *curve.ruller();
    ASSERT_FALSE(ruller.ink().empty());
    for (const gx::Rect& box : ruller.ink()) EXPECT_TRUE(inside(box)) << box.x << " + " << box.w;
    EXPECT_TRUE(inside(ruller.bounds()));
    if (const auto* classic = dynamic_cast<const krb::curve::ClassicRuller*>(&ruller)) {
      // The ticks stay where the scale puts their values (whole steps, or parts of a step
      // where one step alone falls in the track), inside the track; only the texts move
      // inward.
      ASSERT_FALSE(classic->drawn_marks().empty());
      for (const auto& mark : classic->drawn_marks()) {
        EXPECT_TRUE(mark.x >= frame.x && mark.x <= frame.x + frame.w);
        if (!mark.text.empty())
          EXPECT_NEAR(std::stod(mark.text), curve.value_scaler().from_mm(mark.x - classic->shift()),
                      1e-9);
      }
      // The unit is drawn, inside the track as the ink shows.
      EXPECT_FALSE(std::isnan(classic->unit_at().x));
    }
  }
}

TEST_F(CurvePlacesTest, ANoZeroRulerWiderThanItsTrackPutsItsTextsAboveTheBar)
{
  // A bar of 2 x 20 mm with texts beside it does not fit 45 mm: the texts go above its ends.
  auto& curve = add_values(track, {0, 10}, 0, L"SP");
  curve.value_scaler().set_scale(10);
  curve.set_position(25);
  curve.set_unit(L"mV");
  curve.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  curve.ruller()->set_position({0, 20});
  samples::lay_out(track, {10, 0, 45, 100});
  const auto& r = dynamic_cast<const krb::curve::NoZeroRuller&>(*curve.ruller());
  EXPECT_LT(r.left_at().y, r.origin_y());
  EXPECT_NEAR(r.left_at().x, r.bar_x() - r.step(), 1e-9);
  for (const gx::Rect& box : r.ink()) EXPECT_TRUE(box.x >= 10 && box.x + box.w <= 55 + 1e-9);
}

TEST_F(CurvePlacesTest, CurvesSharingTheirPresetPlacesAreMovedDownInTheirOrder)
{
  // Three curves whose presets all put the label at the top row and a classic ruler at the
  // top (their data starts there): presets as a whole log's three families would give.
  krb::CurveOptions preset;
  preset.label.pos = {2, 0};
  preset.ruller.type = 1;
  for (const wchar_t* name : {L"GR", L"ILD", L"RHOB"}) krb::options().curves[name] = preset;
  auto& gr = add_values(track, {10, 20, 30}, 0, L"GR");
  lay_out();
  track.arrange();
  lay_out();
  // Alone, a curve keeps its label's preset place; its ruler, over the label, goes below it.
  EXPECT_EQ(gr.label().position().y, 0);
  const gx::Rect label(gr.label().abs_position(), gr.label().text().size);
  EXPECT_GE(gr.ruller()->bounds().y, label.y + label.h);

  add_values(track, {1, 2, 3}, 0, L"ILD");
  add_values(track, {2, 2.5, 3}, 0, L"RHOB");
  lay_out();
  track.arrange();
  lay_out();
  expect_apart(track);
  // In the order of the curves: each label lies below the one before.
  EXPECT_EQ(track.curves()[0].label().position().y, 0);
  EXPECT_GT(track.curves()[1].label().position().y, track.curves()[0].label().position().y);
  EXPECT_GT(track.curves()[2].label().position().y, track.curves()[1].label().position().y);
  // The presets stay as they were.
  for (const wchar_t* name : {L"GR", L"ILD", L"RHOB"}) {
    EXPECT_EQ(krb::options().curves.at(name).label.pos.y, 0);
  }

  // Placing from the second curve on leaves the first where it is, even over the others.
  track.curves()[0].label().set_position({2, 40});
  const double ild = track.curves()[1].label().position().y;
  lay_out();
  track.separate(1);
  EXPECT_EQ(track.curves()[0].label().position().y, 40);
  EXPECT_EQ(track.curves()[1].label().position().y, ild);
}

TEST_F(CurvePlacesTest, ARulerWhoseTextsChangeSidesWhenMovedIsPlacedByItsNewShape)
{
  // In a track too narrow for texts beside the bar, a no-zero ruler at the top puts them below
  // it; moved down below a classic ruler, it puts them above, where they would lie over that
  // ruler unless its new shape is placed.
  const gx::Rect narrow{10, 0, 45, 100};
  auto& gr = add_values(track, {10, 20, 30}, 0, L"GR");
  gr.value_scaler().set_scale(10);
  gr.label().set_visible(false);
  gr.ruller()->set_position({0, 0});
  auto& sp = add_values(track, {0, 10}, 0, L"SP");
  sp.value_scaler().set_scale(10);
  sp.set_position(25);
  sp.set_unit(L"mV");
  sp.label().set_visible(false);
  sp.set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  sp.ruller()->set_position({0, 0});
  samples::lay_out(track, narrow);
  const auto& r = dynamic_cast<const krb::curve::NoZeroRuller&>(*sp.ruller());
  ASSERT_GT(r.left_at().y, r.origin_y()) << "the texts lie below the bar at the top";
  track.separate(1);
  samples::lay_out(track, narrow);
  EXPECT_LT(r.left_at().y, r.origin_y()) << "the texts lie above the bar lower down";
  expect_apart(track);
}

TEST_F(CurvePlacesTest, NamesStandOnTheirRulersStackedUpwardAboveTheDataWhereThereIsRoom)
{
  // Four curves whose presets all put the name at the top row; their data starts at depth
  // 70, so their pairs have room above it. One ruler is a no-zero bar.
  krb::CurveOptions preset;
  preset.label.pos = {2, 0};
  for (const wchar_t* name : {L"GR", L"ILD", L"RHOB"}) krb::options().curves[name] = preset;
  preset.ruller.type = 2;
  krb::options().curves[L"SP"] = preset;
  struct Case {
    double data_top;  // first data depth, 1 mm a depth unit
    int upward;       // pairs that stand above it: -1 some but not all
  };
  // With the data at 70 every pair fits above it; at 22 only the first ones do, and the
  // others go down from their data, past everything placed; at 0 all go down.
  const Case cases[] = {{70, 4}, {22, -1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_top);
    track.curves().clear();
    add_values(track, {10, 20, 30}, c.data_top, L"GR");
    add_values(track, {1, 2, 3}, c.data_top, L"ILD");
    add_values(track, {-20, 5}, c.data_top + 5, L"SP");
    add_values(track, {2, 2.5, 3}, c.data_top, L"RHOB");
    lay_out();
    track.arrange();
    lay_out();
    expect_apart(track);
    double above = c.data_top;
    int upward = 0;
    for (std::size_t i = 0; i < track.curves().size(); ++i) {
      const krb::curve::Curve& curve = track.curves()[i];
      const gx::Rect name(curve.label().abs_position(), curve.label().text().size);
      const gx::Rect& ruler = curve.ruller()->bounds();
      // The name touches its ruler's top, over the same part of the track.
      EXPECT_NEAR(name.y + name.h, ruler.y, 1e-5) << i;
      EXPECT_TRUE(inside(name) && inside(ruler)) << i;
      if (ruler.y + ruler.h <= c.data_top + 1e-6) {
        // In the file's order, each pair above the one before, the first on the data.
        EXPECT_EQ(upward, static_cast<int>(i)) << "the pairs above the data come first";
        EXPECT_LE(ruler.y + ruler.h, above + 1e-6) << i;
        EXPECT_GE(name.y, frame.y) << i;
        if (i == 0) {
          EXPECT_NEAR(ruler.y + ruler.h, c.data_top - 0.5, 1e-6);
        }
        above = name.y;
        ++upward;
      } else {
        EXPECT_GE(name.y, c.data_top - 1e-6) << i << " goes down from the data";
      }
    }
    if (c.upward >= 0) {
      EXPECT_EQ(upward, c.upward);
    } else {
      EXPECT_GT(upward, 0);
      EXPECT_LT(upward, 4);
    }
  }
}
