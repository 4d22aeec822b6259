// The view cache kept across layouts: rebuilt when anything it is built from changed, the same
// as one built from scratch, and kept when nothing changed.

#include <krb/curve/curve.h>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "curve_samples.h"

using samples::add_curve;
using samples::add_values;
using samples::describe;
using samples::lay_out;
using samples::mm_per_unit;
using samples::same_lists;

namespace {

using ViewCache = krb::curve::Curve::ViewCache;

// Shared by the tests so that two tracks can be laid out alike, which is what lets a copy take
// over its source's view further down.
const gx::Rect Track{10, 0, 20, 100};

// Exactly the same lists: a kept view must not drift from a new one.
void expect_same_view(const ViewCache& kept, const ViewCache& fresh, const char* what)
{
  // With tolerance 0 the coordinates must match exactly, and a NaN coordinate fails as well, even
  // against another NaN.
  EXPECT_TRUE(same_lists(kept.lines, fresh.lines, 0))
      << what << ": " << describe(kept.lines) << " / " << describe(fresh.lines);
  EXPECT_TRUE(same_lists(kept.lo_fills, fresh.lo_fills, 0)) << what;
  EXPECT_TRUE(same_lists(kept.hi_fills, fresh.hi_fills, 0)) << what;
  EXPECT_TRUE(same_lists(kept.fill_lines, fresh.fill_lines, 0)) << what;
}

// A copy starts without a view. Laid out elsewhere first, it cannot take over the view of the
// curve it was copied from: its layout in the track then builds one from scratch.
ViewCache built_from_scratch(const krb::curve::Curve& curve, const krb::BodyCurves& track)
{
  // Must be called while views are not held, as both layouts below have to build. The count of 2
  // proves that neither view was taken over from the curve.
  std::unique_ptr<krb::curve::Curve> fresh(curve.clone());
  EXPECT_EQ(fresh->view_builds(), 0u);
  EXPECT_TRUE(fresh->view().lines.empty());
  krb::BodyCurves elsewhere;
  const gx::Rect& b = track.bounds();
  lay_out(elsewhere, {b.x + 7, b.y + 3, 33, 44});
  fresh->update(elsewhere);
  fresh->update(track);
  EXPECT_EQ(fresh->view_builds(), 2u);
  // Returned by value, because the clone that holds the view is destroyed here.
  return fresh->view();
}

class CurveViewCacheTest : public samples::CurveTest {};

TEST_F(CurveViewCacheTest, RebuildsAfterEveryKindOfChangeAndOnlyThen)
{
  struct Change {
    const char* what;
    std::function<void(krb::BodyCurves&, krb::curve::SDiagramm&)> apply;
  };
  // The changes add up: each is applied to what the rows before left, so their order matters.
  // "Linear again" needs the logarithmic row before it, and the depth scale row repeats the range
  // and top of the row above so that only the scale differs.
  const std::vector<Change> changes = {
      {"data edited", [](auto&, auto& c) { c.edit_data()[3] = 95; }},
      {"start depth moved", [](auto&, auto& c) { c.set_start_depth(4); }},
      {"pen",
       [](auto&, auto& c) {
         c.set_pen(gx::Pen{gx::Color::BLUE, 1, gx::Pen::Solid});
       }},
      {"fill value", [](auto&, auto& c) { c.set_fill_value(30); }},
      {"fill brush",
       [](auto&, auto& c) {
         c.set_lo_brush(gx::Brush{gx::Color::GREEN, 0});
       }},
      {"fill pen",
       [](auto&, auto& c) {
         // Colours and pens are not part of expect_same_view, which compares points only, so for
         // rows like this one the build count is the real check.
         c.set_fill_pen(gx::Pen{gx::Color::RED, 1, gx::Pen::Solid});
       }},
      {"fill removed", [](auto&, auto& c) { c.set_fill_value(gx::NaN); }},
      {"value scale", [](auto&, auto& c) { c.value_scaler().set_scale(40); }},
      {"logarithmic scale", [](auto&, auto& c) { c.value_scaler().set_log_base(10); }},
      {"linear again", [](auto&, auto& c) { c.value_scaler().set_log_base(0); }},
      {"curve position", [](auto&, auto& c) { c.set_position(5); }},
      {"track moved",
       [](auto& t, auto&) {
         t.set_bounds({40, 10, 20, 100});
       }},
      {"track resized",
       [](auto& t, auto&) {
         t.set_bounds({40, 10, 35, 60});
       }},
      {"depth range", [](auto& t, auto&) { t.set_depth(mm_per_unit(10, 6)); }},
      {"depth scale",
       [](auto& t, auto&) {
         krb::DepthScaler s = mm_per_unit(10, 6);
         s.set_scale(500);
         t.set_depth(s);
       }},
  };

  krb::BodyCurves track;
  // The values lie on both sides of the fill value 50 and have a gap, so the view has fills and a
  // broken line. At 20 units per 10 mm the value 60 falls at 30 mm, beyond the track's width of
  // 20.
  auto& curve = add_values(track, {10, 60, gx::NaN, 20, 80, 45, 5, 70}, 0);
  curve.value_scaler().set_scale(20);
  curve.set_fill_value(50);
  lay_out(track, Track);
  // Empty lists would compare equal after every change, so the test stops here if there is nothing
  // to compare.
  ASSERT_FALSE(curve.view().lines.empty());
  ASSERT_FALSE(curve.view().hi_fills.empty());

  for (const Change& change : changes) {
    const std::size_t builds = curve.view_builds();
    change.apply(track, curve);
    track.update();
    EXPECT_EQ(curve.view_builds(), builds + 1) << change.what;
    expect_same_view(curve.view(), built_from_scratch(curve, track), change.what);

    // A second layout without a change must keep the view. After the fill is removed its value is
    // NaN, and a plain comparison with the remembered value would find a change at each layout.
    track.update();
    EXPECT_EQ(curve.view_builds(), builds + 1) << change.what << ", then nothing";
    expect_same_view(curve.view(), built_from_scratch(curve, track), change.what);
  }
}

TEST_F(CurveViewCacheTest, EveryKindKeepsItsViewUntilItsDataIsEdited)
{
  krb::BodyCurves track;
  auto& s = add_values(track, {10, 60, 20}, 0);
  auto& d = add_curve<krb::curve::DDiagramm>(track, L"D");
  d.edit_data().insert(1, 30);
  d.edit_data().insert(5, 40);
  auto& h = add_curve<krb::curve::Histogramm>(track, L"H");
  h.edit_data().add({{1, 3}, 20});
  lay_out(track, Track);
  const std::vector<krb::curve::Curve*> curves = {&s, &d, &h};
  for (const auto* c : curves) EXPECT_EQ(c->view_builds(), 1u);

  track.update();
  for (const auto* c : curves) EXPECT_EQ(c->view_builds(), 1u);

  // The step curve is left unedited, so its count staying at 1 shows that an edit outdates the
  // view of the edited curve only.
  d.edit_data().insert(8, 10);
  h.edit_data().add({{3, 6}, 25});
  track.update();
  EXPECT_EQ(s.view_builds(), 1u);
  EXPECT_EQ(d.view_builds(), 2u);
  EXPECT_EQ(h.view_builds(), 2u);
  for (const auto* c : curves) expect_same_view(c->view(), built_from_scratch(*c, track), "kind");
}

// Layouts while views are held build none, also where the views of long curves would be built
// on other threads; the first layout after builds each once, as from scratch.
TEST_F(CurveViewCacheTest, HeldLayoutsLeaveTheViewsToTheNextLayout)
{
  krb::BodyCurves track;
  std::vector<double> values(80000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = double(i % 97);
  auto& a = add_values(track, values, 0, L"A");
  auto& b = add_values(track, values, 0, L"B");
  lay_out(track, Track);
  EXPECT_EQ(a.view_builds(), 1u);
  // Moving both curves outdates their views; otherwise the layouts below would have nothing to
  // build, held or not.
  a.set_position(3);
  b.set_position(4);
  {
    // The hold lasts as long as this object, so the inner braces decide when views may be built
    // again.
    const krb::curve::HeldViews held;
    track.update();
    track.update();
    EXPECT_EQ(a.view_builds(), 1u);
    EXPECT_EQ(b.view_builds(), 1u);
    // An outdated view is emptied during the hold, not left showing the old position.
    EXPECT_TRUE(a.view().lines.empty());
  }
  EXPECT_FALSE(krb::curve::HeldViews::held());
  track.update();
  // This second layout must add nothing: the count of 2 below is one build before the hold and one
  // after it.
  track.update();
  for (const krb::curve::Curve* c : {&a, &b}) {
    EXPECT_EQ(c->view_builds(), 2u);
    EXPECT_FALSE(c->view().lines.empty());
    expect_same_view(c->view(), built_from_scratch(*c, track), "after the hold");
  }
}

TEST_F(CurveViewCacheTest, CopiesSharingDataKeepViewsOfTheirOwn)
{
  krb::BodyCurves track;
  auto& source = add_values(track, {10, 60, 20, 80}, 0);
  lay_out(track, Track);

  krb::BodyCurves other;
  std::unique_ptr<krb::curve::Curve> copy(source.clone());
  auto& twin = static_cast<krb::curve::SDiagramm&>(*copy);
  // The same bounds and depth axis as the source's track, the condition for taking over its view.
  // The copy is not among this track's curves, so it is updated by hand.
  lay_out(other, Track);
  twin.update(other);
  EXPECT_EQ(twin.view_builds(), 0u) << "the same view as the source's: taken over";
  // The same object, not an equal one: until one of them changes, both curves use a single view.
  EXPECT_EQ(&twin.view(), &source.view());

  // The source's edit leaves the copy's data and view as they were, and the other way round.
  source.edit_data()[1] = 0;
  track.update();
  twin.update(other);
  // The copy still counts no build, since it goes on using the view it took over while the source
  // has built a new one.
  EXPECT_EQ(twin.view_builds(), 0u);
  EXPECT_NE(&twin.view(), &source.view());
  EXPECT_EQ(twin.data()[1], 60);
  expect_same_view(twin.view(), built_from_scratch(twin, other), "copy after source edit");

  twin.edit_data()[2] = 0;
  // Taken after the copy's edit, so that a rebuild of the source caused by that edit would be
  // noticed.
  const std::size_t builds = source.view_builds();
  track.update();
  twin.update(other);
  EXPECT_EQ(source.view_builds(), builds);
  EXPECT_EQ(twin.view_builds(), 1u);
  expect_same_view(source.view(), built_from_scratch(source, track), "source after copy edit");
  expect_same_view(twin.view(), built_from_scratch(twin, other), "copy after its edit");
}

}  // namespace
