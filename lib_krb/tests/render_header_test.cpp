// Header blocks on call logs: group captions, glyph items and tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gx/gui/recording_graphics.h>

#include <krb/gui/render.h>

#include "block_samples.h"

namespace {

using gx::gui::RecordingGraphics;
using Calls = std::vector<std::string>;

// Builds the line that a draw_text call leaves in the log. Text and point go through the
// recorder's own formatter, so expectations follow its quoting and number format.
std::string text_call(const std::wstring& text, const gx::Point2& p)
{
  return "draw_text(" + RecordingGraphics::str(text) + ", " + RecordingGraphics::str(p) + ")";
}

TEST(RenderHeader, GroupCaptionIsCentredInABandAsHighAsTheFont)
{
  krb::Document doc;
  auto& header = samples::add<krb::Header>(doc);
  auto& group = samples::add<krb::HeaderGroup>(header, L"Logs", krb::HeaderGroup::Vertical);
  // The rectangle is x, y, width, height, so the caption's centre across is 10 + 60 / 2 = 40.
  samples::place(group, {10, 20, 60, 40});
  const gx::Font& font = group.font();
  // The expected anchor is the middle of the band both ways, which holds only while the default
  // font is centred on both axes. If that default changes, the test stops here and not at a
  // puzzling coordinate.
  ASSERT_EQ(font.align.x.mode, 1);
  ASSERT_EQ(font.align.y.mode, 1);

  RecordingGraphics g;
  krb::gui::Render(g).block(group);
  // The font size is in points and the page in millimetres: a size of 72 would give a band of 25.4
  // mm. The caption stands half a band below the top at 20, not in the middle of the 40 mm high
  // block.
  const double band = font.size * 25.4 / 72;
  const Calls expected = {"set_font(" + RecordingGraphics::str(font) + ")",
                          text_call(L"Logs", {40, 20 + band / 2}),
                          "set_pen(" + RecordingGraphics::str(doc.pen()) + ")",
                          "set_brush(000000, 1)", "draw_rect(10, 20, 60, 40)"};
  // Comparing the whole log fixes the order as well: the caption comes first, then the frame in
  // the document's pen with a hollow brush.
  EXPECT_EQ(g.drawing(), expected);

  // Unnamed: no caption, still the border.
  group.set_name(L"");
  // The log grows from one drawing to the next, so it is emptied before the calls are counted
  // again.
  g.clear();
  krb::gui::Render(g).block(group);
  EXPECT_EQ(g.count("draw_text"), 0u);
  EXPECT_EQ(g.count("draw_rect"), 1u);
}

TEST(RenderHeader, GlyphWithoutCatalogueEntryDrawsNameAndBlackFrameOnly)
{
  krb::Document doc;
  // The red document pen is there to be ignored: the frame below must still come out in 000000 at
  // 0.4.
  doc.set_pen(gx::Pen(gx::Color(255, 0, 0), 1, gx::Pen::Solid));
  auto& header = samples::add<krb::Header>(doc);
  auto& item = samples::add<krb::HeaderGlyph>(header, L"Nowhere", gx::Point2(15, 10));
  samples::place(item, {0, 0, 60, 10});
  // The document's catalogue holds no such name, so the item has no glyph to paint. Without this
  // condition the exact log below would not hold.
  ASSERT_EQ(item.glyph(), nullptr);

  RecordingGraphics g;
  krb::gui::Render(g).block(item);
  const gx::Font& font = item.font();
  // The name is aligned within the item's text bounds and the frame goes round the icon bounds, so
  // both expectations follow the item's own split of its 60 by 10 mm.
  const Calls expected = {"set_font(" + RecordingGraphics::str(font) + ")",
                          text_call(L"Nowhere", font.align.to_rect(item.text_bounds(), font.angle)),
                          "set_pen(000000, 0.4, [0])", "set_brush(000000, 1)",
                          "draw_rect(" + RecordingGraphics::str(item.icon_bounds()) + ")"};
  EXPECT_EQ(g.drawing(), expected);

  item.set_border(false);
  g.clear();
  krb::gui::Render(g).block(item);
  // With no glyph the frame is the sole source of rectangles, so a count of zero proves that the
  // flag removed it.
  EXPECT_EQ(g.count("draw_rect"), 0u);
}

TEST(RenderHeader, BoundGlyphIsPaintedInsideItsIconClip)
{
  auto doc = samples::every_kind();
  doc->update();
  // The cast is unchecked: the sample document must keep a HeaderGlyph as the fourth child of its
  // first block.
  const auto& item = static_cast<const krb::HeaderGlyph&>((*doc)[0][3]);
  ASSERT_NE(item.glyph(), nullptr);
  RecordingGraphics g;
  krb::gui::Render(g).block(item);
  const std::string clip = "clip(" + RecordingGraphics::str(gx::Points2(item.icon_bounds())) + ")";
  const Calls drawn = g.drawing();
  // What is painted between clip and frame depends on the glyph, so the test asks only that the
  // clip occurs and that the frame is the last call.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), clip), drawn.end());
  EXPECT_EQ(drawn.back(), "draw_rect(" + RecordingGraphics::str(item.icon_bounds()) + ")");
}

TEST(RenderHeader, TableDrawsInnerLinesAndEveryCellText)
{
  krb::Document doc;
  auto& header = samples::add<krb::Header>(doc);
  auto& table = samples::add<krb::HeaderTable>(header);
  krb::Table& cells = table.table();
  // Arguments are column, then row. The highest indices used are 2 and 1, so the table grows to
  // three columns by two rows, and three of its six cells are never set.
  cells.set_cell(0, 0, krb::ColorCell(L"a", gx::Color(255, 0, 0)));
  cells.set_cell(1, 0, krb::ColorCell(L"b", gx::Color::BLACK, gx::Color(0, 0, 255)));
  cells.set_cell(2, 1, krb::ColorCell(L"f"));
  table.widths() = krb::Sizes({10, 20, 30}, 12);
  table.heights() = krb::Sizes({5, 6}, 5);
  samples::place(table, {1, 2, 60, 11});

  RecordingGraphics g;
  krb::gui::Render(g).block(table);
  const Calls drawn = g.drawing();
  // The first call is skipped and the next three must be the inner lines. Seen from the corner (1,
  // 2), the columns end at 1 + 10 = 11 and 11 + 20 = 31 and the first row at 2 + 5 = 7. The outer
  // edges at 61 and 13 get no line of their own.
  const Calls lines(drawn.begin() + 1, drawn.begin() + 4);
  EXPECT_EQ(lines, (Calls{"draw_line(11, 2, 11, 13)", "draw_line(31, 2, 31, 13)",
                          "draw_line(1, 7, 61, 7)"}));
  // Unset cells count too: 3 x 2 = 6 texts, each with its own font colour.
  EXPECT_EQ(g.count("draw_text"), 6u);
  EXPECT_EQ(g.count("set_font_color"), 6u);
  // Back colours are not drawn: the only rectangle is the border.
  EXPECT_EQ(g.count("draw_rect"), 1u);
  const gx::Font& font = table.font();
  // Cell (2, 1) starts after the columns of 10 and 20 and the row of 5, at (31, 7), and is 30 by 6
  // in size.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(),
                      text_call(L"f", font.align.to_rect({31, 7, 30, 6}, font.angle))),
            drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "set_font_color(FF0000)"), drawn.end());
}

TEST(RenderHeader, ShortRowDrawsTheDefaultCellForWhatItLacks)
{
  krb::Document doc;
  auto& header = samples::add<krb::Header>(doc);
  auto& table = samples::add<krb::HeaderTable>(header);
  krb::Table& cells = table.table();
  cells.set_default_cell(krb::ColorCell(L"-"));
  // This one cell makes the table three by two, so row 0 has three cells until the next line cuts
  // it to one.
  cells.set_cell(2, 1, krb::ColorCell(L"x"));
  cells.rows[0].resize(1);  // a row left short, as a careless caller may leave it
  samples::place(table, {0, 0, 36, 10});

  RecordingGraphics g;
  EXPECT_NO_THROW(krb::gui::Render(g).block(table));
  // Row 0 keeps one cell and lacks two, yet six texts are drawn: the number follows the table's
  // columns and rows, not the length of a row.
  EXPECT_EQ(g.count("draw_text"), 6u);
  EXPECT_EQ(g.count("draw_rect"), 1u);
}

}  // namespace
