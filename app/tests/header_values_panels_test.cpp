// The mapping panels of header tables (the whole table or the selected part) and of the
// document values (the parameter/value pairs found in a table).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <krb/block/header.h>
#include <krb/key_values.h>

#include "ctrl/grid/grid.h"
#include "dialog/table/header_table_panel.h"
#include "dialog/table/import_panel.h"
#include "dialog/table/values_panel.h"
#include "panel_fixture.h"

namespace {

using dialog::table::HeaderTablePanel;
using dialog::table::ValuesPanel;
using panel_test::PanelTest;
using panel_test::table_of;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Joins the cells of each row with semicolons, the form table_of takes its source in, so an empty
// cell stays visible: the cells "a" and "" read "a;".
std::vector<std::wstring> rows_of(const krb::Table& table)
{
  std::vector<std::wstring> rows;
  for (const auto& row : table.rows) {
    std::wstring text;
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? L";" : L"") + row[c].text.str();
    rows.push_back(text);
  }
  return rows;
}

TEST_F(PanelTest, HeaderTableTakesTheWholeTableOrTheSelectedRectangle)
{
  krb::HeaderTable block;
  // A wx child window is deleted by its parent, so the tests never delete the panels they create.
  auto* panel = new HeaderTablePanel(frame, dialog::table::ID_BLOCK_PANEL, &block);
  // A table of one empty cell holds nothing to import.
  panel->set_table(krb::Table(krb::ColorCell(L"")));
  EXPECT_FALSE(panel->is_valid());

  krb::Table source = table_of(L"a;b;c\nd;e;f\ng;h;i\nj;k;l\n");
  // Table::cell takes the column first, so this is the "b" of the top row. Its text colour must
  // survive the import, while its background comes out white.
  source.cell(1, 0).color = gx::Color::RED;
  source.cell(1, 0).back_color = gx::Color::GREEN;
  panel->set_table(source);
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  EXPECT_EQ(rows_of(block.table()),
            (std::vector<std::wstring>{L"a;b;c", L"d;e;f", L"g;h;i", L"j;k;l"}));
  EXPECT_EQ(block.table().cell(1, 0).color, gx::Color::RED);
  EXPECT_EQ(block.table().cell(1, 0).back_color, gx::Color::WHITE);

  struct Case {
    // Corners of each block, both inclusive, as (row, column): the reverse of Table::cell.
    std::vector<std::pair<wxGridCellCoords, wxGridCellCoords>> blocks;
    std::vector<std::wstring> rows;
  };
  // In the first case rows 1 to 2 and columns 0 to 1 give "d;e" and "g;h". In the second the
  // blocks span four rows and three columns; column 1 holds no selected cell and drops out, and
  // unselected cells of the kept columns come out empty.
  const Case cases[] = {
      {{{{1, 0}, {2, 1}}}, {L"d;e", L"g;h"}},
      // Two blocks sharing neither rows nor columns: the rectangle they span, squeezed.
      {{{{0, 0}, {1, 0}}, {{2, 2}, {3, 2}}}, {L"a;", L"d;", L";i", L";l"}},
  };
  for (const Case& c : cases) {
    // SelectBlock adds to the selection here, so the blocks of the case before must go first.
    panel->grid()->ClearSelection();
    for (const auto& [top_left, bottom_right] : c.blocks)
      panel->grid()->SelectBlock(top_left, bottom_right, true);
    panel->import_table();
    EXPECT_EQ(rows_of(block.table()), c.rows);
  }
  panel->grid()->ClearSelection();
  panel->grid()->SelectRow(2);
  panel->import_table();
  EXPECT_EQ(rows_of(block.table()), (std::vector<std::wstring>{L"g;h;i"}));
}

TEST_F(PanelTest, ValuesPairNamesWithTheCellsAfterThem)
{
  krb::KeyValues values;
  // The old values show later which parameters an import touched, and the order set here is the
  // order expected after it.
  for (const wchar_t* key : {L"WELL", L"FIELD", L"AREA", L"DATE"}) values.set_value(key, L"old");
  auto* panel = new ValuesPanel(frame, dialog::table::ID_BLOCK_PANEL, &values);

  struct Case {
    const wchar_t* source;
    Pairs pairs;
  };
  // Names match in any case, and blank or underscore cells before the value are skipped. A name
  // with no cell after it gives no pair. A parameter name may itself be a value, as in WELL;FIELD.
  // For a repeated name the first spelling and the last value win: WELL;1 and Well;3 give WELL, 3.
  const Case cases[] = {
      {L"well;___;12", {{L"well", L"12"}}},
      {L"WELL;FIELD", {{L"WELL", L"FIELD"}}},
      {L"x;WELL", {}},
      {L"WELL;1\nother;2\nWell;3", {{L"WELL", L"3"}}},
      {L"FIELD;North;AREA;;South", {{L"FIELD", L"North"}, {L"AREA", L"South"}}},
      {L"WELL", {}},
  };
  // The case without pairs has to stay last, because the grid checks after the loop look at what
  // it left.
  for (const Case& c : cases) {
    panel->set_table(table_of(c.source));
    EXPECT_EQ(panel->pairs().pairs(), c.pairs) << c.source;
    EXPECT_EQ(panel->is_valid(), !c.pairs.empty()) << c.source;
  }
  // No pair: the raw table in grey, columns numbered.
  EXPECT_EQ(panel->grid()->GetNumberCols(), 1);
  EXPECT_EQ(panel->grid()->GetColLabelValue(0), "1");
  EXPECT_EQ(panel->grid()->GetCellTextColour(0, 0), wxColour(127, 127, 127));

  panel->set_table(table_of(L"FIELD;North;AREA;;South"));
  EXPECT_EQ(panel->grid()->GetColLabelValue(0), "Parameter");
  EXPECT_TRUE(panel->grid()->GetCellFont(0, 0).GetWeight() == wxFONTWEIGHT_BOLD);
  // Added: the others keep their values.
  panel->import_table();
  // An overwritten parameter keeps its place in the order: FIELD stays second, between WELL and
  // AREA.
  EXPECT_EQ(
      values.pairs(),
      (Pairs{{L"WELL", L"old"}, {L"FIELD", L"North"}, {L"AREA", L"South"}, {L"DATE", L"old"}}));
  // Replaced: exactly the pairs found, in their order.
  panel->add_ctrl()->SetValue(false);
  panel->import_table();
  EXPECT_EQ(values.pairs(), (Pairs{{L"FIELD", L"North"}, {L"AREA", L"South"}}));

  // No parameters at all: nothing is recognised.
  krb::KeyValues none;
  auto* empty = new ValuesPanel(frame, dialog::table::ID_BLOCK_PANEL, &none);
  empty->set_table(table_of(L"WELL;1"));
  EXPECT_FALSE(empty->is_valid());
}

}  // namespace
