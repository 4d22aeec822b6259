// The editor's overlay marks on call logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gx/gui/recording_graphics.h>
#include <io/str.h>

#include <krb/gui/render_overlay.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

std::string pen_call(const gx::Pen& pen)
{
  return "set_pen(" + RecordingGraphics::str(pen) + ")";
}

// A transparent pen with a white brush gives a filled box without an outline, the ground on which
// the overlay's texts stand.
const std::string NoPen = pen_call(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent));
const std::string White = "set_brush(FFFFFF, 0)";

// Alignment modes are 0 for left or top, 1 for centre and 2 for right or bottom. The other font
// fields keep their defaults, so the expected fonts match only while the overlay leaves those
// alone too.
gx::Font arial(const gx::Color& colour, int x, int y)
{
  gx::Font font;
  font.color = colour;
  font.align = gx::Align2(x, y);
  return font;
}

TEST(RenderOverlay, GridLinesOnlyWhenTenPixelsApart)
{
  const gx::Pen pen(gx::Color::BLUE, 0, gx::Pen::Solid);
  struct Case {
    const char* name;
    double step;
    double zoom;
    gx::Rect area;
    Calls expected;
  };
  // On screen a step measures step x ppm x zoom: 1 x 3.78 x 2 = 7.56 pixels draws nothing, 1 x
  // 3.78 x 3 = 11.34 draws. Lines lie on multiples of the step, not on the area's corner: from x =
  // 12 with step 5 the first is at 10 and the last at 30, before the edge at 32. A NaN or negative
  // step must give an empty log.
  const Case cases[] = {
      {"7 pixels", 1, 2, {0, 0, 1, 1}, {}},
      {"11 pixels",
       1,
       3,
       {0, 0, 1.5, 1.5},
       {pen_call(pen), "draw_line(0, 0, 0, 1.5)", "draw_line(1, 0, 1, 1.5)",
        "draw_line(0, 0, 1.5, 0)", "draw_line(0, 1, 1.5, 1)"}},
      {"multiples of the step, the first just outside",
       5,
       1,
       {12, 7, 20, 20},
       {pen_call(pen), "draw_line(10, 7, 10, 27)", "draw_line(15, 7, 15, 27)",
        "draw_line(20, 7, 20, 27)", "draw_line(25, 7, 25, 27)", "draw_line(30, 7, 30, 27)",
        "draw_line(12, 5, 32, 5)", "draw_line(12, 10, 32, 10)", "draw_line(12, 15, 32, 15)",
        "draw_line(12, 20, 32, 20)", "draw_line(12, 25, 32, 25)"}},
      {"no step", gx::NaN, 1, {0, 0, 10, 10}, {}},
      {"negative step", -5, 1, {0, 0, 10, 10}, {}},
  };
  for (const Case& c : cases) {
    RecordingGraphics g;
    g.transform().ppm = {3.78, 3.78};
    g.transform().zoom = c.zoom;
    krb::gui::RenderOverlay(g).grid(c.area, c.step, pen);
    EXPECT_EQ(g.drawing(), c.expected) << c.name;
    // calls() also holds entries that drawing() leaves out, so there is a first call to look at
    // even where nothing is drawn.
    EXPECT_EQ(g.calls().front(), "transform()") << c.name;
  }
}

TEST(RenderOverlay, SizerHeadsPointAtTheirOwnEnds)
{
  RecordingGraphics g;
  krb::gui::RenderOverlay overlay(g);
  // The arguments are y, then the two x ends, here in falling order. Arms reach 3 along the line
  // and 1 across, towards higher values at the first end and lower ones at the second. From 50
  // they go to 53, outside the line; in the vertical sizer, from 40 to 43, they lie on it.
  overlay.horz_sizer(10, 50, 20);
  overlay.vert_sizer(5, 40, 60);
  EXPECT_EQ(g.drawing(), (Calls{"draw_line(50, 10, 20, 10)", "draw_line(50, 10, 53, 9)",
                                "draw_line(50, 10, 53, 11)", "draw_line(20, 10, 17, 9)",
                                "draw_line(20, 10, 17, 11)", "draw_line(5, 40, 5, 60)",
                                "draw_line(5, 40, 4, 43)", "draw_line(5, 40, 6, 43)",
                                "draw_line(5, 60, 4, 57)", "draw_line(5, 60, 6, 57)"}));
}

TEST(RenderOverlay, DepthStandsOnWhiteAboveItsDashedLine)
{
  krb::BodyColors track;
  samples::lay_out(track, {0, 300}, 10);
  RecordingGraphics g({0, 0, 200, 400});
  // Texts measure 2 per character and 4 in height, so "150" is 6 wide.
  g.set_measure(2, 4);
  // The line spans the view's whole width, 0 to 200. The label starts 2 to the right of the given
  // x, at 22, and its box reaches from 146 down to the line at 150.
  krb::gui::RenderOverlay(g).depth(track, gx::Color::RED, 150, 20);
  EXPECT_EQ(
      g.drawing(),
      (Calls{"set_screen_font(" + RecordingGraphics::str(arial(gx::Color::RED, 0, 2)) + ")",
             pen_call(gx::Pen(gx::Color::RED, -2, gx::Pen::Dash)), "draw_line(0, 150, 200, 150)",
             NoPen, White, "draw_rect(22, 146, 6, 4)", "draw_text(\"150\", (22, 150))"}));
}

TEST(RenderOverlay, TextBoxFollowsTheFontsAlignment)
{
  RecordingGraphics g;
  g.set_measure(2, 4);
  const gx::Font font = arial(gx::Color::BLACK, 2, 1);
  // Right aligned and centred in height, the box of 6 by 4 lies left of the anchor: 50 - 6 = 44
  // and 20 - 4 / 2 = 18.
  krb::gui::RenderOverlay(g).text(L"abc", {50, 20}, font);
  EXPECT_EQ(g.drawing(), (Calls{"set_screen_font(" + RecordingGraphics::str(font) + ")", NoPen,
                                White, "draw_rect(44, 18, 6, 4)", "draw_text(\"abc\", (50, 20))"}));
}

TEST(RenderOverlay, GuidesShowTheDepthOnlyOverABody)
{
  krb::Document doc;
  auto& header = samples::add<krb::Header>(doc);
  samples::place(header, {0, 0, 100, 30});
  auto& body = samples::add<krb::Body>(doc);
  samples::place(body, {0, 40, 100, 200});
  const gx::Pen pen(gx::Color::GREEN, 0, gx::Pen::Solid);
  // A NaN coordinate leaves that line out. The heights are picked against the blocks: 35 falls in
  // the gap between header and body, 100 inside the body, which spans 40 to 240, and 400 below
  // both body and view.
  doc.guides() = {gx::Guide(gx::NaN, 35, pen), gx::Guide(15, 100, pen),
                  gx::Guide(gx::NaN, 400, pen)};
  RecordingGraphics g({0, 0, 200, 300});
  g.set_measure(1, 4);
  krb::gui::RenderOverlay(g).guides(doc);
  // The read-out shows the depth under the guide, not the page position, so the expected number
  // goes through the body's scaler. With the "m" it must be three characters long to fit the box
  // of 3 expected below.
  const std::wstring number = io::Str::from_double(body.scaler().from_mm(100), -1, false);
  const std::string depth = "draw_text(" + RecordingGraphics::str(number + L"m") + ", (200, 100))";
  const Calls calls = g.drawing();
  // The slices below reach into the ninth call, so a shorter log has to stop the test first.
  ASSERT_GE(calls.size(), 9u);
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
            (Calls{pen_call(pen), "draw_line(0, 35, 200, 35)", pen_call(pen),
                   "draw_line(0, 100, 200, 100)"}));
  // The read-out: centred on the guide, ending at the view's right edge.
  EXPECT_EQ(Calls(calls.begin() + 4, calls.begin() + 8),
            (Calls{"set_screen_font(" + RecordingGraphics::str(arial(gx::Color::GREEN, 2, 1)) + ")",
                   NoPen, White, "draw_rect(197, 98, 3, 4)"}));
  // The read-out sits between the two lines of its guide, so the pen is set again before the
  // vertical one. The guide at 400 still gets its line, but no text.
  EXPECT_EQ(Calls(calls.begin() + 8, calls.end()),
            (Calls{depth, pen_call(pen), "draw_line(15, 0, 15, 300)", pen_call(pen),
                   "draw_line(0, 400, 200, 400)"}));
}

TEST(RenderOverlay, VertexKeepsItsScreenSize)
{
  RecordingGraphics g;
  g.transform().zoom = 4;
  // The side shrinks with the zoom: 2 / 4 = 0.5, centred on the point, so the corner is at 10 -
  // 0.25 = 9.75.
  krb::gui::RenderOverlay(g).vertex({10, 20});
  EXPECT_EQ(g.drawing(), (Calls{pen_call(gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid)), White,
                                "draw_rect(9.75, 19.75, 0.5, 0.5)"}));
}

}  // namespace
