// Table tracks and the colour tracks they fill.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body_colors.h>
#include <krb/block/body_table.h>
#include <krb/range/payloads.h>

namespace {

// A table track with one row per text, each one depth unit, the texts in column 0.
std::unique_ptr<krb::BodyTable> table_of(const std::vector<std::wstring>& texts)
{
  auto table = std::make_unique<krb::BodyTable>();
  double depth = 0;
  for (const std::wstring& text : texts) {
    // Row i covers depths i to i + 1 and starts with one cell; an update of the table later
    // matches the cells to the columns.
    table->ranges().insert({depth, depth + 1}, gx::Range::EMPTY,
                           new krb::TableRowRange({krb::ColorCell(text)}));
    depth += 1;
  }
  return table;
}

// What a colour track shows per interval: "B", "W", "." for dots, with its top.
std::vector<std::pair<std::string, double>> shown(const krb::BodyColors& colors)
{
  std::vector<std::pair<std::string, double>> out;
  // An interval with a payload of neither kind adds nothing to the result.
  for (gx::floating::Iterator<gx::floating::Range> it(colors.ranges().first_range()); it; ++it) {
    if (auto* c = dynamic_cast<const krb::ColorRange*>(it->data()))
      out.emplace_back(c->color() == gx::Color::BLACK ? "B" : "W", it->min());
    else if (dynamic_cast<const krb::DotsRange*>(it->data()))
      out.emplace_back(".", it->min());
  }
  return out;
}

}  // namespace

TEST(BodyTable, WidthIsTheSumOfTheColumnsAndRowsFitThem)
{
  auto table = table_of({L"a", L"b"});
  table->cols().sizes = {10, 15, 20};
  table->update();
  EXPECT_DOUBLE_EQ(table->size(), 45);
  // Text height is in millimetres and row height in depth units: at scale 200 a line of 4 mm takes
  // 0.8 units.
  const double line = table->font().measure(L"A").y * 200 / 1000;
  for (gx::floating::Iterator<gx::floating::Range> it(table->ranges().first_range()); it; ++it) {
    auto* row = dynamic_cast<krb::TableRowRange*>(it->data());
    EXPECT_EQ(row->cells().size(), 3u);
    EXPECT_DOUBLE_EQ(row->minsize(), line);
  }
  table->cols().sizes = {10};
  table->update();
  auto* first = dynamic_cast<krb::TableRowRange*>(table->ranges().first_range()->data());
  ASSERT_EQ(first->cells().size(), 1u);
  // Cutting the columns drops cells from the end, so the text of column 0 survives.
  EXPECT_EQ(first->cells()[0].text, L"a");
}

TEST(BodyColors, ChessRowsAlternateDotsDoNotToggleAndChessWins)
{
  auto table = table_of({L"sand", L"clay", L"sand", L"x", L"sandy clay"});
  table->set_chess_mask(L"sand*");
  table->set_dots_mask(L"*clay*");
  krb::BodyColors colors;
  colors.set_ranges(*table);
  // The first "sand" is black and the second white, since the dots between them do not toggle the
  // colour. "x" matches neither mask, leaves a gap and does not toggle either. "sandy clay"
  // matches both masks and takes the next chess colour, black.
  const std::vector<std::pair<std::string, double>> expected{
      {"B", 0}, {".", 1}, {"W", 2}, {"B", 4}};
  EXPECT_EQ(shown(colors), expected);
}

TEST(BodyColors, UsesTheShownBordersOfTheRows)
{
  auto table = table_of({L"a"});
  // Shifts how the lower border is shown, not its depth: the row ends at 1, is shown ending at 3,
  // and the colour interval must follow the latter.
  table->ranges().last_edge()->set_delta(2, false);
  krb::BodyColors colors;
  colors.set_ranges(*table);
  ASSERT_NE(colors.ranges().first_range(), nullptr);
  EXPECT_DOUBLE_EQ(colors.ranges().first_range()->max(), 3);
}

TEST(BodyColors, AColumnPastTheTableOrAShortRow)
{
  auto table = table_of({L"a", L"b"});
  table->cols().sizes = {10, 10, 10};
  table->set_col(5);
  krb::BodyColors colors;
  colors.set_ranges(*table);
  // Column 5 of a table with three columns leaves the chain without even an edge.
  EXPECT_EQ(colors.ranges().first_edge(), nullptr);
  // Before the table's update the rows hold one cell: column 2 reads as an empty cell.
  table->set_col(2);
  // Fills the same track again. Both rows must appear although neither has a cell at index 2.
  colors.set_ranges(*table);
  EXPECT_EQ(shown(colors).size(), 2u);
}

TEST(BodyColors, TheTableRefillsAndStretchesItsColourChildren)
{
  auto table = table_of({L"a", L"b"});
  auto* colors = new krb::BodyColors;
  // The table takes the raw pointer over; the test goes on using it just to look at the child.
  table->append(colors);
  table->set_bounds({0, 5, 20, 40});
  // No call to set_ranges here: the update itself must fill the child and give it the table's top
  // and height, while its width stays 1 and not the table's 20.
  table->update();
  EXPECT_EQ(shown(*colors).size(), 2u);
  EXPECT_DOUBLE_EQ(colors->bounds().y, 5);
  EXPECT_DOUBLE_EQ(colors->bounds().h, 40);
  EXPECT_DOUBLE_EQ(colors->bounds().w, 1);
}
