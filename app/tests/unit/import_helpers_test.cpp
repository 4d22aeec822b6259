/*
 * Follows an imported table on its way to depth intervals. Keywords in a header row decide where
 * the depth columns are and where the data begin, and cells are then read relative to that corner.
 * Rows become intervals, equal neighbours are merged, and the result is written back as a table or
 * has its unknown rock codes cleared. A DepthTable keeps its mode from one table to the next, so
 * the order of calls on one object matters.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "dialog/table/utils.h"

namespace {

using dialog::table::DepthTable;
using dialog::table::RangeRow;
using dialog::table::RangeRows;
using Rows = std::vector<std::vector<std::wstring>>;

// Cells are addressed as (column, row), the reverse of rows[r][c]. The table gets its size from
// the set_cell calls alone, so rows may differ in length.
krb::Table table_of(const Rows& rows)
{
  krb::Table table;
  for (unsigned r = 0; r < rows.size(); ++r)
    for (unsigned c = 0; c < rows[r].size(); ++c) table.set_cell(c, r, krb::ColorCell(rows[r][c]));
  return table;
}

TEST(DepthTableTest, FindsTheDepthLayoutFromHeaderKeywords)
{
  struct Case {
    const char* what;
    Rows rows;
    bool ranges;
    unsigned depth_column;
    unsigned first_row;
  };
  // Ten rows of numbers push the keyword down to row index 10, which the search no longer reaches.
  Rows late(10, std::vector<std::wstring>{L"1", L"2", L"3"});
  late.push_back({L"x", L"DEPTH", L"y"});
  // The last two cases find no keyword and so show what a new DepthTable starts with: ranges on
  // and depth column 0. FROM in the last column turns ranges on but leaves the depth column at 0.
  const Case cases[] = {
      {"one column", {{L"FROM"}, {L"1"}}, false, 0, 1},
      {"depth in the third column", {{L"a", L"b", L"Depth, m"}, {L"1", L"2", L"3"}}, false, 2, 1},
      {"from/to pair", {{L"from (m)", L"to (m)", L"x"}, {L"0", L"1", L"s"}}, true, 0, 1},
      {"from in the last column", {{L"a", L"FROM"}, {L"1", L"2"}}, true, 0, 1},
      {"keyword below the scanned rows", late, true, 0, 0},
      {"no numbers", {{L"a", L"b"}, {L"c", L"d"}}, true, 0, 0},
  };
  for (const Case& c : cases) {
    DepthTable table;
    table.set_table(table_of(c.rows));
    EXPECT_EQ(table.ranges, c.ranges) << c.what;
    EXPECT_EQ(table.depth_column, c.depth_column) << c.what;
    EXPECT_EQ(table.first_row, c.first_row) << c.what;
    // A lent source is read in place and gives the same layout.
    const krb::Table source = table_of(c.rows);
    // It refers to source instead of copying it, so source has to outlive it; being declared
    // later, it is destroyed first.
    DepthTable lent;
    lent.lend_table(source);
    EXPECT_EQ(&lent.table(), &source) << c.what;
    EXPECT_EQ(lent.ranges, c.ranges) << c.what;
    EXPECT_EQ(lent.depth_column, c.depth_column) << c.what;
    EXPECT_EQ(lent.first_row, c.first_row) << c.what;
    EXPECT_EQ(lent.names, table.names) << c.what;
  }
}

TEST(DepthTableTest, ATableWithoutKeywordsKeepsThePreviousMode)
{
  // The first table switches ranges off. The second has no keyword, so the mode stays off,
  // although a new object would start with it on.
  DepthTable table;
  table.set_table(table_of({{L"DEPTH", L"GR"}, {L"1", L"2"}}));
  ASSERT_FALSE(table.ranges);
  table.set_table(table_of({{L"1", L"2", L"3"}}));
  EXPECT_FALSE(table.ranges);
  EXPECT_EQ(table.depth_column, 0u);
}

TEST(DepthTableTest, NamesComeFromTheLastTextHeaderRowElseLetters)
{
  const krb::Table table =
      table_of({{L"DEPTH", L"GR", L"", L"12"}, {L"m", L"", L"", L"x"}, {L"1", L"2", L"3", L"4"}});
  // The first two rows count as headers. In the first column "m" wins over "DEPTH" because it is
  // lower; in the second the lower cell is empty, so "GR" stays; the third has no text and gets
  // its letter.
  EXPECT_EQ(dialog::table::column_names(table, 2),
            (std::vector<std::wstring>{L"m", L"GR", L"C", L"x"}));
  EXPECT_EQ(dialog::table::column_names(table, 0),
            (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
}

TEST(DepthTableTest, CellsAreRelativeAndMissingOnesAreEmpty)
{
  DepthTable table;
  // DEPTH is in column 1 and the data start in row 1, so text(0, 0) reads the table's cell (1, 1).
  table.set_table(table_of({{L"x", L"DEPTH", L"GR"}, {L"a", L"10.5", L"n/a"}}));
  EXPECT_EQ(table.text(0, 0), L"10.5");
  EXPECT_EQ(table.number(0, 0), 10.5);
  EXPECT_TRUE(std::isnan(table.number(1, 0)));
  EXPECT_EQ(table.text(2, 0), L"");
  EXPECT_EQ(table.text(0, 1), L"");
  // Adding the offsets of 1 to these indices in 32-bit unsigned arithmetic wraps to cell (0, 0),
  // which holds "x"; the result must be empty all the same.
  EXPECT_EQ(table.text(0xFFFFFFFFu, 0xFFFFFFFFu), L"");
}

TEST(RangeRowsTest, ReadsOnlyValidIntervals)
{
  DepthTable table;
  table.set_table(table_of({{L"FROM", L"TO", L"LITH"},
                            {L"0", L"1", L"A"},
                            {L"", L"2", L"B"},
                            {L"x", L"3", L"C"},
                            {L"5", L"3", L"D"},
                            {L"4", L"4", L"E"}}));
  // Only the first and last rows survive: a start that is empty or not a number drops the row, and
  // so does 5 to 3, while the zero-length 4 to 4 is kept. Column 7 does not exist and gives an
  // empty value.
  const RangeRows rows = dialog::table::read_range_rows(table, {2, 7});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.front().values, (std::vector<std::wstring>{L"A", L""}));
  EXPECT_EQ(rows.back().from, 4.0);
  EXPECT_EQ(rows.back().to, 4.0);
}

TEST(RangeRowsTest, MergesNeighboursWithTheSameValues)
{
  // A gap of 0.0005 is bridged and one of 0.002 is not. Values are compared without regard to
  // case, empty ones or repeats, so the fourth row equals the third. The merged row keeps the
  // first row's spelling.
  RangeRows rows{{0, 1, {L"Sand"}},
                 {1.0005, 2, {L"SAND"}},
                 {2.002, 3, {L"Sand"}},
                 {3, 4, {L"sand", L"", L"SAND"}},
                 {4, 5, {L"Clay"}}};
  dialog::table::merge_range_rows(rows);
  ASSERT_EQ(rows.size(), 3u);
  auto it = rows.begin();
  EXPECT_EQ(it->from, 0.0);
  EXPECT_EQ(it->to, 2.0);
  EXPECT_EQ(it->values, std::vector<std::wstring>{L"Sand"});
  ++it;
  EXPECT_EQ(it->from, 2.002);
  EXPECT_EQ(it->to, 4.0);
  ++it;
  EXPECT_EQ(it->values, std::vector<std::wstring>{L"Clay"});
}

TEST(RangeRowsTest, TablesArePaddedToTheLongestRow)
{
  const krb::Table table =
      dialog::table::range_rows_to_table({{0, 1.5, {L"A"}}, {1.5, 2, {L"B", L"C"}}});
  // Two depth columns plus the longest list of two values make four; the shorter first row gets a
  // blank white cell in column 3.
  ASSERT_EQ(table.col_count(), 4u);
  ASSERT_EQ(table.row_count(), 2u);
  EXPECT_EQ(table.cell(1, 0).text, L"1.5");
  EXPECT_EQ(table.cell(3, 0).text, L"");
  EXPECT_EQ(table.cell(3, 0).back_color, gx::Color::WHITE);
  EXPECT_EQ(table.cell(3, 1).text, L"C");
}

TEST(RangeRowsTest, UnknownCodesBecomeEmpty)
{
  krb::rock::Rock rock;
  auto& group = rock.insert(L"Main");
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  sand->set_code(L"SD");
  group.insert(sand, nullptr);
  // "sand" matches the glyph's name and "sd" its code, both in another case, and both stay as
  // written. "Clay" is blanked in place, so the other values keep their positions.
  RangeRows rows{{0, 1, {L"sand", L"sd", L"Clay", L""}}};
  dialog::table::clear_unknown_codes(rows, rock);
  EXPECT_EQ(rows.front().values, (std::vector<std::wstring>{L"sand", L"sd", L"", L""}));
}

}  // namespace
