// The table import dialog: opened by the real import commands on text, workbook and database
// sources, driven through its controls, confirmed with its own button; the table and curves
// mapping panels; sources that cannot be read or reloaded.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/csv_twins.h>
#include <testing/testdata.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/uiaction.h>

#include <io/encoding.h>
#include <io/str.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>
#include <krb/block/collect_blocks.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/fmt/las/file.h>
#include <krb/range/payloads.h>
#include <tbx/excel/workbook.h>

#include "action/block.h"
#include "action/curves.h"
#include "action/las.h"
#include "action/table.h"
#include "command_test.h"
#include "control_steps.h"
#include "ctrl/grid/grid.h"
#include "data/clipboard.h"
#include "dialog/install.h"
#include "dialog/provider.h"
#include "dialog/table/access_source.h"
#include "dialog/table/excel_source.h"
#include "dialog/table/import_dlg.h"
#include "dialog/table/text_source.h"
#include "editor/block/body/curves/import_panel.h"
#include "editor/block/body/table/import_panel.h"
#include "entry_point.h"

using editor::block::body::curves::BodyCurvesPanel;
using editor::block::body::table::BodyTablePanel;

namespace {

namespace fs = std::filesystem;
using dialog::table::ImportDlg;
using Rows = std::vector<std::vector<std::wstring>>;

// Takes the narrow form of the path as UTF-8.
std::wstring wide(const fs::path& path)
{
  return io::Encoding::utf8_to_wide(path.string());
}

fs::path write_file(const fs::path& path, const std::string& bytes)
{
  // Binary mode keeps the line ends of the tests as written, and a file of the same name is
  // replaced. The temporary stream closes at the end of the statement, so the file is complete
  // when its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Rows are taken as they are, without padding, so a table whose rows differ in length compares
// unequal to a padded one.
Rows rows_of(const krb::Table& table)
{
  Rows rows;
  for (const auto& row : table.rows) {
    rows.emplace_back();
    for (const auto& cell : row) rows.back().push_back(cell.text);
  }
  return rows;
}

// Walks the track from its first range, edge by edge. Ranges that carry no TableRowRange are
// passed over, so a gap in depth does not show up as an empty row.
Rows rows_of(const krb::BodyTable& track)
{
  Rows rows;
  for (auto* r = track.ranges().first_range(); r; r = r->next_edge()->next_range()) {
    const auto* row = dynamic_cast<const krb::TableRowRange*>(r->data());
    if (!row) continue;
    rows.emplace_back();
    for (const auto& cell : row->cells()) rows.back().push_back(cell.text);
  }
  return rows;
}

using control_steps::find_child;

// Chooses item of a choice or list as the user does, then lets the queued events arrive.
template <class Control>
void choose(Control* control, const int item, const wxEventType type)
{
  control_steps::select(control, item, type);
  gui_test::process_events();
}

// Chooses by the visible text. A missing text fails the test, but the ASSERT leaves only this
// helper: the caller goes on with the old choice.
void choose(wxChoice* choice, const wxString& text)
{
  const int item = choice->FindString(text);
  ASSERT_NE(item, wxNOT_FOUND) << text;
  choose(choice, item, wxEVT_CHOICE);
}

// The document takes over the track, so callers find it again with first_track once the document
// is open.
std::unique_ptr<krb::Document> document_with(std::unique_ptr<krb::BodyBlock> track)
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = static_cast<krb::Body&>(doc->append(std::make_unique<krb::Body>()));
  body.append(std::move(track));
  return doc;
}

// The first block of type T anywhere in the document; at(0) throws when there is none. After an
// undo the tests look the track up again instead of relying on an earlier reference.
template <class T>
T& first_track(krb::Document& doc)
{
  return *krb::collect_blocks<T>(doc).at(0);
}

// Fixture for the import commands with the real table import dialog behind them. A test hands
// run_import a function that works the dialog's controls and returns the button pressed; the
// command then goes on as it would for a user.
class ImportDialogTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dialog::install_table_import();
  }
  void TearDown() override
  {
    // The provider is shared by the whole process, so the dialog is taken out again before the
    // base class cleans up.
    dialog::Provider<dialog::TableImport>::install(nullptr);
    CommandTest::TearDown();
  }

  // Imports path into the block through the command; act drives the dialog and answers.
  void run_import(krb::Block& block, const fs::path& path, std::function<int(ImportDlg&)> act)
  {
    // The answer has to be queued before the command starts, since the command does not return
    // until its dialog is answered. Should some other dialog appear, the cast to a reference
    // throws instead of driving the wrong window.
    ui.answer([act](wxDialog& shown) {
      gui_test::process_events();
      return act(dynamic_cast<ImportDlg&>(shown));
    });
    action::import_table_file(block, wide(path));
  }

  fs::path dir() { return testing_support::scratch_dir("import"); }
};

// The dialog's own confirming button, as the user presses it: only when enabled.
int press_import(ImportDlg& dlg)
{
  // A refused table thus ends in a cancel, which is why the tests can check refusal by an
  // unchanged undo count. The casts give both branches, and the lambdas returning this value, the
  // plain type int.
  return dlg.import_button()->IsEnabled() ? int(wxID_OK) : int(wxID_CANCEL);
}

TEST_F(ImportDialogTest, ATextTableReplacesTheRowsOfATableTrack)
{
  auto wide_track = std::make_unique<krb::BodyTable>();
  // Four columns for the four of the file; From and To fill cells of the row as well as setting
  // its depths.
  wide_track->cols().sizes = {10, 10, 10, 10};
  open(document_with(std::move(wide_track)));
  auto& track = first_track<krb::BodyTable>(document());
  const fs::path path = write_file(
      dir() / "rows.csv",
      "From;To;Lithology;Comment\r\n0;10;Sand;\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbe\xd0\xba\r\n"
      "10;20;Clay;b\r\n20;35;Marl;c\r\n");
  run_import(track, path, [](ImportDlg& dlg) {
    auto* grid = dynamic_cast<BodyTablePanel*>(dlg.block_window())->grid();
    EXPECT_FALSE(dlg.import_button()->IsEnabled());  // one column per line with Tab
    choose(find_child<wxChoice>(dlg.file_window()), _("Semicolon"));
    // Four lines of text give three rows, because the header line supplies the column labels
    // instead. A column recognised as a depth shows its role in brackets under its own name;
    // Lithology has no such role.
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetColLabelValue(0), wxS("From\n(From)"));
    EXPECT_EQ(grid->GetColLabelValue(1), wxS("To\n(To)"));
    EXPECT_EQ(grid->GetColLabelValue(2), wxS("Lithology"));
    return press_import(dlg);
  });
  EXPECT_EQ(action::undo_name(), L"importing");
  EXPECT_EQ(rows_of(track), (Rows{{L"0", L"10", L"Sand", L"Песок"},
                                  {L"10", L"20", L"Clay", L"b"},
                                  {L"20", L"35", L"Marl", L"c"}}));
  const Rows imported = rows_of(track);

  // Exported as the text table peers read (";", code page 1251, unquoted), and read back.
  const fs::path out = dir() / "out.csv";
  // The export asks for a path, so the answer is queued first.
  ui.answer_paths({wide(out)});
  action::export_table_data(track);
  const auto bytes = testing_support::read_file(out);
  // Compared as raw bytes, since a decoded text would hide the encoding: no header line, plain LF
  // line ends, and one byte per Cyrillic letter where the imported file had two.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "0;10;Sand;\xcf\xe5\xf1\xee\xea\n10;20;Clay;b\n20;35;Marl;c\n");
  // The exported file has no header, so its first line must be read as data this time, and its
  // code page is recognised without being chosen.
  run_import(track, out, [](ImportDlg& dlg) {
    choose(find_child<wxChoice>(dlg.file_window()), _("Semicolon"));
    return press_import(dlg);
  });
  EXPECT_EQ(rows_of(track), imported);

  // One step for each of the two imports; the export adds none.
  action::undo();
  action::undo();
  EXPECT_TRUE(rows_of(first_track<krb::BodyTable>(document())).empty());
}

TEST_F(ImportDialogTest, OverlappingRowsAreMarkedAndKeepImportDisabled)
{
  open(document_with(std::make_unique<krb::BodyTable>()));
  auto& track = first_track<krb::BodyTable>(document());
  const unsigned steps = action::undo_count();
  // The rows cover 0 to 10 and 5 to 15. The second starts before the first ends, so the second is
  // the one marked.
  const fs::path path = write_file(dir() / "overlap.txt", "From\tTo\n0\t10\n5\t15\n");
  run_import(track, path, [](ImportDlg& dlg) {
    auto* grid = dynamic_cast<BodyTablePanel*>(dlg.block_window())->grid();
    EXPECT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 0), *wxRED);
    EXPECT_EQ(grid->GetCellTextColour(1, 1), *wxWHITE);
    EXPECT_NE(grid->GetCellBackgroundColour(0, 0), *wxRED);
    EXPECT_FALSE(dlg.import_button()->IsEnabled());
    // A failed EXPECT does not end the function, and an ASSERT cannot be used where a value is
    // returned, so a failure is looked for here before the picture is taken.
    if (testing::Test::HasFailure()) return int(wxID_CANCEL);
    dlg.Show();
    gui_test::screenshot(dlg, "import_overlap");
    return press_import(dlg);
  });
  // The button stayed disabled, press_import cancelled, and a cancelled import leaves no undo
  // step.
  EXPECT_EQ(action::undo_count(), steps);
}

TEST_F(ImportDialogTest, LineEndsAndEmptyFilesOfTextSources)
{
  struct Case {
    const char* what;
    std::string bytes;
    Rows rows;
  };
  const Rows two = {{L"0", L"10"}, {L"10", L"20"}};
  // Each kind of line end closes one row, so LFCR must not produce empty rows in between. In the
  // quoted case the last cell reads c, line break, d, a doubled quote for one quote, e, another
  // doubled quote, then the closing one: c\nd"e". The UTF-8 mark is split from the text after it
  // because a hex escape swallows every hex digit that follows, and \xbf0 would be one escape.
  const Case cases[] = {
      {"LF", "0,10\n10,20", two},
      {"CR", "0,10\r10,20\r", two},
      {"CRLF", "0,10\r\n10,20\r\n", two},
      {"LFCR", "0,10\n\r10,20\n\r", two},
      {"short row padded", "0,10,x\n10,20\n", {{L"0", L"10", L"x"}, {L"10", L"20", L""}}},
      {"line breaks inside quotes",
       "0,10,\"a\r\nb\"\n10,20,\"c\nd\"\"e\"\"\"\n",
       {{L"0", L"10", L"a\r\nb"}, {L"10", L"20", L"c\nd\"e\""}}},
      {"empty", "", {}},
      {"code page 1251", "0,1,\xcf\xe5\xf1\xee\xea\n", {{L"0", L"1", L"Песок"}}},
      {"UTF-8 with its mark",
       "\xef\xbb\xbf"
       "0,1,\xd0\x9f\n",
       {{L"0", L"1", L"П"}}},
  };
  // No dialog in the loop is confirmed, so one track serves all the cases and stays empty.
  krb::BodyTable track;
  for (const Case& c : cases) {
    const fs::path path = write_file(dir() / "t.csv", c.bytes);
    ImportDlg dlg(wide(path), track);
    auto* panel = dynamic_cast<dialog::table::ImportTextPanel*>(dlg.file_window());
    // The choice makes the panel read the file again, now with commas; the encoding is left to the
    // panel, which has to tell code page 1251 from UTF-8 itself.
    choose(find_child<wxChoice>(panel), _("Comma"));
    EXPECT_EQ(rows_of(panel->table()), c.rows) << c.what;
    // An empty file gives no rows, and with no rows there is nothing to confirm.
    EXPECT_EQ(dlg.import_button()->IsEnabled(), !c.rows.empty()) << c.what;
  }
}

// The RFC 4180 reading of a CSV file, as its json twin holds it.
Rows twin_rows(const fs::path& json)
{
  Rows rows;
  for (const auto& row : testing_support::csv_twin_rows(json)) {
    rows.emplace_back();
    for (const auto& cell : row) rows.back().push_back(io::Encoding::utf8_to_wide(cell));
  }
  return rows;
}

TEST_F(ImportDialogTest, CsvFilesReadByTheTextTableRules)
{
  const fs::path csvs = testing_support::testdata("csv/csvs");
  KERRIN_REQUIRE_TESTDATA(csvs);
  // Where the program's cells differ from the twin, and why. Everywhere else the text-table
  // rules agree with RFC 4180 on these files, line breaks and doubled quotes inside quoted
  // cells included.
  struct Difference {
    const char* file;
    // Counted from zero, with the header line as row 0.
    unsigned row, column;
    std::wstring cell;  // what the text-table rules give
    const char* why;
  };
  const Difference differences[] = {
      {"newlines_crlf.csv", 2, 0, L"Once upon \na time",
       "the stored file has LF line ends only; its twin was read from a CR LF copy"},
      {"location_coordinates.csv", 1, 0, L"2095257564",
       "the twin holds another phone number than the file"},
  };
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(csvs))
    if (entry.path().extension() == ".csv") files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting makes the order of failures repeatable.
  std::sort(files.begin(), files.end());
  // Without this an empty folder would pass with nothing compared.
  ASSERT_FALSE(files.empty());
  krb::BodyTable track;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // Each csvs/name.csv has its twin in json/name.json, in the folder beside it.
    const fs::path json = csvs.parent_path() / "json" / file.filename().replace_extension(".json");
    ASSERT_TRUE(fs::exists(json)) << name;
    Rows expected = twin_rows(json);
    // The listed cells are patched into the twin's rows before the comparison. The check before
    // each patch fails as soon as the twin already holds that text, so an entry that is no longer
    // needed cannot linger in the list.
    for (const Difference& d : differences)
      if (name == d.file) {
        ASSERT_LT(d.row, expected.size()) << name;
        ASSERT_LT(d.column, expected[d.row].size()) << name;
        EXPECT_NE(expected[d.row][d.column], d.cell) << name << ": no longer differs";
        expected[d.row][d.column] = d.cell;
      }
    ImportDlg dlg(wide(file), track);
    auto* panel = dynamic_cast<dialog::table::ImportTextPanel*>(dlg.file_window());
    choose(find_child<wxChoice>(panel), _("Comma"));
    EXPECT_EQ(rows_of(panel->table()), expected) << name;
  }
}

TEST_F(ImportDialogTest, AFailedReloadKeepsImportDisabledUntilOneSucceeds)
{
  krb::BodyTable track;
  const fs::path path = write_file(dir() / "rows.csv", "0;10\n10;20\n");
  ImportDlg dlg(wide(path), track);
  auto* choice = find_child<wxChoice>(dlg.file_window());
  choose(choice, _("Semicolon"));
  ASSERT_TRUE(dlg.import_button()->IsEnabled());
  fs::remove(path);
  // A new delimiter reads the file again, and the file is gone. That gives one error, and the
  // button must not stay enabled on the strength of the earlier good reading.
  choose(choice, _("Comma"));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_FALSE(dlg.import_button()->IsEnabled());
  write_file(path, "0;10\n10;20\n");
  // Reading the restored file with the delimiter that suits it brings the button back, without
  // opening a new dialog.
  choose(choice, _("Semicolon"));
  EXPECT_TRUE(dlg.import_button()->IsEnabled());
}

TEST_F(ImportDialogTest, WorkbookSheetsPreselectedByNameAndSwitchedInTheList)
{
  for (const char* file : {"excel/datasets.xlsx", "excel/datasets.xls"}) {
    const fs::path path = testing_support::testdata(file);
    KERRIN_REQUIRE_TESTDATA(path);
    krb::BodyTable track;
    // The sheet is called mtcars: the track's name selects it whatever the case of the letters.
    track.set_name(L"MTCARS");
    ImportDlg dlg(wide(path), track);
    auto* panel = dynamic_cast<dialog::table::ImportExcelPanel*>(dlg.file_window());
    auto* list = find_child<wxListBox>(panel);
    ASSERT_EQ(list->GetCount(), 4u) << file;
    EXPECT_EQ(list->GetStringSelection(), wxS("mtcars")) << file;
    // One header row and 32 rows of data: the panel's table still holds the header, as the "cyl"
    // found in row 0 shows.
    EXPECT_EQ(panel->table().row_count(), 33u) << file;
    EXPECT_EQ(panel->table().col_count(), 11u) << file;
    EXPECT_EQ(panel->table().cell(1, 0).text, L"cyl") << file;
    EXPECT_EQ(panel->table().cell(1, 0).back_color, gx::Color::WHITE);
    // Items count from zero, so this is the third of the four sheets.
    choose(list, 2, wxEVT_LISTBOX);
    EXPECT_EQ(panel->table().cell(0, 0).text, L"weight") << file;
  }
}

TEST_F(ImportDialogTest, AnotherSheetClickedInTheListRefeedsThePreview)
{
  const fs::path path = testing_support::testdata("excel/datasets.xlsx");
  KERRIN_REQUIRE_TESTDATA(path);
  krb::BodyTable track;
  track.set_name(L"mtcars");
  ImportDlg dlg(wide(path), track);
  auto* grid = dynamic_cast<BodyTablePanel*>(dlg.block_window())->grid();
  auto* list = find_child<wxListBox>(dlg.file_window());
  // A simulated click goes to whatever lies at that point of the screen, so the dialog has to be
  // visible and on top before the mouse moves.
  dlg.Show();
  dlg.Raise();
  ASSERT_TRUE(gui_test::wait_until([&] { return list->IsShownOnScreen(); }));
  gui_test::process_events();
  // The first point of the list's client area that lies on the row of "chickwts".
  wxPoint at(10, 0);
  while (at.y < list->GetClientSize().y && list->HitTest(at) != 2) ++at.y;
  ASSERT_EQ(list->HitTest(at), 2);
  // From the row's first pixel a little way into it, clear of its border with the row above.
  at.y += 3;
  wxUIActionSimulator mouse;
  mouse.MouseMove(list->ClientToScreen(at));
  mouse.MouseClick();
  auto* panel = dynamic_cast<dialog::table::ImportExcelPanel*>(dlg.file_window());
  // The click arrives later as an ordinary event, so the new sheet is waited for instead of being
  // checked at once.
  ASSERT_TRUE(gui_test::wait_until([&] { return panel->table().cell(0, 0).text == L"weight"; }));
  EXPECT_EQ(list->GetSelection(), 2);
  // Its 71 weights (feeds are no depths) reach the preview, which refuses them.
  ASSERT_TRUE(gui_test::wait_until([&] { return grid->GetNumberRows() == 71; }));
  EXPECT_FALSE(dlg.import_button()->IsEnabled());
}

TEST_F(ImportDialogTest, AWorkbookSheetFillsAHeaderTableNamedLikeIt)
{
  for (const char* file : {"excel/datasets.xlsx", "excel/datasets.xls"}) {
    const fs::path path = testing_support::testdata(file);
    KERRIN_REQUIRE_TESTDATA(path);
    auto doc = std::make_unique<krb::Document>();
    auto& header = static_cast<krb::Header&>(doc->append(std::make_unique<krb::Header>()));
    header.append(std::make_unique<krb::HeaderTable>()).set_name(L"MTCARS");
    open(std::move(doc));
    auto& block = first_track<krb::HeaderTable>(document());
    const unsigned steps = action::undo_count();
    // Kept for the end of the loop, where undo must bring back the block's original number of
    // rows.
    const unsigned rows = block.table().row_count();
    run_import(block, path, [](ImportDlg& dlg) {
      auto* list = find_child<wxListBox>(dlg.file_window());
      EXPECT_EQ(list->GetStringSelection(), wxS("mtcars"));
      return press_import(dlg);
    });
    ASSERT_EQ(action::undo_count(), steps + 1) << file;
    EXPECT_EQ(action::undo_name(), L"importing");
    // The workbook is read a second time without the dialog, to have something independent to
    // compare the imported cells with.
    tbx::excel::Workbook book(wide(path), false);
    const tbx::excel::Sheet& sheet = book.sheet(L"mtcars");
    const krb::Table& table = block.table();
    ASSERT_EQ(table.row_count(), 33u) << file;
    ASSERT_EQ(table.col_count(), 11u) << file;
    for (std::uint32_t r = 0; r < 33; ++r)
      for (std::uint32_t c = 0; c < 11; ++c) {
        const tbx::excel::Cell& cell = sheet.cell(tbx::excel::Coord(c, r));
        EXPECT_EQ(table.cell(c, r).text, cell.text) << file << " " << r << " " << c;
        // The text colour comes from the sheet; the background is expected white for every cell.
        EXPECT_EQ(table.cell(c, r).color, gx::Color(cell.colour.value));
        EXPECT_EQ(table.cell(c, r).back_color, gx::Color::WHITE);
      }
    action::undo();
    EXPECT_EQ(first_track<krb::HeaderTable>(document()).table().row_count(), rows) << file;
  }
}

TEST_F(ImportDialogTest, ASheetBeyondTheCellBudgetIsRefused)
{
  const fs::path path = dir() / "stray.xlsx";
  {
    tbx::excel::Workbook book;
    const auto text = [](tbx::excel::Cell& cell, const wchar_t* value) {
      cell.kind = tbx::excel::Cell::Text;
      cell.text = value;
    };
    // Column 1, row 1 counted from zero, so the sheet reaches over two rows, the count expected
    // below.
    text(book.append(L"Small").cell(tbx::excel::Coord(1, 1)), L"x");
    // XFD1048576 is the last cell an xlsx sheet can have. One text there stretches the used area
    // to 16,384 columns by 1,048,576 rows, over 17 thousand million cells, though just one is
    // filled.
    text(book.append(L"Stray").cell(tbx::excel::Coord(L"XFD1048576")), L"far");
    book.save(wide(path));
  }
  krb::BodyTable track;
  ImportDlg dlg(wide(path), track);
  auto* panel = dynamic_cast<dialog::table::ImportExcelPanel*>(dlg.file_window());
  auto* list = find_child<wxListBox>(panel);
  choose(list, 0, wxEVT_LISTBOX);
  EXPECT_EQ(panel->table().row_count(), 2u);
  choose(list, 1, wxEVT_LISTBOX);
  // The refusal names the sheet and leaves the former sheet's table in the panel. The button is
  // disabled all the same, so the user cannot import Small while Stray is the one selected.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find(wxS("Stray")), wxNOT_FOUND);
  EXPECT_EQ(panel->table().row_count(), 2u);
  EXPECT_FALSE(dlg.import_button()->IsEnabled());
}

TEST_F(ImportDialogTest, AccessTablesFiltersAndColumns)
{
  const fs::path path = testing_support::testdata("access/nwind.mdb");
  KERRIN_REQUIRE_TESTDATA(path);
  krb::BodyTable track;
  ImportDlg dlg(wide(path), track);
  auto* panel = dynamic_cast<dialog::table::ImportAccessPanel*>(dlg.file_window());
  // The panel's choices are told apart only by their order: the table, the column to filter by,
  // and the value wanted in that column. Another choice placed among them would shift these
  // numbers.
  auto* tables = find_child<wxChoice>(panel, 0);
  auto* filter = find_child<wxChoice>(panel, 1);
  auto* drillhole = find_child<wxChoice>(panel, 2);
  auto* columns = find_child<wxListBox>(panel);
  // Opened separately, to compare the offered names and their order with the database itself.
  const tbx::Database db(wide(path));
  ASSERT_EQ(tables->GetCount(), db.database->tables().size());
  for (unsigned i = 0; i < tables->GetCount(); ++i)
    EXPECT_EQ(tables->GetString(i), wxString(db.database->tables()[i]));

  choose(tables, wxS("Products"));
  EXPECT_EQ(panel->table().row_count(), 77u);
  EXPECT_EQ(filter->GetStringSelection(), _("<None>"));
  EXPECT_FALSE(drillhole->IsEnabled());

  // Choosing the column only fills the list of values, 8 of them, and selects none, so all 77 rows
  // stay. Rows are dropped once a value is chosen: 12 are left for "1".
  choose(filter, wxS("CategoryID"));
  EXPECT_EQ(drillhole->GetCount(), 8u);
  EXPECT_EQ(drillhole->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(panel->table().row_count(), 77u);
  choose(drillhole, wxS("1"));
  EXPECT_EQ(panel->table().row_count(), 12u);

  // Columns come in list order whatever the order of clicking.
  const int name = columns->FindString(wxS("ProductName"));
  const int id = columns->FindString(wxS("ProductID"));
  // SetSelection sends no event, so the panel hears of both columns at once from the choice that
  // follows. ProductID was chosen second but comes first, as the "1" in the first cell shows, and
  // the filter still holds the table to 12 rows.
  columns->SetSelection(name);
  choose(columns, id, wxEVT_LISTBOX);
  ASSERT_EQ(panel->table().col_count(), 2u);
  EXPECT_EQ(panel->table().cell(0, 0).text, L"1");
  EXPECT_EQ(panel->table().row_count(), 12u);
}

TEST_F(ImportDialogTest, AccessDateFiltersCompareByText)
{
  const fs::path path = testing_support::testdata("access/DateTestDatabase.mdb");
  KERRIN_REQUIRE_TESTDATA(path);
  krb::BodyTable track;
  ImportDlg dlg(wide(path), track);
  auto* panel = dynamic_cast<dialog::table::ImportAccessPanel*>(dlg.file_window());
  panel->select_item(L"datetest");
  choose(find_child<wxChoice>(panel, 1), wxS("DateCol"));
  // The dates are offered as text with their time, and the rows whose date has this same text are
  // kept: those with ids 1, 5 and 6.
  choose(find_child<wxChoice>(panel, 2), wxS("2021-12-02 00:00:00"));
  const krb::Table& table = panel->table();
  std::vector<std::wstring> ids;
  for (unsigned r = 0; r < table.row_count(); ++r) ids.push_back(table.cell(0, r).text);
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"1", L"5", L"6"}));
}

TEST_F(ImportDialogTest, UnreadableSourcesAreReportedWithoutAStep)
{
  open(document_with(std::make_unique<krb::BodyTable>()));
  auto& track = first_track<krb::BodyTable>(document());
  const fs::path d = dir();
  // A folder with the name of a text file: it exists, but cannot be read as one.
  fs::create_directories(d / "folder.csv");
  std::string mdb_head;
  const fs::path nwind = testing_support::testdata("access/nwind.mdb");
  if (fs::exists(nwind)) {
    std::ifstream in(nwind, std::ios::binary);
    // The first 4096 bytes of a real database, so the file begins correctly and then breaks off.
    // Without the test data the string stays empty, and cut.mdb is one more empty file that has to
    // be refused.
    mdb_head.resize(4096);
    in.read(mdb_head.data(), 4096);
  }
  const fs::path files[] = {write_file(d / "empty.xlsx", ""),
                            write_file(d / "text.xlsx", "From;To\n0;1\n"),
                            write_file(d / "empty.xls", ""),
                            write_file(d / "damaged.xls", std::string(600, '\x01')),
                            write_file(d / "empty.mdb", ""),
                            write_file(d / "cut.mdb", mdb_head),
                            write_file(d / "text.accdb", "not a database"),
                            d / "folder.csv",
                            d / "missing.txt"};
  // The whole document in its written form, so that a change anywhere in it would show, not just
  // one in the track.
  const std::string before = command_test::krx_form(document());
  const unsigned steps = action::undo_count();
  for (const fs::path& file : files) {
    const std::size_t shown = errors().size();
    EXPECT_FALSE(guarded([&] { action::import_table_file(track, wide(file)); })) << file.filename();
    // Exactly one message for each file: neither silence nor a second report of the same failure.
    EXPECT_EQ(errors().size(), shown + 1) << file.filename();
  }
  EXPECT_EQ(action::undo_count(), steps);
  EXPECT_EQ(command_test::krx_form(document()), before);
}

// The curves panel fed directly with a table, as the dialog feeds it.
class CurvesPanelTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("curves"));
    // The panel keeps a pointer to track, a member of the fixture, so it has to be gone before the
    // fixture is.
    panel = new BodyCurvesPanel(m_frame, dialog::table::ID_BLOCK_PANEL, &track);
  }
  void TearDown() override
  {
    // Destroy only marks a top-level window for deletion. The events processed next delete it, and
    // the panel with it, while track is still alive.
    m_frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }
  // The first row of the tests is usually a header with the column names. Table::set_cell takes
  // the column before the row, the reverse of the indexes used here.
  void feed(const Rows& rows)
  {
    krb::Table table;
    for (unsigned r = 0; r < rows.size(); ++r)
      for (unsigned c = 0; c < rows[r].size(); ++c)
        table.set_cell(c, r, krb::ColorCell(rows[r][c]));
    panel->set_table(table);
  }

  krb::BodyCurves track;
  BodyCurvesPanel* panel = nullptr;

 private:
  wxFrame* m_frame = nullptr;
};

TEST_F(CurvesPanelTest, DepthSpacingChoosesTheCurveKind)
{
  struct Case {
    std::vector<std::wstring> depths;
    double step;  // NaN: depth/value pairs
  };
  const double nan = std::nan("");
  // Even spacing gives a curve with a fixed step, uneven spacing a curve of pairs: 100, 100.1,
  // 100.25 has gaps of 0.1 and 0.15. Slight drift is tolerated: 0, 1, 2.0009, 3.0018 has gaps of 1
  // and 1.0009, and the step comes out as 1.0, not as their mean of 1.0006. Two depths have a
  // single gap, which is the step.
  const Case cases[] = {{{L"100.0", L"100.1", L"100.2", L"100.3"}, 0.1},
                        {{L"100", L"100.1", L"100.25"}, nan},
                        {{L"0", L"1", L"2.0009", L"3.0018"}, 1.0},
                        {{L"5", L"7"}, 2.0}};
  for (const Case& c : cases) {
    Rows rows{{L"DEPTH", L"GR"}};
    for (const auto& d : c.depths) rows.push_back({d, L"1"});
    feed(rows);
    ASSERT_TRUE(panel->is_valid());
    panel->import_table();
    // One curve after every round: unless told to add, an import replaces the curves of the one
    // before.
    ASSERT_EQ(track.curves().size(), 1u);
    const auto& curve = track.curves()[0];
    EXPECT_EQ(curve.name(), L"GR");
    if (std::isnan(c.step)) {
      EXPECT_NE(dynamic_cast<const krb::curve::DDiagramm*>(&curve), nullptr) << c.depths[1];
    } else {
      const auto* s = dynamic_cast<const krb::curve::SDiagramm*>(&curve);
      ASSERT_NE(s, nullptr) << c.depths[1];
      EXPECT_NEAR(s->data().step(), c.step, 1e-9);
    }
  }
}

TEST_F(CurvesPanelTest, ValueCellsGapsAndMarks)
{
  feed({{L"DEPTH", L"GR", L"SP"}, {L"0", L"1", L"-"}, {L"1", L"", L"2"}, {L"2", L"3", L"4"}});
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  const auto& gr = dynamic_cast<const krb::curve::SDiagramm&>(track.curves()[0]);
  // The empty cell keeps its place as a NaN: with a fixed step a value's depth follows from its
  // index, so dropping it would shift the 3 from depth 2 to depth 1.
  ASSERT_EQ(gr.data().size(), 3u);
  EXPECT_TRUE(std::isnan(gr.data()[1]));

  feed({{L"FROM", L"TO", L"GR"}, {L"0", L"1", L"5"}, {L"1", L"2", L"-"}, {L"2", L"3", L""}});
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  const auto& h = dynamic_cast<const krb::curve::Histogramm&>(track.curves()[0]);
  // In a histogram each interval carries its own depths, so the rows with a dash or an empty cell
  // are simply left out.
  EXPECT_EQ(h.data().size(), 1u);

  // Text that is neither a number nor a gap mark makes the table invalid. The marked cell is row 1
  // of the grid, where the header is not counted.
  feed({{L"DEPTH", L"GR"}, {L"0", L"1"}, {L"1", L"n/a"}});
  EXPECT_FALSE(panel->is_valid());
  EXPECT_EQ(panel->grid()->GetCellBackgroundColour(1, 1), *wxRED);
}

TEST_F(CurvesPanelTest, ColumnsModeAndAddingToExistingCurves)
{
  feed({{L"DEPTH", L"GR", L"SP"}, {L"0", L"1", L"2"}, {L"1", L"3", L"4"}});
  auto* columns = find_child<wxCheckListBox>(panel->GetParent());
  ASSERT_EQ(columns->GetCount(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    // Check changes the box without sending an event, so the event a user's click would cause is
    // sent by hand. With both columns off there is nothing to import.
    columns->Check(i, false);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, columns->GetId());
    event.SetInt(int(i));
    columns->GetEventHandler()->ProcessEvent(event);
  }
  EXPECT_FALSE(panel->is_valid());
  columns->Check(1, true);
  wxCommandEvent checked(wxEVT_CHECKLISTBOX, columns->GetId());
  columns->GetEventHandler()->ProcessEvent(checked);
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  // The box is read at the time of the import, so setting it without an event is enough. The
  // second import then adds to the curves instead of replacing them, and the repeated name SP is
  // kept as it is.
  find_child<wxCheckBox>(panel->GetParent())->SetValue(true);
  panel->import_table();
  ASSERT_EQ(track.curves().size(), 2u);
  EXPECT_EQ(track.curves()[0].name(), L"SP");
  EXPECT_EQ(track.curves()[1].name(), L"SP");

  // Overlapping intervals in histogram mode.
  feed({{L"FROM", L"TO", L"GR"}, {L"0", L"10", L"1"}, {L"5", L"15", L"2"}});
  EXPECT_FALSE(panel->is_valid());
  // A single column: nothing to import and no mode to choose.
  feed({{L"1"}, {L"2"}});
  EXPECT_FALSE(panel->is_valid());
  EXPECT_FALSE(find_child<wxRadioBox>(panel->GetParent())->IsEnabled());
}

}  // namespace

namespace {

// The cells of the preview that show the invalid mark (white on red).
std::vector<std::string> marked_cells(ctrl::Grid& grid)
{
  // An entry reads like 1,2 '0', for row, column and text, so a failed comparison shows which
  // cells are marked.
  std::vector<std::string> marked;
  for (int r = 0; r < grid.GetNumberRows(); ++r)
    for (int c = 0; c < grid.GetNumberCols(); ++c)
      if (grid.GetCellBackgroundColour(r, c) == *wxRED)
        marked.push_back(std::to_string(r) + "," + std::to_string(c) + " '" +
                         grid.GetCellValue(r, c).utf8_string() + "'");
  return marked;
}

// The two panels are tried in turn, since the kind of block decides which one the dialog shows. A
// block with another panel gives a null pointer, so testing one takes a further branch here.
ctrl::Grid* preview_grid(ImportDlg& dlg)
{
  wxWindow* panel = dlg.block_window();
  if (auto* p = dynamic_cast<BodyTablePanel*>(panel)) return p->grid();
  if (auto* p = dynamic_cast<BodyCurvesPanel*>(panel)) return p->grid();
  return nullptr;
}

}  // namespace

// Read with Tab, a semicolon file is one column of invalid cells; chosen Semicolon, it is a
// valid table, and no cell keeps the mark of the first reading.
TEST_F(ImportDialogTest, ANewDelimiterLeavesNoMarkOfTheLastReading)
{
  auto table = std::make_unique<krb::BodyTable>();
  table->cols().sizes = {10, 10, 10};
  auto doc = document_with(std::move(table));
  // Both tracks share one body, so the two cases run on the same document.
  krb::collect_blocks<krb::Body>(*doc).at(0)->append(std::make_unique<krb::BodyCurves>());
  open(std::move(doc));
  const fs::path folder = dir();
  const fs::path path =
      write_file(folder / "semicolons.csv", "DEPTH;GR;SP\n0;10;1\n0.5;0;2\n1;20;0\n1.5;0;3\n");
  const fs::path ranges =
      write_file(folder / "ranges.csv", "From;To;Rock\n0;10;Sand\n10;20;0\n20;35;Marl\n");
  struct Case {
    krb::Block* block;
    fs::path file;
  };
  const Case cases[] = {{&first_track<krb::BodyTable>(document()), ranges},
                        {&first_track<krb::BodyCurves>(document()), path}};
  for (const Case& c : cases) {
    run_import(*c.block, c.file, [&](ImportDlg& dlg) {
      dlg.Show();
      ctrl::Grid* grid = preview_grid(dlg);
      EXPECT_FALSE(dlg.import_button()->IsEnabled());
      // Makes sure that there were marks to clear; otherwise the later check for none would prove
      // nothing.
      EXPECT_FALSE(marked_cells(*grid).empty());
      gui_test::process_events();
      choose(find_child<wxChoice>(dlg.file_window()), _("Semicolon"));
      EXPECT_TRUE(dlg.import_button()->IsEnabled());
      EXPECT_EQ(marked_cells(*grid), std::vector<std::string>()) << c.file;
      dlg.Refresh();
      dlg.Update();
      gui_test::process_events();
      gui_test::screenshot(dlg, "import_after_delimiter_" + c.file.stem().string());
      // Cancelled although the table is valid, so the first case leaves the document unchanged for
      // the second.
      return int(wxID_CANCEL);
    });
  }
}

// A real log of 2,732 rows at STEP 0.05 copied to the clipboard and pasted into another curves
// track: the copied text, the import preview and the pasted curve hold the file's own numbers,
// each in its shortest text (0.15, never 0.149999999999999994).
TEST_F(ImportDialogTest, ALogCopiedAndPastedKeepsTheFilesNumbers)
{
  const fs::path las = testing_support::testdata("las/6038187_v1.2.las");
  KERRIN_REQUIRE_TESTDATA(las);
  dialog::install_block_dialogs();
  auto doc = std::make_unique<krb::Document>();
  auto& body = static_cast<krb::Body&>(doc->append(std::make_unique<krb::Body>()));
  body.append(std::make_unique<krb::BodyCurves>());
  // The first track receives the log and is copied from; the second stays empty until the paste.
  body.append(std::make_unique<krb::BodyCurves>());
  open(std::move(doc));
  const auto tracks = krb::collect_blocks<krb::BodyCurves>(document());
  // The file is also read directly, so the expected numbers do not pass through the import being
  // tested.
  const krb::fmt::las::File file(wide(las), io::Encoding::Ansi());
  ui.answer(wxID_OK);  // the LAS options as they come
  action::import_las(*tracks.at(0), wide(las));
  ASSERT_EQ(tracks.at(0)->curves().size(), 8u);

  // The expected texts: the file's depth and first curve, row by row.
  std::vector<std::wstring> depths;
  std::vector<std::wstring> values;
  for (unsigned r = 0; r < file.data.row_count(); ++r) {
    // Column 0 is the depth and column 1 the first curve; the other curves are not compared.
    depths.push_back(io::Str::from_double(file.data.at(0, r)));
    values.push_back(io::Str::from_double(file.data.at(1, r)));
  }
  action::copy_curves_data(*tracks.at(0));
  krb::Table copied;
  copied.from_str(data::paste_text());
  // The copied text has a header line above the data, hence the extra row here and the r + 1
  // below.
  ASSERT_EQ(copied.row_count(), depths.size() + 1);
  // Differences are counted and checked once, so a fault common to all rows gives one message
  // instead of thousands.
  unsigned differing = 0;
  for (unsigned r = 0; r < depths.size(); ++r)
    differing += copied.cell(0, r + 1).text != depths[r] || copied.cell(1, r + 1).text != values[r];
  EXPECT_EQ(differing, 0u) << "copied depths " << copied.cell(0, 2).text.str() << ", "
                           << copied.cell(0, 3).text.str();

  ui.answer([&](wxDialog& shown) {
    gui_test::process_events();
    auto& dlg = dynamic_cast<ImportDlg&>(shown);
    auto* grid = dynamic_cast<BodyCurvesPanel*>(dlg.block_window())->grid();
    EXPECT_EQ(grid->GetNumberRows(), int(depths.size()));
    unsigned shown_differing = 0;
    // Bounded by both sizes: the row count check above does not stop the function, and a grid of
    // another length must not lead past the end of either.
    for (int r = 0; r < grid->GetNumberRows() && r < int(depths.size()); ++r)
      shown_differing += grid->GetCellValue(r, 0).ToStdWstring() != depths[size_t(r)] ||
                         grid->GetCellValue(r, 1).ToStdWstring() != values[size_t(r)];
    EXPECT_EQ(shown_differing, 0u) << "previewed " << grid->GetCellValue(2, 0);
    dlg.Show();
    gui_test::wait_until([&] { return dlg.IsShownOnScreen(); });
    gui_test::process_events();
    gui_test::screenshot(dlg, "import_pasted_log");
    return press_import(dlg);
  });
  ASSERT_TRUE(action::paste_block_data(*tracks.at(1)));
  ASSERT_FALSE(tracks.at(1)->curves().empty());
  const auto* pasted = dynamic_cast<const krb::curve::SDiagramm*>(&tracks.at(1)->curves()[0]);
  ASSERT_NE(pasted, nullptr);
  // Compared exactly, since the step has to be the number 0.05 itself. A plain difference of two
  // depths can miss it: in doubles 0.15 - 0.1 gives 0.04999999999999999.
  EXPECT_EQ(pasted->data().step(), 0.05);
  EXPECT_EQ(pasted->data().start(), 0.05);
}
