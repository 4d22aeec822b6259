// The rock column's mapping panel: which code columns it offers and ticks, what the options
// do to the preview, and what importing writes into the column.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/radiobox.h>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include <io/str.h>

#include "ctrl/grid/grid.h"
#include "dialog/iface/rock_rename.h"
#include "dialog/provider.h"
#include "dialog/table/import_panel.h"
#include "editor/block/body/rock/import_panel.h"
#include "panel_fixture.h"

namespace {

using editor::block::body::rock::BodyRockPanel;
using panel_test::set_check;
using panel_test::table_of;

// The grid's rows as ";"-joined texts.
std::vector<std::wstring> grid_rows(const ctrl::Grid& grid)
{
  std::vector<std::wstring> rows;
  for (int r = 0; r < grid.GetNumberRows(); ++r) {
    std::wstring row;
    for (int c = 0; c < grid.GetNumberCols(); ++c) row += (c ? L";" : L"") + grid.get_text(r, c);
    rows.push_back(row);
  }
  return rows;
}

// Each interval of the column as "from-to:LAYER,LAYER".
std::vector<std::wstring> intervals(const krb::BodyRock& column)
{
  std::vector<std::wstring> out;
  for (gx::floating::Iterator<gx::floating::Range> range(column.ranges().first_range()); range;
       ++range) {
    std::wstring text =
        io::Str::from_double(range->min()) + L"-" + io::Str::from_double(range->max()) + L":";
    if (const auto* rock = dynamic_cast<const krb::RockRange*>(range->data())) {
      bool first = true;
      for (const krb::rock::Layer& layer : rock->layers()) {
        text += (first ? L"" : L",") + layer.name();
        first = false;
      }
    }
    out.push_back(text);
  }
  return out;
}

class CountedRename : public dialog::RockRename {
 public:
  explicit CountedRename(int& runs) : m_runs(runs) {}
  int show_modal(krb::BodyRock&) override
  {
    ++m_runs;
    return wxID_OK;
  }

 private:
  int& m_runs;
};

// A document whose catalogue knows "Sand" (code SA) and "Clay" (code CL), with one rock
// column, and the panel over that column.
class RockPanelTest : public panel_test::PanelTest {
 protected:
  void SetUp() override
  {
    PanelTest::SetUp();
    krb::rock::Group& group = document.rock().insert(L"Main");
    for (const auto& [name, code] : {std::pair{L"Sand", L"SA"}, std::pair{L"Clay", L"CL"}}) {
      std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
      glyph->set_code(code);
      group.insert(glyph, nullptr);
    }
    auto& body = document.append(std::make_unique<krb::Body>());
    column = &static_cast<krb::BodyRock&>(body.append(std::make_unique<krb::BodyRock>()));
    panel = new BodyRockPanel(frame, dialog::table::ID_BLOCK_PANEL, column);
  }
  std::vector<bool> ticks() const
  {
    std::vector<bool> out;
    for (unsigned i = 0; i < panel->columns_ctrl()->GetCount(); ++i)
      out.push_back(panel->columns_ctrl()->IsChecked(i));
    return out;
  }

  krb::Document document;
  krb::BodyRock* column = nullptr;
  BodyRockPanel* panel = nullptr;
  int renames = 0;
  dialog::ScopedProvider<dialog::RockRename> rename{
      [this](wxWindow*) { return std::make_unique<CountedRename>(renames); }};
};

TEST_F(RockPanelTest, CodeColumnsAreTickedWhenTheCatalogueKnowsThem)
{
  panel->set_table(table_of(L"FROM;TO;LITH;LITH2;NOTE\n0;10;sand;xx;a\n10;20;;cl;b\n"));
  EXPECT_EQ(panel->load_ctrl()->GetSelection(), 1);
  ASSERT_EQ(panel->columns_ctrl()->GetCount(), 3u);
  EXPECT_EQ(panel->columns_ctrl()->GetString(0), "LITH");
  EXPECT_EQ(ticks(), (std::vector<bool>{true, true, false}));
  // Only known codes: "xx" is left out; the captions name the roles.
  EXPECT_EQ(grid_rows(*panel->grid()), (std::vector<std::wstring>{L"0;10;sand;", L"10;20;;cl"}));
  EXPECT_EQ(panel->grid()->GetColLabelValue(2), "LITH\n(Rock 1)");
  EXPECT_TRUE(panel->is_valid());

  // A single-depth table: "Edges", no code options, one captioned column.
  panel->set_table(table_of(L"DEPTH;X\n0;a\n5;b\n"));
  EXPECT_EQ(panel->load_ctrl()->GetSelection(), 0);
  EXPECT_FALSE(panel->known_only_ctrl()->IsEnabled());
  EXPECT_EQ(panel->columns_ctrl()->GetCount(), 0u);
  EXPECT_EQ(panel->grid()->GetNumberCols(), 1);
  EXPECT_EQ(panel->grid()->GetColLabelValue(0), "DEPTH\n(Depth)");

  panel->set_table(table_of(L"0\n1\n"));
  EXPECT_FALSE(panel->load_ctrl()->IsEnabled());
}

TEST_F(RockPanelTest, JoiningMergesTouchingRowsWithTheSameCodes)
{
  struct Case {
    const wchar_t* source;
    std::vector<std::wstring> shown;
  };
  const Case cases[] = {
      {L"FROM;TO;A;B\n0;1;SAND;\n1;2;sand;clay\n", {L"0;1;SAND;", L"1;2;sand;clay"}},
      {L"FROM;TO;A\n0;1;SAND\n1.0005;2;sand\n", {L"0;2;SAND"}},
      {L"FROM;TO;A\n0;1;SAND\n1.5;2;SAND\n", {L"0;1;SAND", L"1.5;2;SAND"}},
  };
  for (const Case& c : cases) {
    panel->set_table(table_of(c.source));
    EXPECT_EQ(grid_rows(*panel->grid()), c.shown) << c.source;
  }
  panel->set_table(table_of(cases[1].source));
  set_check(*panel->join_ctrl(), false);
  EXPECT_EQ(grid_rows(*panel->grid()), (std::vector<std::wstring>{L"0;1;SAND", L"1.0005;2;sand"}));
}

TEST_F(RockPanelTest, OverlappingRowsKeepTheImportDisabled)
{
  // Both depth columns are checked, so such rows can never reach the import.
  panel->set_table(table_of(L"FROM;TO;A\n0;10;SA\n5;15;CL\n"));
  EXPECT_FALSE(panel->is_valid());
  EXPECT_EQ(panel->grid()->GetCellBackgroundColour(1, 1), *wxRED);
  panel->set_table(table_of(L"FROM;TO;A\n0;10;SA\n10;20;CL\n"));
  EXPECT_TRUE(panel->is_valid());
}

TEST_F(RockPanelTest, SingleDepthsGiveEdges)
{
  panel->set_table(table_of(L"DEPTH\n0\n10\n20\n"));
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"0-10:", L"10-20:"}));

  // Added: an existing edge within 0.01 takes the place of a new one.
  column->ranges().clear();
  column->ranges().insert(10.005, nullptr);
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"0-10.005:", L"10.005-20:"}));
  EXPECT_EQ(renames, 0);
}

TEST_F(RockPanelTest, RangesAddLayersToWhatTheColumnHolds)
{
  auto a = std::make_unique<krb::RockRange>();
  a->layers().append(krb::rock::Layer(L"Clay"));
  column->ranges().insert({0, 20}, gx::Range::EMPTY, a.release());

  // A code given as the glyph's code is stored under the glyph's name; one layer for the
  // same code twice.
  panel->set_table(table_of(L"FROM;TO;A;B\n0;10;sa;SAND\n"));
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"0-10:Clay,Sand", L"10-20:Clay"}));

  // Without "Add to existing data" the column is replaced; a gap stays without layers.
  panel->add_data_ctrl()->SetValue(false);
  panel->set_table(table_of(L"FROM;TO;A\n0;10;SA\n12;20;CL\n"));
  panel->import_table();
  EXPECT_EQ(intervals(*column),
            (std::vector<std::wstring>{L"0-10:Sand", L"10-12:", L"12-20:Clay"}));
  EXPECT_EQ(renames, 0);
}

TEST_F(RockPanelTest, AnEdgeWithinTheToleranceTakesTheImportedLayers)
{
  column->ranges().insert(9.995, nullptr);
  column->ranges().insert(30, nullptr);
  panel->set_table(table_of(L"FROM;TO;A\n10;30;CL\n"));
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"9.995-30:Clay"}));
}

TEST_F(RockPanelTest, UnknownCodesOpenTheReplaceDialogOnce)
{
  panel->set_table(table_of(L"FROM;TO;A\n0;10;XX\n10;20;YY\n"));
  EXPECT_EQ(ticks(), (std::vector<bool>{false}));
  set_check(*panel->columns_ctrl(), 0, true);
  set_check(*panel->known_only_ctrl(), false);
  EXPECT_EQ(grid_rows(*panel->grid()), (std::vector<std::wstring>{L"0;10;XX", L"10;20;YY"}));
  panel->add_data_ctrl()->SetValue(false);
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"0-10:XX", L"10-20:YY"}));
  EXPECT_EQ(renames, 1);

  // Known only: the unknown codes are cleared and nothing is imported for them.
  set_check(*panel->known_only_ctrl(), true);
  EXPECT_EQ(grid_rows(*panel->grid()), (std::vector<std::wstring>{L"0;20;"}));
  panel->import_table();
  EXPECT_EQ(intervals(*column), (std::vector<std::wstring>{L"0-20:"}));
  EXPECT_EQ(renames, 1);
}

}  // namespace
