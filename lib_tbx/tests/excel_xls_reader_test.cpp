#include "tbx/excel/xls_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>

#include <xls/workbook.h>

#include "tbx/adapter.h"

#include "../../platform/xls/tests/biff_builder.h"
#include "excel_test_support.h"

using namespace tbx::excel;
using excel_test::error_of;
using excel_test::fixture;
using excel_test::outside;

namespace {

// The workbook stream in a compound file of a scratch folder of that name.
std::filesystem::path workbook_file(const char* folder, const xls_test::Stream& stream)
{
  const auto path = testing_support::scratch_dir(folder) / "book.xls";
  const xls_test::Bytes file = xls_test::compound_file(stream.bytes);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  return path;
}

// A workbook of one sheet "S" whose sheet stream is open for the cell records that follow;
// the caller ends it.
xls_test::Stream one_sheet()
{
  xls_test::Stream s;
  s.bof(0x0005);
  s.boundsheet("S");
  s.eof();
  s.sheet_starts_here(0);
  s.bof(0x0010);
  return s;
}

}  // namespace

TEST(ExcelXlsReader, ConstantsReadLikeFormulaResults)
{
  Workbook book(fixture("excel_constants.xls"), false);
  EXPECT_EQ(book.names(), (std::vector<std::wstring>{L"Константы", L"Пусто"}));
  const Sheet& sheet = book.sheet(0);
  struct Case {
    const wchar_t* at;
    std::int32_t kind;
    double number;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"A1", Cell::Number, 1, L"1"},       // TRUE
      {L"A2", Cell::Number, 0, L"0"},       // FALSE
      {L"A3", Cell::Text, NAN, L"#ERROR"},  // #DIV/0!
      {L"A4", Cell::Text, NAN, L"текст"},
      {L"A5", Cell::Number, 3.5, L"3.5"},      // its format 0.00 is not read
      {L"A6", Cell::Number, 43538, L"43538"},  // a date of a 1904 workbook: its serial
      {L"B1", Cell::Text, NAN, L"B1"},
  };
  for (auto& c : cases) {
    const Cell& cell = sheet.cell(Coord(c.at));
    EXPECT_EQ(cell.kind, c.kind) << c.at;
    EXPECT_EQ(cell.text, c.text) << c.at;
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(cell.number)) << c.at;
    else
      EXPECT_EQ(cell.number, c.number) << c.at;
    EXPECT_EQ(cell.colour, Color()) << c.at;
    EXPECT_TRUE(cell.format.code.empty()) << c.at;
    EXPECT_TRUE(cell.formula.empty()) << c.at;
  }
  EXPECT_EQ(sheet.column_count, 2u);
  EXPECT_EQ(sheet.row_count, 6u);

  // Formatted empty cells (BLANK, MULBLANK) leave no cell.
  const Sheet& empty = book.sheet(1);
  EXPECT_TRUE(empty.cells.empty());
  EXPECT_EQ(empty.column_count, 0u);
  EXPECT_EQ(empty.row_count, 0u);
}

// Records go into the sheet as they are read, so a file that gives one cell twice, out of
// order, or blanks it again must still leave what a grid filled in file order shows.
TEST(ExcelXlsReader, LaterRecordsForACellWinWhole)
{
  using namespace xls_test;
  auto number = [](std::uint16_t row, std::uint16_t col, double value) {
    Bytes b = cell_head(row, col);
    put_double(b, value);
    return b;
  };
  Stream s = one_sheet();
  s.record(xls::LABEL, cat(cell_head(0, 1), str8("gone")));
  s.record(xls::LABEL, cat(cell_head(1, 2), str8("text first")));
  s.record(xls::NUMBER, number(0, 0, 1));
  s.record(xls::NUMBER, number(0, 0, 2));  // the same cell again
  s.record(xls::NUMBER, number(1, 2, 5));  // a text cell becomes a number
  s.record(xls::BLANK, cell_head(0, 1));   // blanks B1 out of order
  Bytes formula = cell_head(2, 3);
  for (std::uint8_t byte : {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) formula.push_back(byte);
  put16(formula, 0);
  put32(formula, 0);
  put16(formula, 0);
  s.record(xls::FORMULA, formula);
  s.record(xls::STRING, str8("result"));
  s.record(xls::LABEL, cat(cell_head(0, 3), str8("late")));  // before D3, given after it
  s.eof();

  const auto path = workbook_file("xls_later_records", s);
  Workbook book(path.wstring(), true);
  const Sheet& sheet = book.sheet(0);
  std::vector<std::pair<std::wstring, std::wstring>> cells;
  for (auto& [coord, cell] : sheet.cells) cells.emplace_back(coord.as_string(), cell.text);
  EXPECT_EQ(cells, (std::vector<std::pair<std::wstring, std::wstring>>{
                       {L"A1", L"2"}, {L"D1", L"late"}, {L"C2", L"5"}, {L"D3", L"result"}}));
  EXPECT_EQ(sheet.cell(Coord(L"C2")).kind, Cell::Number);
  EXPECT_EQ(sheet.cell(Coord(L"D3")).kind, Cell::Text);

  // Given as they are read, without a sheet: a sink that lets the later cell win (as a table
  // does) ends with the same texts, the blanked cell empty.
  Workbook unread(path.wstring(), false);
  EXPECT_TRUE(unread.has_cells(0));
  std::map<std::wstring, std::wstring> given;
  unread.read_cells(0, [&](const Coord& at, Cell& cell) { given[at.as_string()] = cell.text; });
  EXPECT_EQ(given,
            (std::map<std::wstring, std::wstring>{
                {L"A1", L"2"}, {L"B1", L""}, {L"D1", L"late"}, {L"C2", L"5"}, {L"D3", L"result"}}));
}

// Listing the sheets with cells reads each only to its first cell that is not blank; damage
// after it shows when the sheet is read.
TEST(ExcelXlsReader, HasCellsStopsAtTheFirstCell)
{
  Workbook book(fixture("excel_constants.xls"), false);
  EXPECT_TRUE(book.has_cells(0));
  EXPECT_FALSE(book.has_cells(1));  // formatted empty cells only

  using namespace xls_test;
  Stream s = one_sheet();
  s.record(xls::BLANK, cell_head(0, 0));
  s.record(xls::LABEL, cat(cell_head(0, 1), str8("first")));
  s.record(xls::NUMBER, cell_head(1, 0));  // too short for its number
  s.eof();
  Workbook damaged(workbook_file("xls_has_cells", s).wstring(), false);
  EXPECT_TRUE(damaged.has_cells(0));
  std::vector<std::wstring> given;
  EXPECT_THROW(damaged.read_cells(0, [&](const Coord&, Cell& cell) { given.push_back(cell.text); }),
               io::Error);
  EXPECT_EQ(given, std::vector<std::wstring>{L"first"});
}

// One damaged byte moves B1 of the fixture to column 17,921 (see make_excel_fixtures.py); the
// format has 256 columns. Reading the sheet and the import's way of reading (has_cells, then
// read_cells) refuse it alike; the latter used to give it with the rest.
TEST(ExcelXlsReader, ACellPastTheLastColumnIsRefusedByEveryWayOfReading)
{
  const std::wstring path = fixture("excel_far_column.xls");
  const std::wstring refused = L"Wrong cell address 'ZMH1'";
  Workbook book(path, false);
  EXPECT_EQ(error_of([&] { book.sheet(0); }), refused);
  EXPECT_EQ(error_of([&] { Workbook(path, true); }), refused);

  Workbook streamed(path, false);
  std::vector<std::wstring> given;
  EXPECT_EQ(error_of([&] {
              if (streamed.has_cells(0))
                streamed.read_cells(
                    0, [&](const Coord& at, Cell&) { given.push_back(at.as_string()); });
            }),
            refused);
  EXPECT_EQ(given, std::vector<std::wstring>{L"A1"});

  // A sheet whose first record lies past the last column is refused by the listing too.
  using namespace xls_test;
  Stream s = one_sheet();
  s.record(xls::BLANK, cell_head(0, 256));
  s.record(xls::LABEL, cat(cell_head(0, 0), str8("A1")));
  s.eof();
  Workbook blank_first(workbook_file("xls_past_last_column", s).wstring(), false);
  EXPECT_EQ(error_of([&] { blank_first.has_cells(0); }), L"Wrong cell address 'IW1'");
}

// "inf" and "nan" in any spelling are texts, never numbers: the table adapter reads them as
// no number. A number record holding an infinity or NaN (no spreadsheet writes one) is an error
// naming the cell in both ways of reading, as an xlsx number cell without its number is; it
// used to become an infinite number or a number cell without a number.
TEST(ExcelXlsReader, InfinitiesAndNanAreNoNumbers)
{
  using namespace xls_test;
  const char* texts[] = {"inf", "-Infinity", "INF", "nan", "NaN", "1e999"};
  Stream s = one_sheet();
  for (std::uint16_t row = 0; row < std::size(texts); ++row)
    s.record(xls::LABEL, cat(cell_head(row, 0), str8(texts[row])));
  s.eof();
  const auto path = workbook_file("xls_inf_texts", s).wstring();
  tbx::ExcelAdapter table(path, 0);
  tbx::Adapter adapter(&table);
  for (unsigned row = 0; row < std::size(texts); ++row) {
    EXPECT_STREQ(io::Encoding::wide_to_utf8(table.cell(0, row)).c_str(), texts[row]);
    EXPECT_TRUE(std::isnan(adapter.get_double(0, row))) << texts[row];
  }

  for (const double number : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(number);
    Stream n = one_sheet();
    n.record(xls::LABEL, cat(cell_head(0, 0), str8("depth")));
    Bytes b2 = cell_head(1, 1);
    put_double(b2, number);
    n.record(xls::NUMBER, b2);
    n.eof();
    const auto book_path = workbook_file("xls_inf_numbers", n).wstring();
    Workbook book(book_path, false);
    EXPECT_EQ(error_of([&] { book.sheet(0); }), L"Wrong number in cell B2");
    EXPECT_EQ(&static_cast<const Workbook&>(book).sheet(0).cell(Coord(L"B2")), &Cell::Default);
    Workbook streamed(book_path, false);
    std::vector<std::wstring> given;
    EXPECT_EQ(error_of([&] {
                streamed.read_cells(
                    0, [&](const Coord& at, Cell&) { given.push_back(at.as_string()); });
              }),
              L"Wrong number in cell B2");
    EXPECT_EQ(given, std::vector<std::wstring>{L"A1"});
  }
}

TEST(ExcelXlsReader, FormulaResults)
{
  auto path = outside("type-me.xls");
  KERRIN_REQUIRE_TESTDATA(std::filesystem::path(path));
  Workbook book(path, true);
  // ="true" gives a text; the booleans of the sheet are numbers.
  const Sheet& sheet = book.sheet(L"logical_coercion");
  EXPECT_EQ(sheet.cell(Coord(L"A9")).kind, Cell::Text);
  EXPECT_EQ(sheet.cell(Coord(L"A9")).text, L"true");
  EXPECT_EQ(sheet.cell(Coord(L"A6")).kind, Cell::Number);
  EXPECT_EQ(sheet.cell(Coord(L"A6")).number, 1);
  EXPECT_EQ(sheet.cell(Coord(L"A2")).kind, Cell::Empty);
}

TEST(ExcelXlsReader, RefusesWhatIsNoWorkbook)
{
  auto dir = testing_support::scratch_dir("xls_refuses");
  auto text = (dir / "text.xls").wstring();
  std::ofstream(dir / "text.xls") << "not a workbook";
  // An encrypted workbook cannot be read without its password.
  for (const std::wstring& path :
       {text, (dir / "missing.xls").wstring(), fixture("excel_encrypted.xls")}) {
    try {
      Workbook(path, false);
      FAIL() << "no error";
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), L"Can't open file '" + path + L"'");
    }
  }
}

TEST(ExcelXlsReader, DamagedCopies)
{
  auto source = std::filesystem::path(outside("deaths.xls"));
  KERRIN_REQUIRE_TESTDATA(source);
  excel_test::open_damaged_copies(source, "xls_damaged", 60,
                                  [](const std::wstring& path) { Workbook(path, true); });
}
