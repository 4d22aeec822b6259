// The rock, text, graphics and values mapping panels reached through the real import
// commands: the file chosen, the import dialog shown with the panel of the target, confirmed
// with its own button, one undo step written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <gx/floating/ranges.h>
#include <io/encoding.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/collect_blocks.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/block.h"
#include "action/table.h"
#include "action/undo.h"
#include "action/values.h"
#include "command_test.h"
#include "ctrl/check_list_box.h"
#include "ctrl/grid/grid.h"
#include "dialog/iface/rock_rename.h"
#include "dialog/provider.h"
#include "dialog/table/import_dlg.h"
#include "dialog/table/values_panel.h"
#include "editor/block/body/graphics/import_panel.h"
#include "editor/block/body/rock/import_panel.h"
#include "editor/block/body/table/import_panel.h"
#include "editor/block/body/text/import_panel.h"
#include "import_steps.h"
#include "panel_fixture.h"

using editor::block::body::graphics::BodyGraphicsPanel;
using editor::block::body::rock::BodyRockPanel;
using editor::block::body::table::BodyTablePanel;
using editor::block::body::text::BodyTextPanel;

namespace {

namespace fs = std::filesystem;
using dialog::table::ImportDlg;

// Stands in for the rock replace dialog: it leaves the rock as it is, answers OK and adds one to a
// counter. The counter is held by reference because the dialog object is made inside the command,
// where a test can't get at it, so the count has to live outside it.
class CountedRename : public dialog::RockRename {
 public:
  explicit CountedRename(int& runs) : m_runs(runs) {}
  int show_modal(krb::BodyRock&) override { return ++m_runs, wxID_OK; }

 private:
  int& m_runs;
};

// A document with a "Sand" glyph (code SA) and a rock, a text ("Lithology") and a graphics
// track; each test imports a small file it writes.
class ImportCommandTest : public command_test::CommandTest {
 protected:
  // The document is built in full before open() takes ownership of it; doc is empty after the
  // move, so tests reach the blocks through document() and block().
  void SetUp() override
  {
    CommandTest::SetUp();
    dir = testing_support::scratch_dir("import");
    auto doc = std::make_unique<krb::Document>();
    std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
    // The code is upper case while the rock test's file says "sa", so finding this glyph depends
    // on matching codes without regard to case.
    sand->set_code(L"SA");
    doc->rock().insert(L"Main").insert(sand, nullptr);
    // The order WELL, FIELD, AREA matters, because the values test compares the pairs as an
    // ordered list.
    doc->values().set_value(L"WELL", L"1");
    doc->values().set_value(L"FIELD", L"North");
    doc->values().set_value(L"AREA", L"East");
    auto& body = doc->append(std::make_unique<krb::Body>());
    body.append(std::make_unique<krb::BodyRock>());
    body.append(std::make_unique<krb::BodyText>()).set_name(L"Lithology");
    body.append(std::make_unique<krb::BodyGraphics>());
    body.append(std::make_unique<krb::BodyTable>());
    open(std::move(doc));
  }
  // Writes the bytes of text unchanged, so a caller with non-ASCII text must encode it first, as
  // the table test does.
  std::wstring write(const std::string& name, const std::string& text)
  {
    const fs::path path = dir / name;
    io::File::write(path.wstring(), text.data(), text.size());
    return path.wstring();
  }
  // Looks the first block of the type up again on each call, so a test can ask after an import or
  // undo without relying on a reference taken before it.
  template <class Block>
  Block& block()
  {
    return *krb::collect_blocks<Block>(document()).at(0);
  }
  // Acts on the import dialog's mapping panel of type Panel, then presses Import when it
  // is enabled.
  template <class Panel, class Act>
  gui_test::ScriptedUiService::DialogAnswer confirm(Act act)
  {
    // act is captured by copy because the answer runs later, when the command shows its dialog and
    // confirm() has long returned.
    return [act](wxDialog& shown) {
      auto& dlg = dynamic_cast<ImportDlg&>(shown);
      auto* panel = dynamic_cast<Panel*>(dlg.block_window());
      EXPECT_NE(panel, nullptr);
      // Cancelling ends the modal dialog after the failed check, instead of calling act through a
      // null pointer.
      if (!panel) return wxID_CANCEL;
      act(*panel);
      gui_test::process_events();  // the queued change reaches the dialog
      // This has to be EXPECT, since an ASSERT macro returns without a value and the lambda must
      // return a button id. With the button disabled the answer is Cancel, so the import isn't
      // forced through.
      EXPECT_TRUE(dlg.import_button()->IsEnabled());
      return dlg.import_button()->IsEnabled() ? wxID_OK : wxID_CANCEL;
    };
  }

  fs::path dir;
  dialog::ScopedProvider<dialog::TableImport> import{
      [](wxWindow*) { return std::make_unique<dialog::table::TableImportDialog>(); }};
  // Declared before the provider whose dialogs refer to it, so it is destroyed after that
  // provider.
  int renames = 0;
  dialog::ScopedProvider<dialog::RockRename> rename{
      [this](wxWindow*) { return std::make_unique<CountedRename>(renames); }};
};

TEST_F(ImportCommandTest, RockCodesBecomeLayersAndUnknownCodesGoToTheReplaceDialog)
{
  const std::wstring path = write("rock.txt", "FROM\tTO\tLITH\n0\t10\tsa\n10\t20\tXX\n");
  const std::string before = command_test::krx_form(document());
  // With the known-only box cleared, the row with the unknown code XX is imported too, as a layer
  // named after the code.
  ui.answer(confirm<BodyRockPanel>(
      [](BodyRockPanel& panel) { panel_test::set_check(*panel.known_only_ctrl(), false); }));
  action::import_table_file(block<krb::BodyRock>(), path);
  std::vector<std::wstring> layers;
  for (gx::floating::Iterator<gx::floating::Range> range(
           block<krb::BodyRock>().ranges().first_range());
       range; ++range)
    for (const auto& layer : dynamic_cast<const krb::RockRange&>(*range->data()).layers())
      layers.push_back(layer.name());
  EXPECT_EQ(layers, (std::vector<std::wstring>{L"Sand", L"XX"}));
  // The file has one unknown code, XX, and the replace dialog is expected once.
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(action::undo_name(), L"importing");
  // A single undo must bring back the whole saved form, which shows that the import and the
  // replace step after it were written as one step.
  action::undo();
  EXPECT_EQ(command_test::krx_form(document()), before);
}

TEST_F(ImportCommandTest, TextRangesReplaceTheTrackAndShowAsTyped)
{
  // Places content at 50, below the file's last depth of 20. If the import merged with the old
  // ranges instead of replacing them, the last edge checked at the end would not be 20.
  block<krb::BodyText>().ranges().insert(50, nullptr);
  const std::wstring path =
      write("text.txt", "FROM\tTO\tX\tLITHOLOGY\n0\t10\tx\ta < b\n10\t20\ty\tc & d\n");
  ui.answer(confirm<BodyTextPanel>([](BodyTextPanel& panel) {
    // Columns count from zero: FROM, TO, X, LITHOLOGY. Column 3 is ticked at the start because its
    // header matches the track name "Lithology" apart from case; X matches nothing and stays
    // clear.
    EXPECT_TRUE(panel.columns_ctrl()->IsChecked(3));
    EXPECT_FALSE(panel.columns_ctrl()->IsChecked(2));
  }));
  action::import_table_file(block<krb::BodyText>(), path);
  std::vector<std::wstring> texts;
  for (gx::floating::Iterator<gx::floating::Range> range(
           block<krb::BodyText>().ranges().first_range());
       range; ++range)
    texts.push_back(dynamic_cast<const krb::TextRange&>(*range->data()).text().text);
  // The track text is markup, so the typed "<" and "&" must be stored escaped to show as they
  // stood in the file.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"a &lt; b", L"c &amp; d"}));
  EXPECT_EQ(block<krb::BodyText>().ranges().last_edge()->value(), 20);
  EXPECT_EQ(action::undo_name(), L"importing");
}

TEST_F(ImportCommandTest, GraphicsRowsReplaceEveryShape)
{
  // An old shape that must disappear: if it were kept, the count below would be 3 instead of 2.
  block<krb::BodyGraphics>().add_line({0, 0}, {1, 1}, gx::Pen::Solid);
  const std::wstring path = write("shapes.txt", "RECT\t10\t150\t5\t140\nTEXT\t1\t2\t12\tTop\n");
  ui.answer(confirm<BodyGraphicsPanel>([](BodyGraphicsPanel&) {}));
  action::import_table_file(block<krb::BodyGraphics>(), path);
  const auto& shapes = block<krb::BodyGraphics>().shapes();
  // ASSERT stops the test here, because the next check dereferences the first shape.
  ASSERT_EQ(shapes.size(), 2u);
  // The row holds two corners, 10,150 and 5,140, and the rectangle a corner and a signed size: 5 -
  // 10 = -5 and 140 - 150 = -10.
  EXPECT_EQ(shapes.begin()->get()->bounds(), gx::Rect(10, 150, -5, -10));
}

TEST_F(ImportCommandTest, ValuesAreAddedOrReplaced)
{
  // "well" differs in case from the existing WELL, and the "___" cell between name and value must
  // be passed over so that 12 is the value read.
  const std::wstring path = write("values.txt", "well\t___\t12\nFIELD\tSouth\n");
  ui.answer_paths({path});
  ui.answer(confirm<dialog::table::ValuesPanel>([](dialog::table::ValuesPanel&) {}));
  action::import_values(document());
  using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
  // In add mode a matching name keeps its old spelling and place and takes the new value, while
  // AREA, absent from the file, stays.
  EXPECT_EQ(document().values().pairs(),
            (Pairs{{L"WELL", L"12"}, {L"FIELD", L"South"}, {L"AREA", L"East"}}));

  ui.answer_paths({path});
  ui.answer(confirm<dialog::table::ValuesPanel>(
      [](dialog::table::ValuesPanel& panel) { panel.add_ctrl()->SetValue(false); }));
  action::import_values(document());
  // With add switched off the file's list replaces the old one: AREA is gone and the name is now
  // spelled "well", as in the file.
  EXPECT_EQ(document().values().pairs(), (Pairs{{L"well", L"12"}, {L"FIELD", L"South"}}));
  EXPECT_EQ(action::undo_count(), 2u);
}

// The rows of a table track as ";"-joined cells.
std::vector<std::wstring> table_rows(const krb::BodyTable& track)
{
  std::vector<std::wstring> rows;
  for (gx::floating::Iterator<gx::floating::Range> range(track.ranges().first_range()); range;
       ++range) {
    // The pointer form of the cast gives null for a range that holds no table row, and such ranges
    // are skipped.
    const auto* row = dynamic_cast<const krb::TableRowRange*>(range->data());
    if (!row) continue;
    std::wstring text;
    for (std::size_t c = 0; c < row->cells().size(); ++c)
      text += (c ? L";" : L"") + row->cells()[c].text.str();
    rows.push_back(text);
  }
  return rows;
}

TEST_F(ImportCommandTest, TableTrackExportWritesTheImportedRowsAsAnsiText)
{
  krb::BodyTable& track = block<krb::BodyTable>();
  // Four widths, one for each column of the file.
  track.cols().sizes = {10, 10, 20, 20};
  const std::wstring text =
      L"From;To;Lithology;Comment\n0;10;Sand;\u043f\u0435\u0441\u043e\u043a\n10;20;Clay;x\n"
      L"20;35;Silt;y\n";
  const std::wstring csv =
      write("rows.csv", io::Encoding::wide_to_narrow(text, io::Encoding::Ansi()));
  std::vector<wxString> labels;
  // Capturing by reference works because the dialog is shown during the import call below, while
  // labels is still in scope. The labels are copied out there, as the grid belongs to the dialog.
  ui.answer([&](wxDialog& shown) {
    auto& dlg = dynamic_cast<ImportDlg&>(shown);
    // The separator is chosen before the labels are read, since the columns depend on how the
    // lines are split.
    import_test::choose_semicolon(dlg);
    auto& panel = dynamic_cast<BodyTablePanel&>(*dlg.block_window());
    for (int c = 0; c < 2; ++c) labels.push_back(panel.grid()->GetColLabelValue(c));
    return dlg.import_button()->IsEnabled() ? wxID_OK : wxID_CANCEL;
  });
  action::import_table_file(track, csv);
  EXPECT_EQ(labels, (std::vector<wxString>{"From\n(From)", "To\n(To)"}));
  // The header line is not among the expected rows; it only served to map the columns.
  const std::vector<std::wstring> rows{L"0;10;Sand;\u043f\u0435\u0441\u043e\u043a", L"10;20;Clay;x",
                                       L"20;35;Silt;y"};
  EXPECT_EQ(table_rows(block<krb::BodyTable>()), rows);

  const std::wstring out = (dir / "out.csv").wstring();
  ui.answer_paths({out});
  action::export_table_data(block<krb::BodyTable>());
  const auto bytes = io::File::read(out);
  // Each Cyrillic letter is one byte, as in code page 1251, and the export writes no header line.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "0;10;Sand;\xEF\xE5\xF1\xEE\xEA\n10;20;Clay;x\n20;35;Silt;y\n");

  // Read back, it gives the same rows.
  block<krb::BodyTable>().ranges().clear();
  // The exported file has no header, so its first line, 0;10;Sand, must come back as data. The
  // track was emptied just before, so the rows compared can only come from this second import.
  ui.answer([&](wxDialog& shown) {
    auto& dlg = dynamic_cast<ImportDlg&>(shown);
    import_test::choose_semicolon(dlg);
    return dlg.import_button()->IsEnabled() ? wxID_OK : wxID_CANCEL;
  });
  action::import_table_file(block<krb::BodyTable>(), out);
  EXPECT_EQ(table_rows(block<krb::BodyTable>()), rows);
}

}  // namespace
