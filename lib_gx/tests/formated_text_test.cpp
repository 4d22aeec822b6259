#include <gx/gui/formated_text.h>

#include <gx/fmt/formated_chain.h>
#include <gx/fmt/html.h>
#include <gx/gui/recording_graphics.h>
#include <io/parser.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>
#include <testing/peak_memory.h>

using gx::gui::FormatedText;

namespace {

FormatedText layout(std::wstring text, double width = -1, int halign = 0, int valign = 0)
{
  FormatedText t;
  t.text = std::move(text);
  t.width = width;
  t.font.align = gx::Align2(halign, valign);
  t.update();
  return t;
}

std::wstring row_text(const FormatedText::Row& row)
{
  std::wstring out;
  for (const auto& c : row.cells) out += c.text;
  return out;
}

double width_of(const std::wstring& text)
{
  return gx::Font().measure(text).x;
}

constexpr double BaseRowHeight = 12 * 25.4 / 72;

}  // namespace

TEST(FormatedText, RowsAndLineBreaks)
{
  auto empty = layout(L"");
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.size.x, 0);
  EXPECT_EQ(empty.size.y, 0);

  auto two = layout(L"a\nb");
  ASSERT_EQ(two.rows.size(), 2u);
  EXPECT_EQ(row_text(two.rows[1]), L"b");

  auto trailing = layout(L"a\r\nb\n");
  ASSERT_EQ(trailing.rows.size(), 3u);
  EXPECT_TRUE(trailing.rows[2].cells.empty());
  EXPECT_NEAR(trailing.rows[2].size.y, BaseRowHeight, 1e-12);
  double cell_h = gx::Font().measure(L"a").y;
  EXPECT_NEAR(trailing.size.y, 2 * cell_h + BaseRowHeight, 1e-9);

  // An empty line between two lines keeps the base height.
  auto gap = layout(L"a\n\nb");
  ASSERT_EQ(gap.rows.size(), 3u);
  EXPECT_NEAR(gap.rows[1].size.y, BaseRowHeight, 1e-12);

  std::wstring long_text(200, L'x');
  for (double w : {-1.0, 0.0}) EXPECT_EQ(layout(long_text + L" " + long_text, w).rows.size(), 1u);
}

TEST(FormatedText, WrapsAtBlanksAndHyphens)
{
  struct Case {
    std::wstring text;
    double width;
    std::vector<std::wstring> rows;
  };
  const Case cases[] = {
      {L"alpha beta gamma", width_of(L"alpha be"), {L"alpha", L"beta", L"gamma"}},
      {L"alpha\tbeta", width_of(L"alpha be"), {L"alpha", L"beta"}},
      {L"well-log", width_of(L"well-l"), {L"well-", L"log"}},
      {L"abcdefgh", width_of(L"abc") + 0.01, {L"abc", L"def", L"gh"}},
      // Blanks in earlier cells are not used: only the cell that passes the width is cut.
      {L"<b>aa bb</b>cccccccc", width_of(L"aa bb") * 1.2 + width_of(L"ccc"), {}},
  };
  for (const auto& c : cases) {
    auto t = layout(c.text, c.width);
    for (const auto& row : t.rows) EXPECT_LE(row.size.x, c.width + 1e-9);
    if (c.rows.empty()) {
      ASSERT_EQ(t.rows.size(), 2u);
      EXPECT_EQ(t.rows[0].cells.size(), 2u);
      EXPECT_EQ(t.rows[0].cells[0].text, L"aa bb");
      continue;
    }
    ASSERT_EQ(t.rows.size(), c.rows.size()) << std::string(c.text.begin(), c.text.end());
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row_text(t.rows[i]), c.rows[i]);
  }

  // A single character wider than the width stays, followed by a row of one empty cell.
  auto w = layout(L"W", 0.1);
  ASSERT_EQ(w.rows.size(), 2u);
  EXPECT_EQ(row_text(w.rows[0]), L"W");
  ASSERT_EQ(w.rows[1].cells.size(), 1u);
  EXPECT_EQ(w.rows[1].cells[0].text, L"");
}

// A negative base size lays out as its absolute size, as the surfaces draw it.
TEST(FormatedText, NegativeSizesTakeTheirAbsoluteValue)
{
  FormatedText negative, positive;
  negative.text = positive.text = L"ab <sub>c</sub>\n\nd";
  negative.font.size = -12;
  negative.update();
  positive.update();
  ASSERT_EQ(negative.rows.size(), 3u);
  EXPECT_NEAR(negative.rows[1].size.y, BaseRowHeight, 1e-12);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(negative.rows[i].size, positive.rows[i].size) << i;
    for (std::size_t k = 0; k < negative.rows[i].cells.size(); ++k)
      EXPECT_EQ(negative.rows[i].cells[k].pos, positive.rows[i].cells[k].pos) << i << ", " << k;
  }
  EXPECT_EQ(negative.size, positive.size);
}

namespace {

// The rows as wrapping every appended cell with Row::wrap builds them, for comparison with
// what update() lays out.
std::vector<FormatedText::Row> rows_by_row_wrap(const FormatedText& t)
{
  std::vector<FormatedText::Row> rows;
  gx::fmt::FormatedChain chain;
  chain.add_html(gx::fmt::Html::parse(t.text), t.font);
  FormatedText::Row empty;
  empty.size = {0, std::fabs(t.font.size) * 25.4 / 72};
  rows.push_back(empty);
  for (const auto& run : chain) {
    io::Parser p(run.text);
    while (!p.at_end()) {
      std::wstring piece = p.to_crlf();
      if (!piece.empty()) {
        rows.back().append(FormatedText::Cell(piece, run.font));
        while (t.width > 0 && rows.back().size.x > t.width)
          rows.push_back(rows.back().wrap(t.width));
      }
      if (p.found_crlf()) rows.push_back(empty);
    }
  }
  return rows;
}

}  // namespace

// Long lines are wrapped into the same rows as cell-by-cell wrapping gives, in every mix of
// runs, blanks, hyphens, long words and script sizes.
TEST(FormatedText, WrappingKeepsTheRowsOfRowWrap)
{
  std::mt19937 random(1317);
  const std::wstring words[] = {L"alpha",  L"well-log", L"Скважина", L"№",
                                L"17-бис", L"\t",       L"  ",       L"<b>",
                                L"</b>",   L"<i>",      L"</i>",     L"<sub>",
                                L"</sub>", L"<sup>",    L"</sup>",   L"\n",
                                L"-",      L"W",        L"iiiiiiii", L"mmmmmmmmmmmmmmmmmmmm"};
  for (int round = 0; round < 300; ++round) {
    FormatedText t;
    for (int i = 0, n = 5 + round % 60; i < n; ++i) {
      t.text += words[random() % std::size(words)];
      if (random() % 2) t.text += L" ";
    }
    t.width = std::uniform_real_distribution<double>(0.5, 60)(random);
    t.font.size = round % 3 ? 12 : 7.5;
    t.font.align = gx::Align2(round % 3, 0);  // justifying splits cells after wrapping
    t.update();
    auto expected = rows_by_row_wrap(t);
    ASSERT_EQ(t.rows.size(), expected.size()) << round;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(t.rows[i].cells.size(), expected[i].cells.size()) << round << ", row " << i;
      EXPECT_EQ(t.rows[i].size.x, expected[i].size.x) << round << ", row " << i;
      for (std::size_t k = 0; k < expected[i].cells.size(); ++k) {
        EXPECT_TRUE(t.rows[i].cells[k].text == expected[i].cells[k].text) << round << ", " << i;
        EXPECT_EQ(t.rows[i].cells[k].size.x, expected[i].cells[k].size.x) << round << ", " << i;
      }
    }
  }
}

// Wrapping costs time and memory in proportion to the text: a line of 1 MB wrapped at 100 mm
// took minutes and gigabytes when every row measured and copied the rest of the line.
TEST(FormatedText, LongLinesWrapInLinearTimeAndMemory)
{
  const std::wstring sentence = L"Sandstone fine-grained, grey, with calcite cement; well-sorted. ";
  FormatedText t;
  while (t.text.size() < 1'000'000) t.text += sentence;
  t.width = 100;
  testing_support::reset_peak();
  double before = testing_support::peak_mb();
  t.update();
  EXPECT_LT(testing_support::peak_mb() - before, 160) << "MB to wrap 4 MB of wide text";
  ASSERT_GT(t.rows.size(), 10'000u);
  // The rows hold the line in order, less one blank at each break between words.
  std::size_t at = 0;
  for (const auto& row : t.rows) {
    ASSERT_EQ(row.cells.size(), 1u);
    const std::wstring& piece = row.cells[0].text;
    // A hyphen just past the width stays at the end of its line.
    EXPECT_TRUE(row.size.x <= t.width || piece.back() == L'-') << row.size.x;
    ASSERT_EQ(t.text.compare(at, piece.size(), piece), 0) << "at " << at;
    at += piece.size();
    if (at < t.text.size() && t.text[at] == L' ') ++at;
  }
  EXPECT_EQ(at, t.text.size());
}

TEST(FormatedText, SubAndSuperscript)
{
  auto sub = layout(L"H<sub>2</sub>O");
  ASSERT_EQ(sub.rows.size(), 1u);
  const auto& cells = sub.rows[0].cells;
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1].font.size, 6);
  double bottom = sub.rows[0].size.y;
  EXPECT_NEAR(cells[1].pos.y + cells[1].size.y, bottom, 1e-12);
  EXPECT_NEAR(cells[0].pos.y + cells[0].size.y, bottom, 1e-12);
  EXPECT_LT(cells[1].size.y, cells[0].size.y);

  auto sup = layout(L"x<sup>2</sup>");
  EXPECT_NEAR(sup.rows[0].cells[1].pos.y, 0, 1e-12);  // hangs from the row's top

  // A wrapped superscript keeps the halved size (no second halving).
  auto wrapped = layout(L"<sup>aaaa bbbb</sup>", width_of(L"aa") / 1.5);
  ASSERT_GE(wrapped.rows.size(), 2u);
  for (const auto& row : wrapped.rows)
    for (const auto& c : row.cells) EXPECT_EQ(c.font.size, 6);
}

TEST(FormatedText, Alignment)
{
  double w = width_of(L"one two three four");
  auto j = layout(L"one two three four five six seven", w * 0.7, 3);
  ASSERT_GE(j.rows.size(), 2u);
  for (std::size_t i = 0; i + 1 < j.rows.size(); ++i) {
    const auto& row = j.rows[i];
    EXPECT_NEAR(row.size.x, w * 0.7, 1e-9);
    EXPECT_NEAR(row.cells.front().pos.x, 0, 1e-12);
    EXPECT_NEAR(row.cells.back().pos.x + row.cells.back().size.x, w * 0.7, 1e-9) << i;
  }
  EXPECT_NEAR(j.rows.back().cells.front().pos.x, 0, 1e-12);  // the last row is left-aligned

  // A justified row without spaces is centred.
  auto centred = layout(L"abcdefghij", width_of(L"abcd") + 0.01, 3);
  ASSERT_GE(centred.rows.size(), 2u);
  EXPECT_NEAR(centred.rows[0].cells[0].pos.x, -centred.rows[0].size.x / 2, 1e-12);

  // Justified without a wrap width: rows are set flush left, words never overlap.
  auto flush = layout(L"a b c\nd e f", -1, 3);
  ASSERT_EQ(flush.rows.size(), 2u);
  for (const auto& row : flush.rows) {
    ASSERT_EQ(row.cells.size(), 1u);
    EXPECT_EQ(row.cells[0].pos.x, 0);
  }

  auto mid = layout(L"ab\nabcdef", -1, 1, 1);
  EXPECT_NEAR(mid.rows[0].cells[0].pos.x, -mid.rows[0].size.x / 2, 1e-12);
  EXPECT_NEAR(mid.rows[1].cells[0].pos.x, -mid.rows[1].size.x / 2, 1e-12);
  EXPECT_NEAR(mid.rows[0].cells[0].pos.y, -mid.size.y / 2, 1e-12);

  auto right = layout(L"abc", -1, 2, 2);
  EXPECT_NEAR(right.rows[0].cells[0].pos.x, -right.size.x, 1e-12);
  EXPECT_NEAR(right.rows[0].cells[0].pos.y, -right.size.y, 1e-12);
}

TEST(FormatedText, PlainText)
{
  FormatedText t;
  t.text = L"a<b>b</b> &amp; c";
  EXPECT_EQ(t.plain_text(), L"ab &amp; c");
}

TEST(FormatedText, RenderTurnsAboutTheAnchor)
{
  FormatedText t;
  t.font.angle = 90;
  FormatedText::Row row;
  row.append(FormatedText::Cell(L"x", t.font));
  row.cells[0].pos = {10, 0};
  t.rows.push_back(row);
  gx::gui::RecordingGraphics g;
  gx::gui::Render::text(g, t, gx::Point2{5, 5});
  auto drawn = g.drawing();
  ASSERT_EQ(drawn.size(), 2u);  // the cell's font, then its text: nothing else is set
  EXPECT_EQ(drawn[0].rfind("set_font(", 0), 0u);
  EXPECT_EQ(g.font().angle, 90);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(drawn[1].c_str(), "draw_text(\"x\", (%lf, %lf))", &x, &y), 2) << drawn[1];
  EXPECT_NEAR(x, 5, 1e-9);
  EXPECT_NEAR(y, 15, 1e-9);

  gx::gui::RecordingGraphics colours;
  gx::gui::Render::text(colours, layout(L"<font color=#FF0000>red</font> black"), gx::Point2{0, 0});
  ASSERT_EQ(colours.count("draw_text"), 2u);
  EXPECT_EQ(colours.font().color, gx::Color::BLACK);
  EXPECT_NE(colours.text().find("FF0000"), std::string::npos);

  gx::gui::RecordingGraphics none;
  gx::gui::Render::text(none, layout(L""), gx::Point2{0, 0});
  EXPECT_TRUE(none.drawing().empty());
}

TEST(FormatedText, LayoutCountCountsEveryUpdate)
{
  FormatedText::reset_layout_count();
  FormatedText t;
  t.text = L"a";
  t.update();
  t.update();
  EXPECT_EQ(FormatedText::layout_count(), 2u);
  FormatedText::reset_layout_count();
  EXPECT_EQ(FormatedText::layout_count(), 0u);
}
