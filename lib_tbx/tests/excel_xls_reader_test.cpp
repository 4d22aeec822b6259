#include "tbx/excel/xls_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <io/error.h>
#include <io/str.h>

#include "excel_test_support.h"

using namespace tbx::excel;
using excel_test::fixture;
using excel_test::outside;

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
