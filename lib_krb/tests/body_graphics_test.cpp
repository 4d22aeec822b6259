// The graphics track: lines joined into polylines, the view built from the stored shapes, the
// depths the shapes cover and copies that convert for themselves.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <gx/shape2/shape.h>

#include "block_samples.h"

using samples::add;

namespace {

namespace shape2 = gx::shape2;

// Adds lines, rectangles, arrows and texts to a graphics track and compares two sets of shapes:
// the stored ones, in the track's own coordinates, and the view that update converts to page
// coordinates. Joining is checked on the stored polylines, which this helper lists in storage
// order, skipping shapes of other kinds. The view has to be read after an update, either of the
// track itself or of the document that places it. A copied track must build its view from its own
// place in its new document.
std::vector<gx::Points2> polylines(const krb::BodyGraphics& track)
{
  std::vector<gx::Points2> out;
  for (const auto& shape : track.shapes())
    if (auto* line = dynamic_cast<const shape2::Polyline*>(shape.get()))
      out.push_back(line->points());
  return out;
}

gx::Points2 points(std::vector<gx::Point2> list)
{
  gx::Points2 out;
  out.assign(list.begin(), list.end());
  return out;
}

}  // namespace

TEST(BodyGraphics, TouchingLinesOfOneStyleJoin)
{
  krb::BodyGraphics one;
  one.add_line({0, 10}, {5, 10}, gx::Pen::Solid);
  one.add_line({5, 10}, {5, 20}, gx::Pen::Solid);
  // Starts at the first point of the joined line, so its far end goes in front: the result begins
  // at (-5, 10) although this line came last.
  one.add_line({0, 10}, {-5, 10}, gx::Pen::Solid);
  EXPECT_EQ(polylines(one),
            (std::vector<gx::Points2>{points({{-5, 10}, {0, 10}, {5, 10}, {5, 20}})}));

  krb::BodyGraphics two;
  two.set_pen({gx::Color::RED, 0.3, gx::Pen::Solid});
  two.add_line({0, 10}, {5, 10}, gx::Pen::Solid);
  two.add_line({5, 10}, {5, 20}, gx::Pen::Dash);
  // The dashed line was added in between, yet this one still joins the first polyline: the search
  // is not limited to the newest shape.
  two.add_line({0, 10}, {-5, 10}, gx::Pen::Solid);
  EXPECT_EQ(polylines(two), (std::vector<gx::Points2>{points({{-5, 10}, {0, 10}, {5, 10}}),
                                                      points({{5, 10}, {5, 20}})}));
  auto* dashed = dynamic_cast<const shape2::Polyline*>(two.shapes().members()[1].get());
  // The style comes from the add_line argument, while colour and width come from the track's pen.
  EXPECT_EQ(dashed->pen, (gx::Pen{gx::Color::RED, 0.3, gx::Pen::Dash}));
}

TEST(BodyGraphics, EachMatchCaseInItsOrder)
{
  struct Case {
    gx::Point2 a, b;
    gx::Points2 expected;
  };
  // The stored line runs (0, 0) to (1, 0).
  const Case cases[] = {
      {{0, 0}, {-1, 0}, points({{-1, 0}, {0, 0}, {1, 0}})},     // a on the first point
      {{-1, 0}, {0, 0}, points({{-1, 0}, {0, 0}, {1, 0}})},     // b on the first point
      {{1, 0}, {2, 0}, points({{0, 0}, {1, 0}, {2, 0}})},       // a on the last point
      {{2, 0}, {1.0004, 0}, points({{0, 0}, {1, 0}, {2, 0}})},  // b on the last point
  };
  for (const Case& c : cases) {
    // A new track for each case, so that a join made by one cannot lengthen the line the next one
    // meets.
    krb::BodyGraphics track;
    track.add_line({0, 0}, {1, 0}, gx::Pen::Solid);
    track.add_line(c.a, c.b, gx::Pen::Solid);
    // In the last case 1.0004 still counts as touching the stored end at 1, and the expected list
    // keeps 1. Ends are thus matched within a small tolerance.
    EXPECT_EQ(polylines(track), std::vector<gx::Points2>{c.expected}) << c.a.x << "," << c.b.x;
  }
}

TEST(BodyGraphics, AClosedPolylineIsNeverJoined)
{
  krb::BodyGraphics track;
  gx::Points2 triangle = points({{0, 0}, {5, 0}, {5, 5}});
  track.shapes().push_back(std::make_unique<shape2::Polyline>(triangle, true, false, track.pen(),
                                                              gx::Brush(gx::Color::BLACK, 1)));
  // Starts exactly on the triangle's last corner with the same pen, so being closed is what stands
  // against a join.
  track.add_line({5, 5}, {9, 9}, gx::Pen::Solid);
  ASSERT_EQ(track.shapes().size(), 2u);
  EXPECT_EQ(polylines(track)[1], points({{5, 5}, {9, 9}}));
}

TEST(BodyGraphics, DataRangeCoversTheShapesTextsByTheirPosition)
{
  krb::BodyGraphics track;
  // With no shapes there is no depth to report, and the range is invalid, not 0 to 0.
  EXPECT_FALSE(track.data_range().valid());
  track.add_text({2, 120}, 12, L"a tall text whose box would pass its depth");
  track.add_rect({0, 100, 5, 10});
  // The rectangle gives 100 to 110 and the text adds the single depth 120. Counting the text's box
  // would push the end past 120.
  EXPECT_EQ(track.data_range(), gx::Range(100, 120));
}

TEST(BodyGraphics, MovingTheTrackMovesTheViewNotTheStoredShapes)
{
  krb::Document doc;
  auto& body = add<krb::Body>(doc);
  body.set_depth({0, 100});
  auto& spacer = add<krb::EmptyBlock>(body);
  // Stands in front of the track, so its width decides the track's x; the track itself is not
  // touched when it moves.
  spacer.set_size(5);
  auto& track = add<krb::BodyGraphics>(body);
  track.add_line({1, 10}, {4, 20}, gx::Pen::Solid);
  track.add_rect({0, 30, 5, 10});
  track.add_arrow({1, 50}, {2, 60});
  track.add_text({3, 70}, 8, L"t");
  doc.update();
  ASSERT_EQ(track.view().size(), 4u);
  std::vector<gx::Rect> before;
  for (const auto& s : track.view()) before.push_back(s->bounds());
  const gx::Rect stored = track.shapes().bounds();

  // From 5 to 35: the track and its whole view must shift right by 30, with y unchanged.
  spacer.set_size(35);
  doc.update();
  ASSERT_EQ(track.view().size(), 4u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const gx::Rect after = track.view().members()[i]->bounds();
    EXPECT_NEAR(after.x, before[i].x + 30, 1e-9) << i;
    EXPECT_NEAR(after.y, before[i].y, 1e-9) << i;
  }
  EXPECT_EQ(track.shapes().bounds(), stored);
  const auto* line = dynamic_cast<const shape2::Polyline*>(track.view().members()[0].get());
  EXPECT_EQ(line->points()[0], track.shape_scaler().to_global(gx::Point2{1, 10}));
  // The way back from page to track coordinates must give the stored point again, at the track's
  // new place.
  EXPECT_EQ(track.shape_scaler().to_local(line->points()[0]), (gx::Point2{1, 10}));
}

TEST(BodyGraphics, AGroupConvertsToAGroupOfAllItsMembers)
{
  krb::BodyGraphics track;
  auto group = std::make_unique<shape2::Group>();
  group->push_back(
      std::make_unique<shape2::Polyline>(gx::Point2{0, 0}, gx::Point2{1, 1}, track.pen()));
  auto inner = std::make_unique<shape2::Group>();
  inner->push_back(std::make_unique<shape2::Rect>(gx::Rect{0, 5, 2, 2}, track.pen(),
                                                  gx::Brush(gx::Color::BLACK, 1)));
  group->push_back(std::move(inner));
  group->push_back(std::make_unique<shape2::Group>());  // empty: gives nothing
  track.shapes().push_back(std::move(group));
  // An empty group at the top level is dropped as well, hence one shape in the view and not two.
  track.shapes().push_back(std::make_unique<shape2::Group>());
  track.update();
  ASSERT_EQ(track.view().size(), 1u);
  const auto* converted = dynamic_cast<const shape2::Group*>(track.view().members()[0].get());
  ASSERT_NE(converted, nullptr);
  ASSERT_EQ(converted->size(), 2u);
  EXPECT_NE(dynamic_cast<const shape2::Polyline*>(converted->members()[0].get()), nullptr);
  const auto* nested = dynamic_cast<const shape2::Group*>(converted->members()[1].get());
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->bounds(), track.shape_scaler().to_global(gx::Rect{0, 5, 2, 2}));
  // The line covers (0, 0) to (1, 1) and the nested rectangle (0, 5) to (2, 7), so together they
  // fill a box 2 wide and 7 high.
  gx::Rect all = track.shape_scaler().to_global(gx::Rect{0, 0, 2, 7});
  EXPECT_EQ(converted->bounds(), all);
}

TEST(BodyGraphics, ACopyConvertsThroughItsOwnPositionAfterTheSourceIsGone)
{
  // Held by pointer so that it can be destroyed before the copy is first updated; a copy still
  // leaning on the old document would then fail.
  auto source = std::make_unique<krb::Document>();
  auto& body = add<krb::Body>(*source);
  body.set_depth({0, 100});
  auto& track = add<krb::BodyGraphics>(body);
  track.add_line({1, 10}, {4, 20}, gx::Pen::Solid);
  source->update();

  krb::Document other;
  auto& other_body = add<krb::Body>(other);
  other_body.set_depth({0, 50});
  // Depths and scale differ from the source's, so a position converted with the old scaler would
  // not match.
  other_body.set_scale(500);
  // Pushes the copy off the left edge. At x 0 a conversion that forgot the track's position would
  // go unnoticed.
  add<krb::EmptyBlock>(other_body);
  auto& copy = static_cast<krb::BodyGraphics&>(other_body.append(track.clone()));
  source.reset();
  other.update();
  ASSERT_EQ(copy.view().size(), 1u);
  const auto* line = dynamic_cast<const shape2::Polyline*>(copy.view().members()[0].get());
  EXPECT_DOUBLE_EQ(line->points()[0].x, copy.bounds().x + 1);
  EXPECT_DOUBLE_EQ(line->points()[0].y, copy.scaler().to_mm(10));
  EXPECT_GT(copy.bounds().x, 0);
}
