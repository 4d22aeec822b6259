/*
 * Checks the drawing helpers in Render by comparing the calls they make with expected text.
 * RecordingGraphics takes the visible area in its constructor and writes down each call as a line,
 * so the tests cover the order of calls, pen and brush changes, and what is left out. Several
 * helpers draw relative to that visible area, so its size decides how many lines or cells appear.
 * The limits are tested too: bad steps, cells below a pixel and areas too large to cover line by
 * line.
 */
#include <gx/gui/recording_graphics.h>
#include <gx/gui/render.h>
#include <gx/print/printer.h>

#include <limits>

#include <gtest/gtest.h>

namespace {

using gx::gui::RecordingGraphics;
namespace Render = gx::gui::Render;
using Lines = std::vector<std::string>;

std::vector<std::string> with_prefix(const RecordingGraphics& g, const std::string& prefix)
{
  std::vector<std::string> out;
  for (const auto& line : g.drawing())
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

TEST(Render, EmptyFillsTheVisibleArea)
{
  RecordingGraphics g({1, 2, 30, 40});
  Render::empty(g, gx::Color::RED);
  EXPECT_EQ(g.drawing(),
            (Lines{"set_pen(FF0000, 1, [0])", "set_brush(FF0000, 0)", "draw_rect(1, 2, 30, 40)"}));
}

TEST(Render, PageDrawsTheBackgroundAroundThePage)
{
  RecordingGraphics g({0, 0, 100, 100});
  Render::page(g, {10, 20, 50, 60}, gx::Color::BLUE, gx::Color::WHITE);
  // The bands above and below take the full width, while those at the sides have the height of the
  // page: 0 to 10 on the left and 60 to 100 on the right. The background therefore never lies
  // under the page.
  EXPECT_EQ(
      g.drawing(),
      (Lines{"set_pen(0000FF, 0, [0])", "set_brush(0000FF, 0)", "draw_rect(0, 0, 100, 20)",
             "draw_rect(0, 80, 100, 20)", "draw_rect(0, 20, 10, 60)", "draw_rect(60, 20, 40, 60)",
             "set_pen(000000, 0, [0])", "set_brush(FFFFFF, 0)", "draw_rect(10, 20, 50, 60)"}));

  RecordingGraphics covered({0, 0, 100, 100});
  Render::page(covered, {-5, -5, 200, 200}, gx::Color::BLUE, gx::Color::WHITE);
  // A page larger than the view leaves no band on any side, and none of negative size is drawn.
  EXPECT_EQ(with_prefix(covered, "draw_rect"), Lines{"draw_rect(-5, -5, 200, 200)"});
}

TEST(Render, PagesAreFramedAndNumberedInTheirCentres)
{
  gx::print::Layout layout;
  layout.pages = {{0, 0, 10, 20}, {10, 0, 10, 20}, {20, 0, 10, 20}};
  RecordingGraphics g;
  Render::pages(g, layout, L"Page %d", gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid), 48);
  // Pen, font and brush are set once before the loop. Numbers start at 1, and the text point is
  // the middle of the page: 10 + 10 / 2 = 15 across for the second.
  EXPECT_EQ(g.drawing(), (Lines{"set_pen(FF0000, 0.5, [0])",
                                "set_font(\"Arial\", 48, b0 i0 u0 s0, FF0000, 1/1, 0, 0, 204)",
                                "set_brush(000000, 1)", "draw_rect(0, 0, 10, 20)",
                                "draw_text(\"Page 1\", (5, 10))", "draw_rect(10, 0, 10, 20)",
                                "draw_text(\"Page 2\", (15, 10))", "draw_rect(20, 0, 10, 20)",
                                "draw_text(\"Page 3\", (25, 10))"}));

  RecordingGraphics none;
  Render::pages(none, gx::print::Layout{}, L"Page %d", gx::Pen(), 48);
  // Without pages not even the pen is set.
  EXPECT_TRUE(none.calls().empty());
}

TEST(Render, SquareGridStartsOnTheNearestMultiple)
{
  RecordingGraphics g({-14, 0, 45, 12});
  Render::grid(g, 10, true, gx::Color::GREEN);
  // -14 / 10 rounds to -1, so the first line is at -10, inside the view that ends at 31.
  EXPECT_EQ(
      with_prefix(g, "draw_line"),
      (Lines{"draw_line(-10, 0, -10, 12)", "draw_line(0, 0, 0, 12)", "draw_line(10, 0, 10, 12)",
             "draw_line(20, 0, 20, 12)", "draw_line(30, 0, 30, 12)", "draw_line(-14, 0, 31, 0)",
             "draw_line(-14, 10, 31, 10)"}));
}

TEST(Render, BadStepsDrawNothingAndLineCountsAreCapped)
{
  // NaN compares false with everything, so a check such as step <= 0 would let it through.
  const double bad[] = {0, -5, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double step : bad) {
    RecordingGraphics g({0, 0, 100, 100});
    Render::grid(g, step, false, gx::Color::BLACK);
    Render::chess_bg(g, step, gx::Color::BLACK, gx::Color::WHITE);
    EXPECT_EQ(g.count("draw_line") + g.count("draw_rect"), 0u) << step;
  }
  // The board is a background: cells below a pixel still cover the area, in the first colour.
  RecordingGraphics board({0, 0, 100, 100});
  Render::chess_bg(board, 0.5, gx::Color::RED, gx::Color::WHITE);
  EXPECT_EQ(board.drawing(), (Lines{"set_pen(FF0000, 0, [0])", "set_brush(FF0000, 0)",
                                    "draw_rect(0, 0, 100, 100)"}));
  // Below one device pixel of the screen surface: ppm 1, zoom 1, a step of 0.5 mm.
  RecordingGraphics fine({0, 0, 100, 100});
  Render::grid(fine, 0.5, false, gx::Color::BLACK);
  EXPECT_EQ(fine.count("draw_line"), 0u);
  fine.transform().zoom = 4;  // now two pixels
  Render::grid(fine, 0.5, false, gx::Color::BLACK);
  // 100 / 0.5 gives 200 lines in each direction. Zoom changes how wide a step is in pixels, 0.5 *
  // 4 = 2, but not the area to be covered.
  EXPECT_EQ(fine.count("draw_line"), 400u);

  RecordingGraphics huge({0, 0, 1e9, 10});
  Render::grid(huge, 1, false, gx::Color::BLACK);
  // The cap holds for one direction at a time: the upright lines stop at MaxLines, and the 10
  // horizontal ones are all drawn.
  EXPECT_EQ(huge.count("draw_line"), std::size_t(Render::MaxLines) + 10);
}

TEST(Render, TrackGridLiesStrictlyInsideTheRectangle)
{
  gx::Grid grid;
  grid.push_back(
      gx::Gridline(gx::Gridline::VERTICAL, 10, gx::Pen(gx::Color::RED, 0, gx::Pen::Dot)));
  grid.push_back(gx::Gridline(gx::Gridline::HORIZONTAL, 0, gx::Pen()));
  grid.push_back(gx::Gridline(gx::Gridline::HORIZONTAL, 8, gx::Pen()));
  RecordingGraphics g({0, 0, 100, 100});
  Render::grid(g, grid, {0, 0, 30, 20});
  // Lines on the border are left out: a step of 10 in a width of 30 gives 10 and 20, not 0 or 30.
  // The gridline with step 0 still sets its pen but draws no line.
  EXPECT_EQ(g.drawing(),
            (Lines{"set_pen(FF0000, 0, [0, 3])", "draw_line(10, 0, 10, 20)",
                   "draw_line(20, 0, 20, 20)", "set_pen(000000, 0, [0])", "set_pen(000000, 0, [0])",
                   "draw_line(0, 8, 30, 8)", "draw_line(0, 16, 30, 16)"}));

  RecordingGraphics away({100, 100, 10, 10});
  Render::grid(away, grid, {0, 0, 30, 20});
  // A rectangle outside the view is skipped before any pen is set.
  EXPECT_EQ(away.drawing().size(), 0u);
}

TEST(Render, ChessBoardAlternatesColumnByColumn)
{
  RecordingGraphics g({0, 0, 12, 7});
  Render::chess_bg(g, 5, gx::Color::BLACK, gx::Color::WHITE);
  // Cells of one colour are drawn together, so the brush changes once. Cells on the border keep
  // their full size: the last column runs to 15 although the view ends at 12.
  EXPECT_EQ(g.drawing(),
            (Lines{"set_pen(000000, 0, [0])", "set_brush(000000, 0)", "draw_rect(0, 0, 5, 5)",
                   "draw_rect(5, 5, 5, 5)", "draw_rect(10, 0, 5, 5)", "set_brush(FFFFFF, 0)",
                   "draw_rect(0, 5, 5, 5)", "draw_rect(5, 0, 5, 5)", "draw_rect(10, 5, 5, 5)"}));
}

TEST(Render, VertexAndBoundsHandles)
{
  RecordingGraphics g;
  Render::vertex(g, {10, 10}, 2, gx::Pen(), gx::Brush(gx::Color::RED, 0));
  Render::bounds(g, {0, 0, 10, 4}, gx::Pen());
  // Handles are centred on their points, 2 wide for the vertex and 1 wide for the bounds. After
  // the frame come the corners, then the middles of top, bottom, left and right.
  EXPECT_EQ(
      with_prefix(g, "draw_rect"),
      (Lines{"draw_rect(9, 9, 2, 2)", "draw_rect(0, 0, 10, 4)", "draw_rect(-0.5, -0.5, 1, 1)",
             "draw_rect(9.5, -0.5, 1, 1)", "draw_rect(-0.5, 3.5, 1, 1)",
             "draw_rect(9.5, 3.5, 1, 1)", "draw_rect(4.5, -0.5, 1, 1)", "draw_rect(4.5, 3.5, 1, 1)",
             "draw_rect(-0.5, 1.5, 1, 1)", "draw_rect(9.5, 1.5, 1, 1)"}));
  // The brush left behind is the one set by bounds, not the red one handed to vertex.
  EXPECT_EQ(g.brush().style, 1);
}

TEST(Render, ArrowHeads)
{
  RecordingGraphics g;
  Render::arrow_end(g, {0, 0}, {10, 0}, gx::ArrowEnd{3, 1, false});
  Render::arrow_end(g, {0, 0}, {10, 0}, gx::ArrowEnd{3, 1, true});
  Render::arrow_end(g, {4, 4}, {4, 4}, gx::ArrowEnd{3, 1, true});
  // The head reaches 3 back from the tip and 1 to either side: (10 - 3, -1) and (7, 1). The flag
  // chooses a closed polygon over an open polyline. An arrow of zero length has no direction, and
  // its head collapses onto the tip instead of giving NaN.
  EXPECT_EQ(g.drawing(),
            (Lines{"draw_line(0, 0, 10, 0)", "draw_polyline([(7, -1), (10, 0), (7, 1)], 0)",
                   "draw_line(0, 0, 10, 0)", "draw_polygon([(7, -1), (10, 0), (7, 1)], 0)",
                   "draw_line(4, 4, 4, 4)", "draw_polygon([(4, 4), (4, 4), (4, 4)], 0)"}));
}

}  // namespace
