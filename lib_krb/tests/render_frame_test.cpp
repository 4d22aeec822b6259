// The renderer's frame: visibility, borders, clips, size grids and which block kind draws what,
// checked on call logs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gx/gui/graphics.h>
#include <gx/gui/recording_graphics.h>
#include <gx/shape2/shape.h>

#include <krb/gui/render.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

const std::string Hollow = "set_brush(000000, 1)";

std::string pen_call(const gx::Pen& pen)
{
  return "set_pen(" + RecordingGraphics::str(pen) + ")";
}

std::string rect_call(const gx::Rect& r)
{
  return "draw_rect(" + RecordingGraphics::str(r) + ")";
}

// The three calls of a visible block's frame in the document's pen.
Calls frame(const gx::Pen& pen, const gx::Rect& r)
{
  return {pen_call(pen), Hollow, rect_call(r)};
}

Calls join(std::initializer_list<Calls> parts)
{
  Calls all;
  for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Each line stands at the running sum of the sizes and the last sum gets none: from x = 10, sizes
// 5, 7 and 9 give lines at 15 and 22 but not at 31. So one size, or none, draws nothing.
TEST(RenderFrame, SizeGridsDrawTheInnerSeparatorsOnly)
{
  struct Case {
    const char* name;
    bool vertical;
    gx::Rect rect;
    std::vector<double> sizes;
    Calls expected;
  };
  const gx::Rect r{10, 20, 100, 30};
  // The two directions differ on a flat rectangle: vertical separators are dropped at a height of
  // 0 or 0.0009, where they would have next to no length, while horizontal ones keep their full
  // width and are drawn. A NaN top drops the vertical ones too.
  const Case cases[] = {
      {"vert empty", true, r, {}, {}},
      {"vert one size", true, r, {5}, {}},
      {"vert three sizes",
       true,
       r,
       {5, 7, 9},
       {"draw_line(15, 20, 15, 50)", "draw_line(22, 20, 22, 50)"}},
      {"vert zero height", true, {10, 20, 100, 0}, {5, 7, 9}, {}},
      {"vert below tolerance", true, {10, 20, 100, 0.0009}, {5, 7}, {}},
      {"vert unset top", true, {10, gx::NaN, 100, 30}, {5, 7, 9}, {}},
      {"horz empty", false, r, {}, {}},
      {"horz three sizes",
       false,
       r,
       {5, 7, 9},
       {"draw_line(10, 25, 110, 25)", "draw_line(10, 32, 110, 32)"}},
      {"horz zero height still drawn",
       false,
       {10, 20, 100, 0},
       {5, 7},
       {"draw_line(10, 25, 110, 25)"}},
  };
  for (const Case& c : cases) {
    RecordingGraphics g;
    krb::gui::Render render(g);
    const krb::Sizes sizes(c.sizes, 3);
    if (c.vertical)
      render.sizes_vert(c.rect, sizes);
    else
      render.sizes_horz(c.rect, sizes);
    EXPECT_EQ(g.drawing(), c.expected) << c.name;
  }
}

// Edges count as inside. The first rectangle shares only the line x = 100 with the area, the
// second only the corner (0, 100); the hidden ones miss it by 0.5 and by 10 mm.
TEST(RenderFrame, RectanglesTouchingTheVisibleAreaAreVisible)
{
  RecordingGraphics g({0, 0, 100, 100});
  const krb::gui::Render render(g);
  EXPECT_TRUE(render.visible(gx::Rect{100, 0, 10, 10}));
  EXPECT_TRUE(render.visible(gx::Rect{-10, 100, 10, 10}));
  EXPECT_TRUE(render.visible(gx::Rect{50, 50, 1, 1}));
  EXPECT_FALSE(render.visible(gx::Rect{100.5, 0, 10, 10}));
  EXPECT_FALSE(render.visible(gx::Rect{0, -20, 10, 10}));
  EXPECT_EQ(render.visible_bounds(), (gx::Rect{0, 0, 100, 100}));
}

// NaN stands for a depth range not set yet; rendering a body that is in view sets it.
TEST(RenderFrame, ConstructionLeavesTheDepthRangeUnsetAndADefaultPen)
{
  RecordingGraphics g;
  const krb::gui::Render render(g);
  EXPECT_TRUE(std::isnan(render.visible_range().min));
  EXPECT_TRUE(std::isnan(render.visible_range().max));
  EXPECT_EQ(pen_call(render.default_pen()), "set_pen(000000, 0.4, [0])");
  EXPECT_TRUE(g.calls().empty());
}

TEST(RenderFrame, ClipsToTheBlockAndRemovesTheClip)
{
  RecordingGraphics g;
  krb::gui::Render render(g);
  krb::EmptyBlock b;
  b.set_bounds({1, 2, 3, 4});
  render.begin_clip(b);
  render.end_clip();
  // Bounds are x, y, width, height: {1, 2, 3, 4} spans x 1 to 4 and y 2 to 6, and the corners go
  // round from the top left. Removing a clip is logged as a clip to an empty polygon.
  EXPECT_EQ(g.drawing(), (Calls{"clip([(1, 2), (4, 2), (4, 6), (1, 6)])", "clip([])"}));
}

// A document with a header at the top and a body below, both 100 mm wide.
struct Sheet {
  // Must stay the first member: members are initialised in declaration order, and both references
  // below are made from *doc.
  std::unique_ptr<krb::Document> doc = std::make_unique<krb::Document>();
  krb::Header& header = samples::add<krb::Header>(*doc);
  krb::Body& body = samples::add<krb::Body>(*doc);

  // Bounds are absolute, not relative to the parent: the body starts at y = 50, right under the
  // header, and tracks inside it are placed from 50 as well.
  Sheet()
  {
    samples::place(*doc, {0, 0, 100, 200});
    samples::place(header, {0, 0, 100, 50});
    samples::place(body, {0, 50, 100, 150});
  }
};

// Document and header draw their frame before their children, the bitmap its picture first and its
// frame after. The body, from y = 50 down, is out of view and adds nothing.
TEST(RenderFrame, ContainersFrameThenVisitChildrenContentDrawsOnlyWhenVisible)
{
  Sheet s;
  const gx::Pen pen(gx::Color(255, 0, 0), 0.3, gx::Pen::Solid);
  // Red instead of the default black, so the expected frames show that nested blocks take the pen
  // from their document.
  s.doc->set_pen(pen);
  auto& inside = samples::add<krb::HeaderBitmap>(s.header);
  samples::place(inside, {0, 0, 10, 10});
  auto& outside = samples::add<krb::HeaderBitmap>(s.header);
  samples::place(outside, {0, 40, 10, 10});
  auto& text = samples::add<krb::HeaderText>(s.header);
  samples::place(text, {20, 40, 10, 10});

  // The area shows only the top 20 mm of the header.
  RecordingGraphics g({0, 0, 100, 20});
  krb::gui::Render render(g);
  render.block(*s.doc);
  const Calls expected = join({frame(pen, {0, 0, 100, 200}),
                               frame(pen, {0, 0, 100, 50}),
                               {"draw_bitmap(48x48, 0, 0, 10, 10)"},
                               frame(pen, {0, 0, 10, 10})});
  EXPECT_EQ(g.drawing(), expected);
}

// Rendering doesn't stop at a container that is out of view: document and body draw no frame, yet
// the block inside them is reached and framed. Skipping the subtree would lose children placed
// outside their parent.
TEST(RenderFrame, ContainersOutsideStillVisitTheirChildren)
{
  Sheet s;
  auto& empty = samples::add<krb::EmptyBlock>(s.body);
  empty.set_border(true);
  // An empty block placed apart from its body, which lies outside the area.
  samples::place(empty, {0, 0, 10, 10});
  samples::place(*s.doc, {0, 500, 10, 10});
  samples::place(s.header, {0, 500, 10, 10});
  samples::place(s.body, {0, 500, 10, 10});
  RecordingGraphics g({0, 0, 100, 100});
  krb::gui::Render render(g);
  render.block(*s.doc);
  EXPECT_EQ(g.drawing(), frame(krb::Document::default_pen, {0, 0, 10, 10}));
}

TEST(RenderFrame, BorderFlagOffDrawsNoRectangle)
{
  Sheet s;
  s.doc->set_border(false);
  s.header.set_border(false);
  s.body.set_border(false);
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.block(*s.doc);
  EXPECT_EQ(g.count("draw_rect"), 0u);
}

TEST(RenderFrame, BlockWithoutDocumentFramesInTheNewDocumentPen)
{
  krb::EmptyBlock b;
  b.set_border(true);
  samples::place(b, {1, 1, 5, 5});
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.block(b);
  EXPECT_EQ(g.drawing(), frame(krb::Document::default_pen, {1, 1, 5, 5}));
}

// Without shapes even the border is missing. With one, the border comes after the clip is removed,
// unlike text and table tracks, which draw it inside.
TEST(RenderFrame, GraphicsTrackWithoutShapesDrawsNothing)
{
  Sheet s;
  auto& track = samples::add<krb::BodyGraphics>(s.body);
  samples::place(track, {0, 50, 30, 150});
  RecordingGraphics g;
  krb::gui::Render render(g);
  render.block(track);
  EXPECT_TRUE(g.drawing().empty());

  track.shapes().push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 1, 1}, gx::Pen(),
                                                              gx::Brush(gx::Color::WHITE)));
  render.block(track);
  const Calls drawn = g.drawing();
  // Guards end() - 4 below, which would be undefined on a shorter log.
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn.front(), "clip([(0, 50), (30, 50), (30, 200), (0, 200)])");
  // The view is empty until a layout: the clip is removed, then the border follows.
  const Calls tail(drawn.end() - 4, drawn.end());
  EXPECT_EQ(tail, join({{"clip([])"}, frame(krb::Document::default_pen, {0, 50, 30, 150})}));
}

TEST(RenderFrame, TextAndTableTracksDrawTheirBorderInsideTheClip)
{
  Sheet s;
  auto& text = samples::add<krb::BodyText>(s.body);
  samples::place(text, {0, 50, 30, 150});
  auto& table = samples::add<krb::BodyTable>(s.body);
  samples::place(table, {30, 50, 30, 150});
  for (const krb::Block* b :
       {static_cast<const krb::Block*>(&text), static_cast<const krb::Block*>(&table)}) {
    RecordingGraphics g;
    krb::gui::Render render(g);
    render.block(*b);
    const Calls drawn = g.drawing();
    const auto clip = std::find(drawn.begin(), drawn.end(),
                                "clip(" + RecordingGraphics::str(gx::Points2(b->bounds())) + ")");
    const auto border = std::find(drawn.begin(), drawn.end(), rect_call(b->bounds()));
    ASSERT_NE(clip, drawn.end());
    // Needed before the order check: a missing border gives end(), which is greater than the
    // clip's position and would pass.
    ASSERT_NE(border, drawn.end());
    EXPECT_LT(clip, border);
    EXPECT_EQ(drawn.back(), "clip([])");
  }
}

// Places the block and its whole subtree below the areas of these tests.
void move_away(krb::Block& b)
{
  samples::place(b, {0, 500, 10, 10});
  // Moving a parent leaves its children where they are, and a child left in view would still be
  // drawn, so each one is moved on its own.
  for (krb::Block& child : b) move_away(child);
}

TEST(RenderFrame, TracksOutsideDrawNothingNotEvenTheirBorder)
{
  const auto doc = samples::every_kind();
  move_away(*doc);
  RecordingGraphics g({0, 0, 100, 100});
  krb::gui::Render render(g);
  render.block(*doc);
  EXPECT_TRUE(g.drawing().empty());
}

TEST(RenderFrame, BodySetsTheVisibleDepthRangeAndKeepsItAfterThePass)
{
  Sheet s;
  s.body.set_depth({1000, 1100});
  s.body.set_scale(1000);  // 1 mm a metre
  s.body.update();
  // Cuts the body, which starts at y = 50, between 20 and 50 mm below its top; at 1 mm a metre
  // from depth 1000 that is 1020 to 1050.
  RecordingGraphics g({0, 70, 100, 30});
  krb::gui::Render render(g);
  render.block(*s.doc);
  EXPECT_DOUBLE_EQ(render.visible_range().min, 1020);
  EXPECT_DOUBLE_EQ(render.visible_range().max, 1050);

  // An area beyond the body's depths leaves the range unset.
  RecordingGraphics below({0, 400, 100, 30});
  krb::gui::Render other(below);
  other.block(s.body);
  EXPECT_TRUE(std::isnan(other.visible_range().min));
}

TEST(RenderFrame, BlockPicturesClampTheScaleAndTheirSize)
{
  // Pixels per mm depend on the screen, so the expected sizes are computed, not written as
  // numbers.
  const gx::Point2 ppm = gx::gui::get_screen_ppm();
  struct Case {
    const char* name;
    gx::Rect bounds;
    double scale;
    double zoom;  // the scale the picture is drawn at
  };
  const Case cases[] = {
      {"scale 100 draws at 10", {0, 0, 10, 5}, 100, 10},
      {"scale 0.01 draws at 0.1", {0, 0, 100, 50}, 0.01, 0.1},
      {"true size", {0, 0, 30, 20}, 1, 1},
  };
  for (const Case& c : cases) {
    krb::EmptyBlock b;
    samples::place(b, c.bounds);
    b.set_border(true);
    const gx::Bitmap picture = b.to_image(c.scale);
    // The cast drops the fraction: 37.8 pixels would give 37, not 38.
    EXPECT_EQ(picture.width, static_cast<unsigned>(c.zoom * ppm.x * c.bounds.w)) << c.name;
    EXPECT_EQ(picture.height, static_cast<unsigned>(c.zoom * ppm.y * c.bounds.h)) << c.name;
    // White inside, the border in the document's black at the top-left corner.
    EXPECT_EQ(picture.pixels[picture.height / 2 * picture.width + picture.width / 2].value(),
              0xFFFFFFu)
        << c.name;
    EXPECT_LT(picture.pixels[0].r, 0x40) << c.name;  // anti-aliased
  }
}

TEST(RenderFrame, EmptyOrUnsizedBlocksGiveOneWhitePixel)
{
  // Zero, NaN, negative and tiny sides end up as one pixel instead of an empty bitmap.
  const gx::Rect sizes[] = {{0, 0, 0, 0}, {0, 0, gx::NaN, gx::NaN}, {0, 0, -5, 0.01}};
  for (const gx::Rect& r : sizes) {
    krb::Document doc;
    // A border would darken the only pixel, which must stay white.
    doc.set_border(false);
    samples::place(doc, r);
    const gx::Bitmap picture = doc.to_image(1);
    ASSERT_EQ(picture.width, 1u);
    ASSERT_EQ(picture.height, 1u);
    EXPECT_EQ(picture.pixels[0].value(), 0xFFFFFFu);
  }
}

TEST(RenderFrame, HugeBlockPicturesShrinkToFitTheLimits)
{
  krb::EmptyBlock tall;
  tall.set_border(false);
  samples::place(tall, {0, 0, 10, 1e6});
  const gx::Bitmap narrow = tall.to_image(1);
  // The side limit. The width shrinks by the same factor: 10 mm against 1,000,000 mm leaves about
  // a third of a pixel, which is raised to 1.
  EXPECT_EQ(narrow.height, 32767u);
  EXPECT_EQ(narrow.width, 1u);

  // 20,000 x 20,000 px at scale 1 shrinks to 10,000 x 10,000, the same shape.
  const krb::gui::PictureSize big = krb::gui::picture_size({0, 0, 2000, 2000}, 1, {10, 10});
  // 20,000 pixels a side make 400 million, four times the limit of 100 million, so each side
  // shrinks by the square root of a quarter, 0.5.
  EXPECT_NEAR(big.zoom, 0.5, 1e-12);
  // The sides are fractional here; the casts cut them to whole pixels first, so a rounding error
  // just above 10,000 doesn't break the bound.
  EXPECT_LE(std::uint64_t(big.w) * std::uint64_t(big.h), 100'000'000u);
  EXPECT_NEAR(big.w, 10000, 1e-6);
  // A wide strip stops at the side limit, its height shrinking with it.
  const krb::gui::PictureSize wide = krb::gui::picture_size({0, 0, 10000, 10}, 10, {10, 10});
  // 10,000 x 10 mm at zoom 10 and 10 pixels a mm is 1,000,000 x 1,000 pixels; the factor 0.032767
  // brings that to 32,767 x 32.767.
  EXPECT_DOUBLE_EQ(wide.w, 32767);
  EXPECT_NEAR(wide.h, 32.767, 1e-9);
}

}  // namespace
