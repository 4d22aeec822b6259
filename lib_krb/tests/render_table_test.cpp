// Table track rows, cell outlines, separators and edges on call logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gx/gui/recording_graphics.h>

#include <krb/block/body_table.h>
#include <krb/gui/render.h>
#include <krb/range/payloads.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

std::string pen_call(const gx::Pen& pen)
{
  // Builds the expected text with the recorder's own formatting, so the tests need not spell out
  // how a pen is written.
  return "set_pen(" + RecordingGraphics::str(pen) + ")";
}

// Calls whose text starts with prefix, in order.
Calls only(const Calls& calls, const std::string& prefix)
{
  Calls out;
  // Searching backwards from position 0 can match only at the start of the text, which makes this
  // a prefix test. Asking for "draw_line" therefore leaves out "draw_polyline".
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// A table track over depths 0 to 200, page y equal to the depth, with the given columns.
struct Table : krb::BodyTable {
  explicit Table(std::vector<double> columns)
  {
    // The track is as wide as its columns together, so the last column ends at the track's right
    // side: 10, 20 and 10 give 40, with column borders at 10 and 30.
    double width = 0;
    for (double c : columns) width += c;
    cols() = krb::Sizes(columns, 10);
    samples::lay_out(*this, {0, 200}, width);
  }
};

TEST(RenderTable, CellOutlinesFollowTheSlopesInTheSlopeZones)
{
  struct Case {
    const char* name;
    std::vector<double> columns;
    unsigned index;
    // The points start at the bottom of the left side, go up it, across the top and down the right
    // side. A side that lies in a slope zone adds two points at the true depths.
    gx::Points2 expected;
  };
  // True depths 100 to 110, shown 101 to 109; edge width 2.
  const Case cases[] = {
      {"first of three",
       {10, 20, 10},
       0,
       {{2, 109}, {0, 110}, {0, 100}, {2, 101}, {10, 101}, {10, 109}}},
      {"middle of three", {10, 20, 10}, 1, {{10, 109}, {10, 101}, {30, 101}, {30, 109}}},
      {"last of three",
       {10, 20, 10},
       2,
       {{30, 109}, {30, 101}, {38, 101}, {40, 100}, {40, 110}, {38, 109}}},
      {"single column",
       {40},
       0,
       {{2, 109}, {0, 110}, {0, 100}, {2, 101}, {38, 101}, {40, 100}, {40, 110}, {38, 109}}},
      {"sides exactly at the slope zones",
       {2, 36, 2},
       1,
       {{4, 109}, {2, 110}, {2, 100}, {4, 101}, {36, 101}, {38, 100}, {38, 110}, {36, 109}}},
  };
  // In the last case the columns 2, 36 and 2 put the middle cell's sides at 2 and 38, exactly one
  // edge width inside the track. Equality counts as being in the zone, so the cell slopes within
  // its own width, from 2 to 4 and from 36 to 38.
  for (const Case& c : cases) {
    Table track(c.columns);
    // The first range holds the true depths and the second the borders where the row is shown. The
    // payload may be null because the outline comes from the range and the columns.
    const gx::floating::Range& row = *track.ranges().insert({100, 110}, {101, 109}, nullptr);
    RecordingGraphics g;
    EXPECT_EQ(krb::gui::Render(g).get_cell_polygon(track, row, track.cols(), c.index), c.expected)
        << c.name;
  }
}

TEST(RenderTable, RowsFillAllButExactWhiteAndDrawEveryText)
{
  Table track({10, 20, 10});
  track.set_font(gx::Font());  // anchored at the cell's top left
  std::vector<krb::ColorCell> cells(2);
  // One step below white in blue alone is enough for a fill, so the comparison with white has no
  // tolerance.
  cells[0] = krb::ColorCell(L"a", gx::Color::RED, gx::Color(255, 255, 254));
  cells[1] = krb::ColorCell(L"b", gx::Color::BLUE, gx::Color::WHITE);
  // The third cell is missing: it shows blank instead of ending the pass.
  auto* row = new krb::TableRowRange(cells);
  // The row has to be in the chain before it is drawn, because the call below gets only the
  // payload and no depths. With empty borders the row shows at its true depths, so the slope
  // points of the first cell lie level at 100 and 110.
  track.ranges().insert({100, 110}, gx::Range::EMPTY, row);
  RecordingGraphics g;
  krb::gui::Render(g).table_range(track, *row);
  // Only the first cell sets a pen and brush and draws a polygon. The white second cell goes
  // straight from font colour to text, and the third, which has no data, still gets a black font
  // and an empty text at x 30.
  EXPECT_EQ(
      g.drawing(),
      (Calls{"set_font_color(FF0000)",
             pen_call(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent)), "set_brush(FFFFFE, 0)",
             "draw_polygon([(2, 110), (0, 110), (0, 100), (2, 100), (10, 100), (10, 110)], 0)",
             "draw_text(\"a\", (0, 100))", "set_font_color(0000FF)", "draw_text(\"b\", (10, 100))",
             "set_font_color(000000)", "draw_text(\"\", (30, 100))"}));
}

TEST(RenderTable, SeparatorsAndEdgesFollowTheFlagAndTheDataSpan)
{
  Table track({10, 20, 10});
  track.ranges().insert({50, 60}, gx::Range::EMPTY,
                        new krb::TableRowRange(std::vector<krb::ColorCell>(3)));
  // This edge stands alone at 70, below the row, and stretches the data span from 50 to 60 into 50
  // to 70.
  track.ranges().insert(70, new krb::PenEdge(gx::Pen(gx::Color::RED, 1, gx::Pen::Solid)));
  // The row's own edges show in the document's pen, the pen edge in its own.
  const std::string e50 = "draw_polyline([(0, 50), (40, 50)], 0)";
  const std::string e60 = "draw_polyline([(0, 60), (40, 60)], 0)";
  const std::string e70 = "draw_polyline([(0, 70), (40, 70)], 0)";
  struct Case {
    const char* name;
    bool show_edges;
    gx::Range visible;
    Calls lines;
    Calls edges;
  };
  // Separators stand at the inner column borders 10 and 30 and cover the overlap of data span and
  // view: 50 to 70 seen from 55 on gives 55 to 70. Edges outside the view are dropped, such as the
  // one at 50. Unset visible depths act differently on the two: there is no overlap for
  // separators, but no edge is filtered out.
  const Case cases[] = {
      {"data span inside the view",
       true,
       {0, 200},
       {"draw_line(10, 50, 10, 70)", "draw_line(30, 50, 30, 70)"},
       {e50, e60, e70}},
      {"view cuts the span",
       true,
       {55, 200},
       {"draw_line(10, 55, 10, 70)", "draw_line(30, 55, 30, 70)"},
       {e60, e70}},
      {"no data in view", true, {100, 200}, {}, {}},
      {"unset visible depths", true, gx::Range::EMPTY, {}, {e50, e60, e70}},
      {"edges hidden, pen edges too", false, {0, 200}, {}, {}},
  };
  for (const Case& c : cases) {
    track.set_show_edges(c.show_edges);
    RecordingGraphics g;
    krb::gui::Render render(g);
    // The visible depths have to be set before the block is drawn, as they cut both separators and
    // edges.
    render.set_visible_range(c.visible);
    render.block(track);
    const Calls calls = g.drawing();
    // Font first and empty clip last hold for every case, also for those that draw no line at all,
    // so a pass without data must not return before its closing clip call.
    EXPECT_EQ(calls.front(), "set_font(" + RecordingGraphics::str(track.font()) + ")") << c.name;
    EXPECT_EQ(calls.back(), "clip([])") << c.name;
    EXPECT_EQ(only(calls, "draw_line"), c.lines) << c.name;
    EXPECT_EQ(only(calls, "draw_polyline"), c.edges) << c.name;
  }
}

}  // namespace
