/*
 * Exercises the grid control on a real frame: its column labels, filling it from tables, the
 * checks that mark bad cells, and reading a table back out. Test data starts as rows of text that
 * become a table, which the grid either copies or, once switched to a table view, reads in place.
 * The checks then run on the filled grid, and their outcome is read from the cell colours and the
 * stored reasons. Tables are addressed by column and then row, the grid by row and then column, so
 * the same cell has its indices swapped between the two.
 */
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/tooltip.h>

#include "ctrl/grid/grid.h"
#include "ctrl/grid/table_view.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using gui_test::GuiTest;
using Cells = std::set<std::pair<int, int>>;

// A grid without cells in a shown frame.
struct GridOnScreen {
  // Must stay declared before the grid, because members are built in this order and the grid's
  // constructor takes this frame as its parent.
  list_test::Frame frame;
  // Owned by the parent window, as wxWidgets children are, so it is not deleted here.
  ctrl::Grid* grid;
  GridOnScreen() : grid(new ctrl::Grid(frame.get(), wxID_ANY))
  {
    grid->CreateGrid(0, 0);
    // The grid needs a real area on screen: one test moves the pointer over a cell found by its
    // rectangle.
    grid->SetSize(0, 0, 380, 380);
  }
};

// Builds a table without colours of its own. The first row sets the column count, so no later row
// may be longer; a shorter one leaves its last cells without text. No rows at all give a table of
// 0 x 0.
krb::Table table_of(const std::vector<std::vector<std::wstring>>& rows)
{
  krb::Table table;
  table.resize(rows.empty() ? 0 : static_cast<unsigned>(rows[0].size()),
               static_cast<unsigned>(rows.size()));
  for (unsigned r = 0; r < rows.size(); ++r)
    for (unsigned k = 0; k < rows[r].size(); ++k) table.cell(k, r).text = rows[r][k];
  return table;
}

// Fills the grid's first columns with the rows' texts.
void fill(ctrl::Grid& grid, const std::vector<std::vector<std::wstring>>& rows)
{
  // False means there is no header: the first row is data like the others.
  grid.set_table(table_of(rows), false);
}

// wxVector takes no list of values.
wxVector<int> columns(std::initializer_list<int> indices)
{
  return wxVector<int>(indices.begin(), indices.end());
}

// A mark is red behind white text, and both are required. A cell whose text colour was written
// after the mark therefore no longer counts as marked.
bool is_marked(const ctrl::Grid& grid, int row, int column)
{
  return grid.GetCellBackgroundColour(row, column) == *wxRED &&
         grid.GetCellTextColour(row, column) == *wxWHITE;
}

// Collects the marked cells as (row, column) pairs. Being a set, it compares equal to the expected
// cells in whatever order they are listed.
Cells marks(const ctrl::Grid& grid)
{
  Cells cells;
  for (int r = 0; r < grid.GetNumberRows(); ++r)
    for (int k = 0; k < grid.GetNumberCols(); ++k)
      if (is_marked(grid, r, k)) cells.insert({r, k});
  return cells;
}

TEST_F(GuiTest, GridLetterLabelsAreSpreadsheetColumns)
{
  // Compared with openpyxl's letters for every index from A to ZZZ.
  const gui_test::Run letters = gui_test::run(
      "/usr/bin/python3 -c 'from openpyxl.utils import get_column_letter as g\n"
      "print(\" \".join(g(i) for i in range(1, 18279)))'");
  // The expected letters come from a Python package that a machine may lack, so a failed run skips
  // the test instead of failing it.
  if (letters.status != 0) GTEST_SKIP() << "python3-openpyxl is not installed: " << letters.err;
  GridOnScreen screen;
  // 26 + 26*26 + 26*26*26 = 18278 columns cover A to ZZZ. The grid counts them from 0, the Python
  // loop from 1 to 18278.
  screen.grid->resize(18278, 0);
  screen.grid->set_letter_labels();
  wxString all;
  for (int i = 0; i < 18278; ++i)
    all += (i ? wxS(" ") : wxString()) + screen.grid->GetColLabelValue(i);
  // Trim removes the line end that Python's print adds after the last label.
  EXPECT_EQ(all, wxString::FromUTF8(letters.out).Trim());
}

TEST_F(GuiTest, GridShowsTablesWithAndWithoutHeader)
{
  GridOnScreen screen;
  ctrl::Grid& grid = *screen.grid;
  krb::Table table = table_of({{L"Depth", L"GR"}, {L"10", L"55"}, {L"11", L"60"}});
  // Column 1 of row 2, the "60", which the grid without a header shows at row 2, column 1.
  table.cell(1, 2).color = gx::Color(0, 0, 255);
  grid.set_table(table, false);
  ASSERT_EQ(grid.GetNumberRows(), 3);
  ASSERT_EQ(grid.GetNumberCols(), 2);
  EXPECT_EQ(grid.get_text(2, 0), L"11");
  EXPECT_EQ(grid.GetCellTextColour(2, 1), wxColour(0, 0, 255));
  EXPECT_EQ(grid.GetColLabelValue(0), wxS("A"));

  // With a header the first table row turns into the column labels, so every data row moves up by
  // one: grid row 1 is table row 2.
  grid.set_table(table, true);
  ASSERT_EQ(grid.GetNumberRows(), 2);
  EXPECT_EQ(grid.GetColLabelValue(1), wxS("GR"));
  EXPECT_EQ(grid.get_double(1, 1), 60.0);
  EXPECT_EQ(grid.get_color_cell(1, 1), table.cell(1, 2));

  // A header-only request on a table without rows: no rows, the labels as they were.
  krb::Table empty;
  empty.resize(2, 0);
  grid.set_table(empty, true);
  EXPECT_EQ(grid.GetNumberRows(), 0);
  EXPECT_EQ(grid.GetColLabelValue(1), wxS("GR"));
  grid.set_table(krb::Table(), false);  // 0 x 0
  EXPECT_EQ(grid.GetNumberCols(), 0);
  EXPECT_EQ(grid.GetNumberRows(), 0);
}

// Keeps out cells reading "skip".
class SkipFilter : public ctrl::Grid::Filter {
 public:
  // A refused cell is shown empty; its row stays in the grid.
  bool accept(const krb::ColorCell& cell) const override { return cell.text != L"skip"; }
};

TEST_F(GuiTest, GridTakesColumnsOfRowsWithNumericKeys)
{
  // The same with cells copied into the grid and read in place from the table.
  for (const bool view : {false, true}) {
    SCOPED_TRACE(view ? "table view" : "copied cells");
    GridOnScreen screen;
    ctrl::Grid& grid = *screen.grid;
    if (view) grid.use_table_view();
    const krb::Table table = table_of(
        {{L"10", L"a", L"b", L"c"}, {L"x", L"d", L"e", L"f"}, {L"12", L"g", L"skip", L"i"}});
    // Column 0 is the key and columns 2 and 3 are the values, so the grid's three columns are
    // table columns 0, 2 and 3. The row with key "x" is left out because its key is no number,
    // which makes "12" grid row 1.
    EXPECT_TRUE(grid.set_table_columns(table, columns({0}), columns({2, 3}), 0, SkipFilter()));
    ASSERT_EQ(grid.GetNumberRows(), 2);
    ASSERT_EQ(grid.GetNumberCols(), 3);
    EXPECT_EQ(grid.get_text(1, 0), L"12");
    EXPECT_EQ(grid.get_text(0, 2), L"c");
    EXPECT_EQ(grid.get_text(1, 1), L"");  // refused by the filter

    // Starting at 9 lies past the table's three rows. That is no error: the call succeeds and the
    // grid ends up without rows.
    EXPECT_TRUE(grid.set_table_columns(table, columns({0}), columns({1}), 9, ctrl::Grid::Filter()));
    EXPECT_EQ(grid.GetNumberRows(), 0);

    // The table has columns 0 to 3, and each pair names at least one outside that range, as a key
    // or as a value. One bad index is enough to refuse the call, even next to valid ones.
    const std::pair<wxVector<int>, wxVector<int>> wrong[] = {{columns({4}), columns({1})},
                                                             {columns({0}), columns({-1, 2})},
                                                             {columns({-3}), columns({})},
                                                             {columns({0}), columns({1, 2, 7})}};
    for (const auto& [key, value] : wrong) {
      EXPECT_FALSE(grid.set_table_columns(table, key, value, 0, ctrl::Grid::Filter()));
      // A refused call still lays out one grid column for each requested key and value, but leaves
      // no rows from the fill before.
      EXPECT_EQ(grid.GetNumberCols(), static_cast<int>(key.size() + value.size()));
      EXPECT_EQ(grid.GetNumberRows(), 0);
    }
  }
}

TEST_F(GuiTest, GridTableViewReadsTheTableInPlace)
{
  GridOnScreen screen;
  ctrl::Grid& grid = *screen.grid;
  grid.use_table_view();
  krb::Table table = table_of({{L"1", L"a", L"b"}, {L"2", L"c", L"d"}, {L"3", L"e", L"f"}});
  table.cell(1, 2).color = gx::Color(0, 0, 255);
  const unsigned none = ctrl::TableView::NoRow;
  // Each list gives, for a grid row or column, the table row or column it shows. Grid cell (0, 0)
  // is table row 2, column 1, so "e"; cell (2, 2) is row 0, column 0, so "1". Row 1 and column 1
  // map to nothing, and column 7 is past the table's last, so their cells read as empty.
  grid.show_rows(table, {2, none, 0}, {1, ctrl::TableView::NoColumn, 0, 7});
  ASSERT_EQ(grid.GetNumberRows(), 3);
  ASSERT_EQ(grid.GetNumberCols(), 4);
  EXPECT_EQ(grid.get_text(0, 0), L"e");
  EXPECT_EQ(grid.get_text(2, 2), L"1");
  EXPECT_DOUBLE_EQ(grid.get_double(0, 2), 3.0);
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {0, 3}})
    EXPECT_EQ(grid.get_text(row, column), L"") << row << "," << column;
  // The table's text colour shows; a mark and a written colour win over it.
  EXPECT_EQ(grid.get_color_cell(0, 0).color, gx::Color(0, 0, 255));
  EXPECT_EQ(grid.get_color_cell(2, 0).color, gx::Color::BLACK);
  grid.mark_invalid(0, 0);
  EXPECT_TRUE(is_marked(grid, 0, 0));
  // This cell shows the "a" of table row 0, column 1. The write lies over it in the grid alone.
  grid.set_color_cell(2, 0, krb::ColorCell(L"z", gx::Color(0, 128, 0), gx::Color::WHITE));
  EXPECT_EQ(grid.get_color_cell(2, 0).text, L"z");
  EXPECT_EQ(grid.get_color_cell(2, 0).color, gx::Color(0, 128, 0));
  EXPECT_EQ(table.cell(1, 0).text, L"a");  // the table itself is not written

  // Written cells move with their rows and columns; removed ones go.
  grid.InsertRows(0, 1);
  // The "z" written at row 2 is now at row 3, and the "e" shown from the table moved from row 0 to
  // row 1.
  EXPECT_EQ(grid.get_text(3, 0), L"z");
  EXPECT_EQ(grid.get_text(1, 0), L"e");
  // Takes away the column holding "z". The remaining columns show nothing, table column 0 and the
  // missing column 7, so row 3, column 1 is the "1" of table row 0.
  grid.DeleteCols(0, 1);
  EXPECT_EQ(grid.get_text(3, 1), L"1");
  grid.SetCellValue(3, 0, wxS("w"));
  // Four rows become two, so the "w" written at row 3 is found at row 1.
  grid.DeleteRows(0, 2);
  EXPECT_EQ(grid.GetNumberRows(), 2);
  EXPECT_EQ(grid.get_text(1, 0), L"w");

  // Setting one label leaves the others with their letters.
  grid.SetColLabelValue(1, wxS("Depth"));
  EXPECT_EQ(grid.GetColLabelValue(1), wxS("Depth"));
  EXPECT_EQ(grid.GetColLabelValue(0), wxS("A"));

  // A new fill drops the marks, written cells and labels of the last one.
  grid.show_rows(table, {0}, {1});
  EXPECT_EQ(grid.get_text(0, 0), L"a");
  EXPECT_FALSE(is_marked(grid, 0, 0));
  EXPECT_EQ(grid.GetColLabelValue(0), wxS("A"));
}

TEST_F(GuiTest, GridChecksMarkTheBadCells)
{
  // One check on one filled grid: the value it must return and the exact set of cells, as (row,
  // column), that it must mark.
  struct Case {
    const char* what;
    std::vector<std::vector<std::wstring>> rows;
    std::function<bool(ctrl::Grid&)> check;
    bool result;
    Cells marked;
  };
  // Depths must rise strictly, so a repeated 2 is marked. After the unreadable "a" the 0 is not
  // held against the earlier 1, so just the letter is marked.
  const auto increasing = [](ctrl::Grid& grid) { return grid.check_increasing(0); };
  // Columns 0 and 1 are top and bottom. An interval may touch the one before (10 after 0 to 10) or
  // leave a gap, but 15 after a bottom of 20 overlaps, and both its cells are marked.
  const auto ranges = [](ctrl::Grid& grid) { return grid.check_ranges(0, 1); };
  // An empty cell and a lone "-" pass as numbers; "abc" does not.
  const auto numbers = [](ctrl::Grid& grid) { return grid.check_numbers(0); };
  const Case cases[] = {
      {"increasing with a repeat", {{L"1"}, {L"2"}, {L"2"}, {L"3"}}, increasing, false, {{2, 0}}},
      {"increasing after a letter", {{L"1"}, {L"a"}, {L"0"}}, increasing, false, {{1, 0}}},
      {"increasing", {{L"1"}, {L"2"}}, increasing, true, {}},
      {"ranges overlapping",
       {{L"0", L"10"}, {L"10", L"20"}, {L"15", L"30"}},
       ranges,
       false,
       {{2, 0}, {2, 1}}},
      {"ranges empty then overlapping",
       {{L"0", L"10"}, {L"10", L"10"}, {L"5", L"30"}},
       ranges,
       false,
       {{1, 0}, {1, 1}, {2, 0}, {2, 1}}},
      {"ranges with a gap", {{L"0", L"10"}, {L"12", L"20"}}, ranges, true, {}},
      {"numbers", {{L""}, {L"-"}, {L"1.5"}, {L"abc"}}, numbers, false, {{3, 0}}},
      {"increasing without rows", {}, increasing, false, {}},
      {"ranges without rows", {}, ranges, false, {}},
      {"numbers without rows", {}, numbers, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridOnScreen screen;
    // Without rows the grid is 0 x 0: the depth and range checks then fail with nothing to mark,
    // while the number check passes.
    fill(*screen.grid, c.rows);
    EXPECT_EQ(c.check(*screen.grid), c.result);
    EXPECT_EQ(marks(*screen.grid), c.marked);
  }
  GridOnScreen screen;
  fill(*screen.grid, {{L"1", L"2"}});
  // The grid has columns 0 and 1, so columns 2 and -1 do not exist. The checks refuse them without
  // marking a cell.
  EXPECT_FALSE(screen.grid->check_increasing(2));
  EXPECT_FALSE(screen.grid->check_ranges(-1, 1));
  EXPECT_TRUE(marks(*screen.grid).empty());
}

TEST_F(GuiTest, GridMarksSayWhyTheCellIsRed)
{
  const std::wstring not_number = L"Not a number";
  const std::wstring not_increasing = L"The depth is not below the one above: depths must increase";
  // Each reason belongs to a (row, column) cell, and an empty one means the cell must carry no
  // mark. In the intervals, 20 to 30 follows an unreadable bottom and so is fine, while 25 to 40
  // starts above 30.
  const struct {
    const char* what;
    std::vector<std::vector<std::wstring>> rows;
    bool ranges;
    std::vector<std::pair<std::pair<int, int>, std::wstring>> reasons;
  } cases[] = {
      {"depths",
       {{L"1"}, {L"a"}, {L"2"}, {L"2"}},
       false,
       {{{0, 0}, L""}, {{1, 0}, not_number}, {{2, 0}, L""}, {{3, 0}, not_increasing}}},
      {"intervals",
       {{L"0", L"10"}, {L"12", L"11"}, {L"15", L"x"}, {L"20", L"30"}, {L"25", L"40"}},
       true,
       {{{0, 0}, L""},
        {{1, 0}, L"The interval's bottom depth is not below its top"},
        {{2, 1}, not_number},
        {{3, 0}, L""},
        {{4, 1},
         L"The interval starts above the bottom of the one before: depths do not increase"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GridOnScreen screen;
    fill(*screen.grid, c.rows);
    EXPECT_FALSE(c.ranges ? screen.grid->check_ranges(0, 1) : screen.grid->check_increasing(0));
    for (const auto& [cell, reason] : c.reasons)
      EXPECT_EQ(screen.grid->invalid_reason(cell.first, cell.second).ToStdWstring(), reason)
          << cell.first << ", " << cell.second;
  }

  // The reason is the tip of the cell under the pointer; a refilled grid has no marks left.
  GridOnScreen screen;
  fill(*screen.grid, {{L"1"}, {L"a"}});
  screen.grid->check_numbers(0);
  wxWindow* cells = screen.grid->GetGridWindow();
  const wxRect rect = screen.grid->CellToRect(1, 0);
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetEventObject(cells);
  // The middle of the cell, clear of its borders.
  motion.SetPosition(rect.GetPosition() + rect.GetSize() / 2);
  // The event is handed straight to the cells' window, so the test does not depend on where the
  // real pointer is.
  cells->GetEventHandler()->ProcessEvent(motion);
  ASSERT_NE(cells->GetToolTip(), nullptr);
  EXPECT_EQ(cells->GetToolTipText(), wxS("Not a number"));
  screen.grid->clear();
  fill(*screen.grid, {{L"1"}, {L"a"}});
  EXPECT_TRUE(screen.grid->invalid_reason(1, 0).empty());
  // The same motion over the same "a", now unmarked, must take the old tip away.
  cells->GetEventHandler()->ProcessEvent(motion);
  EXPECT_EQ(cells->GetToolTip(), nullptr);
}

TEST_F(GuiTest, GridTableCarriesTextsAndTextColoursOnWhite)
{
  GridOnScreen screen;
  ctrl::Grid& grid = *screen.grid;
  fill(grid, {{L"1", L"x"}, {L"2", L"y"}});
  grid.mark_invalid(0, 0);
  // The new text colour replaces the mark's white, so the cell is now green on red.
  grid.set_color_cell(0, 0, krb::ColorCell(L"5", gx::Color(0, 128, 0)));
  EXPECT_EQ(grid.GetCellBackgroundColour(0, 0), *wxRED);  // the mark's background stays
  EXPECT_EQ(grid.GetCellTextColour(0, 0), wxColour(0, 128, 0));
  // Blue is the background and green the text colour of column 1. In the table read back, just the
  // green survives.
  grid.set_column_colors(1, *wxBLUE, *wxGREEN);
  const krb::Table table = grid.get_table();
  ASSERT_EQ(table.col_count(), 2u);
  ASSERT_EQ(table.row_count(), 2u);
  // The cell is red in the grid, yet the table holds white: backgrounds are not carried over.
  EXPECT_EQ(table.cell(0, 0), krb::ColorCell(L"5", gx::Color(0, 128, 0), gx::Color::WHITE));
  EXPECT_EQ(table.cell(1, 1), krb::ColorCell(L"y", gx::Color(0, 255, 0), gx::Color::WHITE));
  EXPECT_EQ(table.cell(0, 1).color, gx::Color::BLACK);
}

}  // namespace
