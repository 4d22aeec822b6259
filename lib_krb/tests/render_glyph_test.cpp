/*
 * Checks where glyph pictures, hatch lines and fills land, mainly by reading back the calls logged
 * by a recording graphics. For pictures, picture() builds a glyph of a single rectangle, paint()
 * runs RenderGlyph on it with a new recorder, and placed() parses the logged rectangles into
 * centres and mirror flags. Other tests compare the logged text itself or count calls. Later ones
 * turn to limits: tiles out of view, too many tiles and extreme field values. The last draws on a
 * bitmap and compares pixels.
 */
#include <krb/gui/render_glyph.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <gx/gui/graphics_dc.h>
#include <gx/gui/recording_graphics.h>

#include <gtest/gtest.h>

#include "glyph_samples.h"

namespace {

using krb::gui::RenderGlyph;
using krb::gui::StretchRenderGlyph;
using krb::rock::FillGlyph;
using krb::rock::HatchGlyph;
using krb::rock::ShapeGlyph;
using Style = krb::rock::ImageGlyph::Style;
using gx::gui::RecordingGraphics;

// Where a picture was drawn: its centre, and whether it was mirrored upside down.
struct Placed {
  double x, y;
  bool mirrored;
  bool operator==(const Placed& o) const
  {
    return gx::same(x, o.x) && gx::same(y, o.y) && mirrored == o.mirrored;
  }
};

// GoogleTest finds this through the argument's namespace and prints readable positions when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Placed& p)
{
  return os << "(" << p.x << ", " << p.y << (p.mirrored ? ", mirrored)" : ")");
}

// The pictures of a rectangle glyph, from the rectangles drawn.
std::vector<Placed> placed(const RecordingGraphics& g)
{
  std::vector<Placed> out;
  for (const std::string& call : g.calls()) {
    double x, y, w, h;
    // Other calls don't match and are skipped; only four parsed numbers make a tile. A mirrored
    // tile is logged with a negative height, which still gives its centre: y 10 and height -5 give
    // 7.5.
    if (std::sscanf(call.c_str(), "draw_rect(%lf, %lf, %lf, %lf)", &x, &y, &w, &h) == 4)
      out.push_back({x + w / 2, y + h / 2, h < 0});
  }
  return out;
}

// A picture glyph of one rectangle of that size.
ShapeGlyph picture(Style style, double w, double h, int count = 2)
{
  ShapeGlyph glyph(L"picture");
  // Starts at the origin and fills the whole picture, so the centre of the drawn rectangle is the
  // centre of the tile.
  glyph.set_image(samples::rect_picture({0, 0, w, h}));
  glyph.set_style(style);
  glyph.set_count(count);
  return glyph;
}

std::vector<Placed> paint(const ShapeGlyph& glyph, const gx::Rect& rect,
                          const gx::Points2& polygon = {}, const gx::Points2* positions = nullptr,
                          const gx::Rect& visible = {0, 0, 1000, 1000})
{
  RecordingGraphics g(visible);
  RenderGlyph(g, rect, polygon).paint(glyph, positions);
  return placed(g);
}

TEST(RenderGlyph, PicturesByStyle)
{
  struct Case {
    const char* what;
    ShapeGlyph glyph;
    gx::Rect rect;
    std::vector<Placed> expected;
  };
  // Grid tiles cover the rect and are centred: 30 mm of columns over 25 start at -2.5. In chess a
  // column is the width divided by the count and a row is half a column, so 20 x 10 with count 2
  // has columns of 10 and rows of 5. chess0 and chess1 fill alternate cells, chess2 all of them;
  // the mirrored styles turn the second row upside down. Count -3 becomes one column of 20 with
  // one row of 10.
  const Case cases[] = {
      {"grid: 3 columns of 10 mm centred over 25 mm",
       picture(Style::grid, 10, 10),
       {0, 0, 25, 10},
       {{2.5, 5, false}, {12.5, 5, false}, {22.5, 5, false}}},
      {"grid: columns, then rows within each",
       picture(Style::grid, 10, 4),
       {0, 0, 20, 8},
       {{5, 2, false}, {5, 6, false}, {15, 2, false}, {15, 6, false}}},
      {"chess0, count 2 over 20 x 10",
       picture(Style::chess0, 2, 2),
       {0, 0, 20, 10},
       {{5, 2.5, false}, {15, 7.5, false}}},
      {"chess1", picture(Style::chess1, 2, 2), {0, 0, 20, 10}, {{15, 2.5, false}, {5, 7.5, false}}},
      {"chess2",
       picture(Style::chess2, 2, 2),
       {0, 0, 20, 10},
       {{5, 2.5, false}, {15, 2.5, false}, {5, 7.5, false}, {15, 7.5, false}}},
      {"chess0 mirrored",
       picture(Style::chess0_ymirror, 2, 2),
       {0, 0, 20, 10},
       {{5, 2.5, false}, {15, 7.5, true}}},
      {"chess1 mirrored",
       picture(Style::chess1_ymirror, 2, 2),
       {0, 0, 20, 10},
       {{15, 2.5, false}, {5, 7.5, true}}},
      {"chess2 mirrored",
       picture(Style::chess2_ymirror, 2, 2),
       {0, 0, 20, 10},
       {{5, 2.5, false}, {15, 2.5, false}, {5, 7.5, true}, {15, 7.5, true}}},
      {"chess: a rect lower than half a column gets one centred row",
       picture(Style::chess2, 2, 2),
       {0, 0, 20, 4},
       {{5, 2, false}, {15, 2, false}}},
      {"chess: a count below 1 counts as 1",
       picture(Style::chess2, 2, 2, -3),
       {0, 0, 20, 10},
       {{10, 5, false}}},
      {"random without positions: one at the centre",
       picture(Style::random, 4, 2),
       {0, 0, 20, 10},
       {{10, 5, false}}},
      {"movable", picture(Style::movable, 4, 2), {10, 10, 20, 10}, {{20, 15, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(paint(c.glyph, c.rect), c.expected) << c.what;

  // Offsets are from the rect's centre (10, 5): (-3, 1) gives (7, 6) and (4, -2) gives (14, 3),
  // one picture each.
  const gx::Points2 offsets{{-3, 1}, {4, -2}};
  EXPECT_EQ(paint(picture(Style::random, 4, 2), {0, 0, 20, 10}, {}, &offsets),
            (std::vector<Placed>{{7, 6, false}, {14, 3, false}}));
}

TEST(RenderGlyph, APolygonAboveTheRectWidensTheTilingOfGridAndHatchOnly)
{
  const gx::Rect rect{0, 10, 20, 10};
  const gx::Points2 polygon{{0, 5}, {20, 10}, {20, 20}, {0, 20}};  // tiling area {0, 5, 20, 15}
  // Two rows of 10 mm are centred on the 15 mm from y 5 to 20: they start at 2.5, with centres at
  // 7.5 and 17.5.
  EXPECT_EQ(paint(picture(Style::grid, 10, 10), rect, polygon),
            (std::vector<Placed>{
                {5, 7.5, false}, {5, 17.5, false}, {15, 7.5, false}, {15, 17.5, false}}));
  // Chess keeps to the rect itself, y 10 to 20: rows of 5 put the centres at 12.5 and 17.5.
  EXPECT_EQ(paint(picture(Style::chess0, 2, 2), rect, polygon),
            (std::vector<Placed>{{5, 12.5, false}, {15, 17.5, false}}));
  EXPECT_EQ(paint(picture(Style::movable, 2, 2), rect, polygon),
            (std::vector<Placed>{{10, 15, false}}));

  RecordingGraphics g;
  RenderGlyph(g, rect, polygon).paint(HatchGlyph(L"h"), nullptr);
  const std::vector<std::string> drawn = g.drawing();
  EXPECT_EQ(drawn.front(), "clip(" + RecordingGraphics::str(polygon) + ")");
  EXPECT_EQ(drawn.back(), "clip([])");
  // Leaves out the clip, the call after it and the final unclip. Lines start from the middle of
  // the tiling area, 12.5, then go 5 mm to either side; measured from the rect alone, the middle
  // would be 15.
  EXPECT_EQ(
      std::vector<std::string>(drawn.begin() + 2, drawn.end() - 1),
      (std::vector<std::string>{"draw_line(0, 12.5, 20, 12.5)", "draw_line(0, 17.5, 20, 17.5)",
                                "draw_line(0, 7.5, 20, 7.5)"}));
}

TEST(RenderGlyph, FillGlyphsFillTheClipPolygon)
{
  FillGlyph fill(L"f");
  fill.set_color(gx::Color(0, 128, 0));
  const std::string pen =
      "set_pen(" + RecordingGraphics::str(gx::Pen(fill.color(), 0, gx::Pen::Solid)) + ")";
  const std::string brush = "set_brush(008000, 0)";
  const gx::Rect rect{1, 2, 10, 5};
  const std::string corners = RecordingGraphics::str(gx::Points2(rect));

  RecordingGraphics rendered;
  fill.render(rendered, rect);  // clipped to the rect's corners, so it fills the rect
  EXPECT_EQ(rendered.drawing(),
            (std::vector<std::string>{"clip(" + corners + ")", pen, brush,
                                      "draw_polygon(" + corners + ", 0)", "clip([])"}));

  RecordingGraphics unclipped;
  // With false in place of a polygon nothing is clipped, and the fill has no outline to follow:
  // the polygon call is still logged, but with no points.
  RenderGlyph(unclipped, rect, false).paint(fill, nullptr);
  EXPECT_EQ(unclipped.drawing(), (std::vector<std::string>{pen, brush, "draw_polygon([], 0)"}));

  RecordingGraphics stretched;
  fill.render_stretch(stretched, rect);
  EXPECT_EQ(stretched.drawing(), (std::vector<std::string>{pen, brush, "draw_rect(1, 2, 10, 5)"}));
}

TEST(StretchRenderGlyph, OnePictureKeepingItsAspectRatio)
{
  RecordingGraphics g;
  // The smaller of the two ratios is used and the picture centred, without tiling: 40/10 against
  // 40/5 gives 4, so it is 20 mm high from y = 10. The second keeps a factor of 1, so it is 5 mm
  // high from 17.5.
  picture(Style::grid, 10, 5).render_stretch(g, {0, 0, 40, 40});
  picture(Style::random, 10, 5).render_stretch(g, {0, 0, 10, 40});
  EXPECT_EQ(g.count("draw_rect"), 2u);
  EXPECT_NE(g.text().find("draw_rect(0, 10, 40, 20)"), std::string::npos) << g.text();
  EXPECT_NE(g.text().find("draw_rect(0, 17.5, 10, 5)"), std::string::npos) << g.text();

  RecordingGraphics empty;
  ShapeGlyph(L"no picture").render_stretch(empty, {0, 0, 10, 10});
  EXPECT_EQ(empty.count("set_pen"), 0u);
  EXPECT_EQ(empty.count("draw_rect"), 0u);

  RecordingGraphics hatch;
  HatchGlyph(L"h").render_stretch(hatch, {0, 0, 10, 10});
  EXPECT_EQ(hatch.count("draw_line"), 3u);
}

TEST(RenderGlyph, OnlyVisibleTilesAndNoneBeyondTheLimits)
{
  // A grid 10 km wide seen through 100 mm: the columns in view only.
  const auto wide =
      paint(picture(Style::grid, 1, 1), {0, 0, 1e7, 10}, {}, nullptr, {0, 0, 100, 100});
  // About 100 columns of 10 rows; the upper bound leaves room for two more columns at the edges.
  EXPECT_GE(wide.size(), 1000u);
  EXPECT_LE(wide.size(), 1020u);
  for (const Placed& p : wide) EXPECT_TRUE(p.x > -1 && p.x < 101) << p;

  // A chess column of two billion rows 0.5 mm apart: the rows in view only.
  const auto tall =
      paint(picture(Style::chess2, 1, 1, 1), {0, 0, 1, 1e9}, {}, nullptr, {0, 0, 10, 100});
  // Row centres are 0.25, 0.75 and so on. A picture reaches 0.5 above its centre, so the row at
  // 100.25 is still partly in view and the one at 100.75 isn't: rows 0 to 200.
  EXPECT_EQ(tall.size(), 201u);

  struct Case {
    const char* what;
    ShapeGlyph glyph;
    gx::Rect rect;
  };
  // Beyond a limit nothing at all is drawn, not a part. 1 mm tiles over 1000 x 1000 mm make a
  // million; the chess count of 2000 gives columns of 0.5 and rows of 0.25, eight million. One
  // side below 0.1 mm is enough to draw nothing.
  const Case none[] = {
      {"more than 100,000 grid tiles in view", picture(Style::grid, 1, 1), {0, 0, 1000, 1000}},
      {"more than 100,000 chess tiles in view",
       picture(Style::chess2, 1, 1, 2000),
       {0, 0, 1000, 1000}},
      {"grid picture below 0.1 mm", picture(Style::grid, 0.05, 2), {0, 0, 10, 10}},
      {"chess picture below 0.1 mm", picture(Style::chess2, 2, 0.05), {0, 0, 10, 10}},
      {"grid picture of no size", picture(Style::grid, 0, 0), {0, 0, 10, 10}},
      {"grid over a NaN area", picture(Style::grid, 2, 2), {NAN, 0, 10, 10}},
      {"chess over a rect of no width", picture(Style::chess2, 2, 2), {0, 0, 0, 10}},
      {"chess over an infinite rect", picture(Style::chess2, 2, 2), {0, 0, INFINITY, 10}},
  };
  for (const auto& c : none) EXPECT_TRUE(paint(c.glyph, c.rect).empty()) << c.what;
}

}  // namespace

namespace {

// Counts what is drawn without logging it, for loops over many glyphs.
struct Counter : gx::gui::RecordingGraphics {
  std::size_t drawn = 0;
  // None of the overrides calls the base, so these calls add nothing to the log, however many
  // there are.
  void draw_line(double, double, double, double) override { ++drawn; }
  void draw_rect(const gx::Rect&) override { ++drawn; }
  void draw_polygon(const gx::Points2&, bool) override { ++drawn; }
  void draw_metafile(const gx::fmt::Emf&, const gx::Rect&) override { ++drawn; }
};

TEST(RenderGlyph, GlyphFieldsFromFilesDrawWithinTheLimits)
{
  // Fields as a damaged rocks or krx file may give them, drawn over ordinary and extreme areas.
  const double distances[] = {5, 0.05, 1e-300, 0, -3, NAN, INFINITY, 1e300};
  const int angles[] = {0, 45, 90, -90, 179, 360, 1000000007, INT_MIN, INT_MAX};
  const int counts[] = {2, 1, 4, 0, -1, INT_MIN, INT_MAX, 1000000};
  const double sizes[] = {10, 0.1, 0.01, 0, -5, NAN, INFINITY, 1e12};
  const gx::Rect areas[] = {{0, 0, 100, 50},   {-1e15, -1e15, 2e15, 2e15}, {0, 0, 0, 0},
                            {0, 0, -20, -10},  {NAN, 0, 10, 10},           {0, 0, INFINITY, 10},
                            {0, 0, 1e-9, 1e9}, {500, 500, 1e-12, 1e-12}};
  const gx::Points2 offsets{{0, 0}, {NAN, 1}, {1e300, -1e300}};
  // Up to MaxLines for each of the two hatch angles, plus the tile limit and a few calls to spare.
  const std::size_t limit = 2 * krb::rock::HatchGlyph::MaxLines + RenderGlyph::MaxTiles + 10;
  // A fixed seed repeats the same rounds on every run, so the round number in a failure is enough
  // to find it again. Adding or moving a pick changes the values drawn after it.
  std::uint32_t seed = 2024;
  auto pick = [&seed](std::size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto bytes = samples::emf_fixture();
  for (int round = 0; round < 400; ++round) {
    krb::rock::HatchGlyph hatch(L"h");
    hatch.set_d(distances[pick(std::size(distances))]);
    hatch.set_a1(angles[pick(std::size(angles))]);
    hatch.set_a2(angles[pick(std::size(angles))]);
    ShapeGlyph shape(L"s");
    const double w = sizes[pick(std::size(sizes))], h = sizes[pick(std::size(sizes))];
    shape.set_image(samples::rect_picture({sizes[pick(std::size(sizes))], 0, w, h}));
    krb::rock::EmfGlyph emf(L"e", nullptr, 0);
    // A new copy each round, so at most one byte differs from the fixture and damage doesn't build
    // up.
    auto noisy = bytes;
    noisy[pick(noisy.size())] = static_cast<unsigned char>(pick(256));
    emf.set_metafile(noisy.data(), noisy.size());
    for (krb::rock::ImageGlyph* picture :
         {static_cast<krb::rock::ImageGlyph*>(&shape), static_cast<krb::rock::ImageGlyph*>(&emf)}) {
      // Gives -1 to 10. The cast to int comes first, as pick returns an unsigned value and 0 - 1
      // would wrap.
      picture->set_style(static_cast<Style>(int(pick(12)) - 1));
      picture->set_count(counts[pick(std::size(counts))]);
    }
    const gx::Rect area = areas[pick(std::size(areas))];
    for (const krb::rock::Glyph* glyph :
         {static_cast<krb::rock::Glyph*>(&hatch), static_cast<krb::rock::Glyph*>(&shape),
          static_cast<krb::rock::Glyph*>(&emf)}) {
      Counter g;
      glyph->render(g, area);
      glyph->render_stretch(g, area);
      // Adds the unclipped path and explicit offsets, among them NaN and 1e300, to the same count.
      RenderGlyph(g, area, false).paint(*glyph, &offsets);
      EXPECT_LE(g.drawn, 2 * limit) << "round " << round;
    }
  }
}

TEST(RenderGlyph, TilesAnEmfPictureOnABitmap)
{
  const auto bytes = samples::emf_fixture();
  krb::rock::EmfGlyph glyph(L"picture", bytes.data(), bytes.size());
  glyph.set_style(Style::grid);
  gx::gui::GraphicsBitmap g(gx::gui::Transform(gx::Point2{80, 40}), 80, 40);
  // Smoothed edges would blend colours, while the checks below need exact red and blue.
  g.set_antialias(false);
  glyph.render(g, {0, 0, 80, 40});
  const gx::Bitmap drawn = g.get_bitmap();
  // Tiles of 20 x 10 mm from the corner: red top-left and blue bottom-right quarters.
  EXPECT_EQ(drawn.get_pixel(5, 2).value(), 0xFF0000u);
  // The same spot in the tile of the fourth column and fourth row, 60 and 30 mm further on, which
  // shows that the picture repeats.
  EXPECT_EQ(drawn.get_pixel(65, 32).value(), 0xFF0000u);
  EXPECT_EQ(drawn.get_pixel(15, 7).value(), 0x0000FFu);
  EXPECT_EQ(drawn.get_pixel(75, 37).value(), 0x0000FFu);
}

}  // namespace
