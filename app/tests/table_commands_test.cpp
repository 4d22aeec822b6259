// Table tracks: rows imported from another document, cell and column colours, the structure
// dialog, copying and exporting, and rows whose cells do not match the columns.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/colordlg.h>

#include <io/file.h>
#include <krb/block/body_table.h>
#include <krb/block/collect_blocks.h>
#include <krb/range/payloads.h>

#include "action/table.h"
#include "command_test.h"
#include "data/clipboard.h"
#include "dialog/iface/body_table_struct.h"
#include "dialog/iface/column_color.h"
#include "dialog/provider.h"
#include "entry_point.h"

namespace {

namespace fs = std::filesystem;
using command_test::krx_form;

krb::TableRowRange* row_payload(const std::vector<std::wstring>& texts)
{
  std::vector<krb::ColorCell> cells;
  for (const auto& t : texts) cells.emplace_back(t);
  return new krb::TableRowRange(std::move(cells));
}

// A document with one table track of the given column widths and rows (one per 10 depth
// units from 0; an empty row list gives no rows).
std::unique_ptr<krb::Document> table_document(std::vector<double> widths,
                                              const std::vector<std::vector<std::wstring>>& rows)
{
  auto doc = std::make_unique<krb::Document>();
  auto& body = doc->append(std::make_unique<krb::Body>());
  auto& table = static_cast<krb::BodyTable&>(body.append(std::make_unique<krb::BodyTable>()));
  table.cols().sizes = std::move(widths);
  double depth = 0;
  for (const auto& row : rows) {
    table.ranges().insert({depth, depth + 10}, gx::Range::EMPTY, row_payload(row));
    depth += 10;
  }
  return doc;
}

class TableCommandsTest : public command_test::CommandTest {
 protected:
  krb::BodyTable& live() { return *krb::collect_blocks<krb::BodyTable>(document()).at(0); }
  std::vector<krb::ColorCell>& cells(std::size_t row)
  {
    gx::floating::Iterator<gx::floating::Range> it(live().ranges().first_range());
    for (std::size_t i = 0; i < row; ++i) ++it;
    return static_cast<krb::TableRowRange*>(it->data())->cells();
  }
};

TEST_F(TableCommandsTest, ImportFromADocumentReplacesRowsAndKeepsTheColumns)
{
  const fs::path dir = testing_support::scratch_dir("files");
  const std::wstring source = (dir / "three.krx").wstring();
  table_document({5, 6, 7}, {{L"a", L"b", L"c"}, {L"d", L"e", L"f"}})->save_krx(source);
  open(table_document({10, 11, 12, 13, 14}, {{L"1", L"2", L"3", L"4", L"5"}}));

  ui.answer_paths({source});  // the import command's open dialog
  action::import_table_data(live());
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"importing");
  EXPECT_EQ(events(), 1);
  EXPECT_EQ(live().cols().sizes, (std::vector<double>{10, 11, 12, 13, 14}));
  // Copied rows are filled up to the track's five columns.
  ASSERT_EQ(cells(1).size(), 5u);
  EXPECT_EQ(cells(1)[0].text, L"d");
  EXPECT_EQ(cells(1)[4].text, L"");
  // Every cell of every row can be exported and copied.
  action::copy_table_data(live());
  EXPECT_EQ(data::paste_text(), L"a\tb\tc\t\t\nd\te\tf\t\t\n");

  // No table track there: no dialog, no step; an unreadable file: its error, no step.
  const std::wstring none = (dir / "none.krx").wstring();
  krb::Document().save_krx(none);
  action::import_table_from_document(live(), none);
  const std::wstring bad = (dir / "bad.krx").wstring();
  io::File::write(bad, "junk", 4);
  EXPECT_FALSE(guarded([&] { action::import_table_from_document(live(), bad); }));
  EXPECT_EQ(action::undo_count(), 1u);
  ASSERT_EQ(ui.shown().size(), 2u);  // the open dialog, then the one error
  EXPECT_EQ(ui.shown()[1].kind, "error");
}

TEST_F(TableCommandsTest, CellColourRecordsOnlyAChange)
{
  open(table_document({10, 10}, {{L"a", L"b"}}));
  ui.answer(wxID_CANCEL);  // the colour dialog gives the current colour back
  EXPECT_FALSE(action::set_cell_text_color(*live().ranges().first_range(), 1));
  EXPECT_EQ(action::undo_count(), 0u);
  ui.answer([](wxDialog& dialog) {
    auto& colours = dynamic_cast<wxColourDialog&>(dialog);
    colours.GetColourData().SetColour(*wxRED);
    return wxID_OK;
  });
  EXPECT_TRUE(action::set_cell_back_color(*live().ranges().first_range(), 1));
  EXPECT_EQ(action::undo_name(), L"changing color");
  EXPECT_EQ(cells(0)[1].back_color, gx::Color::RED);
  // A column past the row's cells: an error, nothing asked or recorded.
  EXPECT_FALSE(guarded([&] { action::set_cell_text_color(*live().ranges().first_range(), 2); }));
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(events(), 1);
}

// Colour rules: red on yellow for "a", nothing else.
class ScriptedColumnColor : public dialog::ColumnColor {
 public:
  explicit ScriptedColumnColor(int code) : m_code(code) {}
  int show_modal() override { return m_code; }
  gx::Color text_color(const std::wstring& text, const gx::Color& color) const override
  {
    return text == L"a" ? gx::Color::RED : color;
  }
  gx::Color back_color(const std::wstring& text, const gx::Color& color) const override
  {
    return text == L"a" ? gx::Color(255, 255, 0) : color;
  }

 private:
  int m_code;
};

TEST_F(TableCommandsTest, ColumnColoursRecolourEveryRowAndStopAtAShortRow)
{
  int code = wxID_OK;
  dialog::ScopedProvider<dialog::ColumnColor> provider(
      [&code](wxWindow*) { return std::make_unique<ScriptedColumnColor>(code); });
  auto doc = table_document({10, 10}, {{L"a", L"x"}, {L"b", L"y"}});
  auto& table = *krb::collect_blocks<krb::BodyTable>(*doc).at(0);
  table.ranges().insert({20, 30}, gx::Range::EMPTY, nullptr);  // a row without cells
  open(std::move(doc));
  cells(1)[0].color = gx::Color::BLUE;
  EXPECT_TRUE(action::edit_column_colors(live(), 0));
  EXPECT_EQ(cells(0)[0].color, gx::Color::RED);
  EXPECT_EQ(cells(0)[0].back_color, gx::Color(255, 255, 0));
  EXPECT_EQ(cells(1)[0].color, live().font().color);
  EXPECT_EQ(cells(1)[0].back_color, gx::Color::WHITE);
  EXPECT_EQ(action::undo_count(), 1u);

  code = wxID_CANCEL;
  EXPECT_FALSE(action::edit_column_colors(live(), 0));
  EXPECT_EQ(action::undo_count(), 1u);

  // An older file's row of one cell (a layout would fill it up): copying it is an error,
  // never a read past the row; colouring stops there after the step, the rows before it
  // recoloured.
  code = wxID_OK;
  cells(1).resize(1);
  cells(0)[1].color = gx::Color::BLUE;
  EXPECT_FALSE(guarded([&] { action::copy_table_data(live()); }));
  EXPECT_FALSE(guarded([&] { action::edit_column_colors(live(), 1); }));
  EXPECT_EQ(cells(0)[1].color, live().font().color);
  EXPECT_EQ(action::undo_count(), 2u);
  EXPECT_EQ(events(), 2);
}

class ScriptedStruct : public dialog::BodyTableStruct {
 public:
  explicit ScriptedStruct(int code) : m_code(code) {}
  void set_up(const krb::BodyTable&) override {}
  int show_modal() override { return m_code; }
  void apply(krb::BodyTable& track) override { track.cols().sizes = {4, 4, 4}; }

 private:
  int m_code;
};

TEST_F(TableCommandsTest, StructureAppliesOnlyOnOk)
{
  int code = wxID_CANCEL;
  dialog::ScopedProvider<dialog::BodyTableStruct> provider(
      [&code](wxWindow*) { return std::make_unique<ScriptedStruct>(code); });
  open(table_document({10, 10}, {}));
  EXPECT_FALSE(action::edit_table_struct(live()));
  EXPECT_EQ(action::undo_count(), 0u);
  code = wxID_OK;
  EXPECT_TRUE(action::edit_table_struct(live()));
  EXPECT_EQ(action::undo_name(), L"changing table struct");
  EXPECT_EQ(live().cols().sizes.size(), 3u);
  // Nothing to copy on a track without rows: an error, nothing on the clipboard.
  data::copy_text(L"kept");
  EXPECT_FALSE(guarded([&] { action::copy_table_data(live()); }));
  EXPECT_EQ(data::paste_text(), L"kept");
}

TEST_F(TableCommandsTest, ExportWritesTheRowsByTypeAndRefusesSpreadsheets)
{
  const fs::path dir = testing_support::scratch_dir("files");
  open(table_document({10, 10}, {{L"a", L""}, {L"c", L"d"}}));
  ui.answer_paths({(dir / "rows.csv").wstring()});
  action::export_table_data(live());
  const auto bytes = io::File::read((dir / "rows.csv").wstring());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a;\nc;d\n");
  ui.answer_paths({(dir / "rows.xlsx").wstring()});
  EXPECT_FALSE(guarded([&] { action::export_table_data(live()); }));
  EXPECT_EQ(ui.shown().back().message, "Can't save this format as table");
  ui.answer_paths({(dir / "rows.dat").wstring()});
  action::export_table_data(live());
  EXPECT_FALSE(fs::exists(dir / "rows.xlsx"));
  EXPECT_FALSE(fs::exists(dir / "rows.dat"));
  // A typed krd name gets the track alone as a krx document (a zip).
  ui.answer_paths({(dir / "rows.krd").wstring()});
  action::export_table_data(live());
  const auto krx = io::File::read((dir / "rows.krd").wstring());
  ASSERT_GE(krx.size(), 2u);
  EXPECT_EQ(std::string(krx.begin(), krx.begin() + 2), "PK");
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace
