// The table choice of the Copy and Export commands ("Select data type"), the curve statistics
// columns ("Export columns") and the text export options, run by the real commands.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <io/encoding.h>
#include <io/file.h>
#include <io/str.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/kinds.h>
#include <krb/fmt/txt/export.h>
#include <krb/range/curve_range.h>

#include "action/curves.h"
#include "command_test.h"
#include "ctrl/grid/enum_grid.h"
#include "ctrl/grid/grid.h"
#include "data/clipboard.h"
#include "dialog/stats_dlg.h"
#include "dialog/table/export_dlg.h"
#include "dialog/table/export_txt_dlg.h"
#include "panel_fixture.h"

namespace {

namespace fs = std::filesystem;
using dialog::StatsDlg;
using dialog::table::ExportDlg;
using dialog::table::ExportTxtDlg;
using gui_test::ScriptedUiService;

// Tells the dialog that the user changed cell (row, column) of its grid.
void cell_changed(wxGrid& grid, const int row, const int column)
{
  wxGridEvent event(grid.GetId(), wxEVT_GRID_CELL_CHANGED, &grid, row, column);
  grid.ProcessWindowEvent(event);
}

std::vector<wxString> labels(const wxGrid& grid)
{
  std::vector<wxString> out;
  for (int c = 0; c < grid.GetNumberCols(); ++c) out.push_back(grid.GetColLabelValue(c));
  return out;
}

// A curves track with two static-step curves (the second unnamed and shorter, so the
// exported table has empty cells, one in its heading row) and two ranges.
class ExportDialogsTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dir = testing_support::scratch_dir("export");
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto& track = static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
    auto* gr = new krb::curve::SDiagramm(L"GR", 1.0);
    for (int i = 0; i < 5; ++i) gr->edit_data().add(1200 + i, 10 + i);
    track.curves().push_back(gr);
    auto* unnamed = new krb::curve::SDiagramm(L"", 1.0);
    for (int i = 1; i < 3; ++i) unnamed->edit_data().add(1200 + i, 0.5 * i);
    track.curves().push_back(unnamed);
    track.ranges().insert({1200, 1202}, gx::Range::EMPTY, new krb::CurveRange);
    track.ranges().insert({1202, 1204}, gx::Range::EMPTY, new krb::CurveRange);
    open(std::move(doc));
  }
  krb::BodyCurves& live() { return *krb::collect_blocks<krb::BodyCurves>(document()).at(0); }

  fs::path dir;
};

TEST_F(ExportDialogsTest, ChoiceListsTheTablesAndConfiguresTheStatisticsColumns)
{
  std::vector<wxString> rows;
  std::vector<std::vector<wxString>> previews;
  std::vector<bool> configurable;
  wxString title;
  ui.answer([&](wxDialog& shown) {
    auto& dlg = dynamic_cast<ExportDlg&>(shown);
    title = dlg.GetTitle();
    for (unsigned i = 0; i < dlg.list()->GetCount(); ++i) rows.push_back(dlg.list()->GetString(i));
    EXPECT_EQ(dlg.list()->GetSelection(), 0);
    EXPECT_TRUE(dlg.ok_button()->IsEnabled());
    for (unsigned i = 0; i < dlg.list()->GetCount(); ++i) {
      panel_test::choose(*dlg.list(), static_cast<int>(i));
      configurable.push_back(dlg.configure_button()->IsEnabled());
      previews.push_back(labels(*dlg.grid()));
    }
    // The statistics row: Configure opens "Export columns"; a curve chosen in the blank row
    // becomes a column, whose heading the preview shows at once.
    panel_test::choose(*dlg.list(), 1);
    panel_test::click(*dlg.configure_button());
    EXPECT_EQ(labels(*dlg.grid()).size(), 3u);
    EXPECT_EQ(labels(*dlg.grid()).back(), dlg.selected().cell(2, 0).text);
    return wxID_OK;
  });
  std::vector<wxString> choices;
  ui.answer([&](wxDialog& shown) {
    auto& stats = dynamic_cast<StatsDlg&>(shown);
    ctrl::EnumGrid& grid = *stats.grid();
    EXPECT_EQ(grid.GetNumberRows(), 1);
    EXPECT_EQ(grid.get_index(0, 0), -1);
    EXPECT_EQ(grid.get_index(0, 1), 0);  // "Min"
    EXPECT_EQ(labels(grid), (std::vector<wxString>{"Curve", "Parameter"}));
    grid.set_index(0, 1, 3);  // a statistic in the blank row adds nothing
    cell_changed(grid, 0, 1);
    EXPECT_EQ(grid.GetNumberRows(), 1);
    grid.set_index(0, 0, 0);  // a curve does
    cell_changed(grid, 0, 0);
    EXPECT_EQ(grid.GetNumberRows(), 2);
    EXPECT_EQ(grid.get_index(1, 1), 0);
    return wxID_OK;
  });

  action::copy_curves_data(live());

  EXPECT_EQ(title, "Select data type");
  EXPECT_EQ(rows,
            (std::vector<wxString>{"Curves with static step", "Ranges", "Ranges sizes", "Edges"}));
  EXPECT_EQ(configurable, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(previews[0], (std::vector<wxString>{"Depth", "GR", ""}));
  EXPECT_EQ(ui.unanswered(), 0u);
  // The statistics table was the one chosen last, with its new column.
  krb::Table copied(krb::ColorCell(L""));
  copied.from_str(data::paste_text());
  ASSERT_GE(copied.row_count(), 1u);
  EXPECT_EQ(copied.col_count(), 3u);
}

TEST_F(ExportDialogsTest, StatisticsRowsGoWhenTheirCurveIsCleared)
{
  krb::fmt::txt::ExportCurveStats stats(live());
  StatsDlg dlg(stats.curves());
  dlg.set_columns({{0, 1}, {1, 4}, {0, 5}});
  ctrl::EnumGrid& grid = *dlg.grid();
  ASSERT_EQ(grid.GetNumberRows(), 4);  // three pairs and the blank row

  // "<None>" in the last row changes nothing; above it the row goes.
  cell_changed(grid, 3, 0);
  EXPECT_EQ(grid.GetNumberRows(), 4);
  grid.set_index(1, 0, -1);
  cell_changed(grid, 1, 0);
  EXPECT_EQ(grid.GetNumberRows(), 3);
  grid.append_row();  // a duplicate pair is returned once per row
  grid.set_index(3, 0, 0);
  grid.set_index(3, 1, 5);
  EXPECT_EQ(dlg.columns(), (std::vector<StatsDlg::Column>{{0, 1}, {0, 5}, {0, 5}}));

  // A track without curves offers only "<None>": nothing to return.
  krb::BodyCurves empty;
  StatsDlg none(krb::fmt::txt::ExportCurveStats(empty).curves());
  none.set_columns({});
  EXPECT_EQ(none.grid()->GetNumberRows(), 1);
  EXPECT_TRUE(none.columns().empty());
}

TEST_F(ExportDialogsTest, NoTableOrOneTableShowsNothing)
{
  krb::BodyCurves empty;
  krb::fmt::txt::Export none(empty);
  ExportDlg nothing(none);
  EXPECT_FALSE(nothing.run());
  EXPECT_EQ(nothing.GetTitle(), "");

  krb::BodyTable table;
  table.ranges().insert({0, 10}, gx::Range::EMPTY, nullptr);
  krb::fmt::txt::Export one(table);
  ASSERT_EQ(one.handlers.size(), 1u);
  ExportDlg single(one);
  EXPECT_TRUE(single.run());
  EXPECT_EQ(&single.selected(), &one.handlers[0]);
  EXPECT_TRUE(ui.shown().empty());

  // Cancel, or the close box, gives no table.
  krb::fmt::txt::Export several(live());
  ExportDlg choice(several);
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(choice.run());
}

TEST(ExportTxtDlgTest, SeparatorFollowsTheCharacterItWasGiven)
{
  struct Case {
    wchar_t given;
    int shown;
    wchar_t separator;
  };
  const Case cases[] = {{L'\t', 0, L'\t'}, {L',', 1, L','}, {L';', 2, L';'}, {L'x', 0, L'\t'}};
  for (const Case& c : cases) {
    ExportTxtDlg dlg(c.given);
    EXPECT_EQ(dlg.separator_ctrl()->GetSelection(), c.shown) << int(c.given);
    EXPECT_EQ(dlg.separator(), c.separator) << int(c.given);
    EXPECT_EQ(dlg.empty_text(), L"");
  }
  ExportTxtDlg dlg;
  dlg.separator_ctrl()->SetSelection(wxNOT_FOUND);
  EXPECT_EQ(dlg.separator(), L'\t');
  EXPECT_EQ(dlg.GetTitle(), "Export as text table");
}

// The Export command of a curves track: the table, then the options, then the file.
TEST_F(ExportDialogsTest, CsvExportWritesTheReplacementInEveryEmptyCell)
{
  const std::wstring csv = (dir / "well.csv").wstring();
  int shown_separator = -1;
  ui.answer_paths({csv});
  ui.answer([](wxDialog&) { return wxID_OK; });  // the first table
  ui.answer([&](wxDialog& shown) {
    auto& options = dynamic_cast<ExportTxtDlg&>(shown);
    shown_separator = options.separator_ctrl()->GetSelection();
    options.empty_ctrl()->SetValue("-");
    return wxID_OK;
  });
  action::export_curves_data(live());
  EXPECT_EQ(shown_separator, 2);  // "Semicolon" for a CSV file

  const auto bytes = io::File::read(csv);
  krb::Table written(krb::ColorCell(L""));
  written.from_str(
      io::Encoding::narrow_to_wide(std::string(bytes.begin(), bytes.end()), io::Encoding::Ansi()),
      L';', false);
  krb::fmt::txt::Export tables(live());
  const krb::Table& table = tables.handlers[0];
  ASSERT_EQ(written.row_count(), table.row_count());
  ASSERT_EQ(written.col_count(), table.col_count());
  int replaced = 0;
  for (unsigned r = 0; r < table.row_count(); ++r)
    for (unsigned c = 0; c < table.col_count(); ++c) {
      const std::wstring& text = table.cell(c, r).text;
      EXPECT_EQ(written.cell(c, r).text, text.empty() ? L"-" : text) << r << "," << c;
      replaced += text.empty();
    }
  EXPECT_EQ(table.cell(2, 0).text, L"");  // the heading row too
  EXPECT_GE(replaced, 3);

  // Cancelled options write nothing.
  const std::wstring txt = (dir / "cancel.txt").wstring();
  ui.answer_paths({txt});
  ui.answer([](wxDialog&) { return wxID_OK; });
  ui.answer(wxID_CANCEL);
  action::export_curves_data(live());
  EXPECT_FALSE(fs::exists(txt));
}

TEST_F(ExportDialogsTest, TabExportHoldsTheClipboardCopy)
{
  const std::wstring txt = (dir / "well.txt").wstring();
  ui.answer_paths({txt});
  ui.answer([](wxDialog&) { return wxID_OK; });
  int shown_separator = -1;
  ui.answer([&](wxDialog& shown) {
    shown_separator = dynamic_cast<ExportTxtDlg&>(shown).separator_ctrl()->GetSelection();
    return wxID_OK;
  });
  action::export_curves_data(live());
  EXPECT_EQ(shown_separator, 0);

  ui.answer([](wxDialog&) { return wxID_OK; });
  action::copy_curves_data(live());
  const auto bytes = io::File::read(txt);
  EXPECT_EQ(
      io::Encoding::narrow_to_wide(std::string(bytes.begin(), bytes.end()), io::Encoding::Ansi()),
      data::paste_text());
}

}  // namespace
