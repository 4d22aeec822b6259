#include "tbx/excel/workbook.h"

#include <gtest/gtest.h>

#include <cmath>

#include <io/error.h>
#include <io/str.h>

#include "excel_test_support.h"

using namespace tbx::excel;
using excel_test::error_of;

TEST(ExcelCoord, ColumnLettersBothWays)
{
  struct Case {
    std::uint32_t index;
    const wchar_t* letters;
  };
  const Case cases[] = {{0, L"A"},   {25, L"Z"},   {26, L"AA"},   {27, L"AB"},    {51, L"AZ"},
                        {52, L"BA"}, {701, L"ZZ"}, {702, L"AAA"}, {16383, L"XFD"}};
  for (auto& c : cases) {
    EXPECT_EQ(Coord::i2a(c.index), c.letters) << c.index;
    EXPECT_EQ(Coord::a2i(c.letters), c.index) << c.index;
  }
  EXPECT_EQ(Coord::a2i(L""), 0xFFFFFFFFu);
  EXPECT_EQ(Coord::i2a(0x80000000u), L"");
  for (const wchar_t* bad : {L"a", L"A1", L"\u0416"})
    EXPECT_EQ(error_of([&] { Coord::a2i(bad); }), L"Wrong address") << bad;
}

TEST(ExcelCoord, CellNames)
{
  struct Case {
    const wchar_t* text;
    std::uint32_t column, row;
  };
  const Case cases[] = {{L"A1", 0, 0}, {L"AB10", 27, 9}, {L"B12", 1, 11}, {L"12", 0xFFFFFFFF, 11}};
  for (auto& c : cases) {
    Coord coord(c.text);
    EXPECT_EQ(coord.column, c.column) << c.text;
    EXPECT_EQ(coord.row, c.row) << c.text;
  }
  EXPECT_EQ(Coord(27, 9).as_string(), L"AB10");
  EXPECT_EQ(error_of([] { Coord(std::wstring(L"AB")); }), L"Wrong cell address 'AB'");

  EXPECT_TRUE(Coord(5, 0).less(Coord(0, 1)));
  EXPECT_TRUE(Coord(0, 1).less(Coord(1, 1)));
  EXPECT_FALSE(Coord(1, 1).less(Coord(1, 1)));
}

TEST(ExcelFormat, DisplayTexts)
{
  // 45000 is 2023-03-15; 25569 is 1970-01-01.
  struct Case {
    const wchar_t* code;
    double value;
    std::wstring text;
  };
  const Case cases[] = {
      {L"", 2.5, L"2.5"},
      {L"0", 2.5, io::Str::from_double(2.5, 0, true)},
      {L"0.00", 2.5, L"2.50"},
      {L"0.000000000", 1.0 / 3, L"0.333333333"},
      {L"0.0000000000", 2.5, L"2.5"},  // ten zeros: not a known code
      {L"0.0%", 0.25, L"0.25"},
      {LR"(d/m/yyyy;@)", 45000, L"15.03.2023"},
      {LR"(d/m;@)", 45000, L"15.03"},
      {LR"(d/m/yy;@)", 45000, L"15.03.23"},
      {LR"(dd/mm/yy;@)", 45000, L"15.03.23"},
      {LR"(dd/mm/yy\ h:mm;@)", 45000.75, L"15.03.23 18:00"},
      {LR"([$-409]dd/mm/yy\ h:mm\ AM/PM;@)", 45000.75, L"15.03.23 18:00"},
      {LR"([$-F800]dddd\,\ mmmm\ dd\,\ yyyy)", 45000, L"15 марта 2023 г."},
      {LR"([$-FC19]dd\ mmmm\ yyyy\ \г/;@)", 45000, L"15 марта 2023 г."},
      {LR"([$-419]d\ mmm;@)", 45000, L"15 мар"},
      {LR"([$-419]d\ mmm\ yy;@)", 45000, L"15 мар 23"},
      {LR"([$-419]dd\ mmm\ yy;@)", 45000, L"15 мар 23"},
      {LR"([$-F419]yyyy\,\ mmmm;@)", 45000, L"2023, март"},
      {LR"([$-419]mmmm\ yyyy;@)", 45000, L"март 2023"},
      {LR"([$-419]mmmm;@)", 45000, L"март"},
      {LR"([$-FC19]yyyy\,\ dd\ mmmm;@)", 45000, L"2023, 15 марта"},
      {LR"([$-419]d\-mmm\-yyyy;@)", 45000, L"15-мар-2023"},
      // Dates before 1970 and after 2038 are dates like any other.
      {LR"(d/m/yyyy;@)", 25568, L"31.12.1969"},
      // The 1900 count holds a 29 February 1900 (serial 60): the days before it are one later
      // than a plain count from 1899-12-30 gives, as spreadsheets show them.
      {LR"(d/m/yyyy;@)", 1, L"01.01.1900"},
      {LR"(d/m/yyyy;@)", 59, L"28.02.1900"},
      {LR"(d/m/yyyy;@)", 61, L"01.03.1900"},
      {LR"(d/m/yyyy;@)", 60000, L"08.04.2064"},
      {LR"(d/m/yyyy;@)", 2958465, L"31.12.9999"},
      {LR"(dd/mm/yy\ h:mm;@)", 25568.5, L"31.12.69 12:00"},
      // A stored 11:30 a hair below its exact value still shows 11:30.
      {LR"(dd/mm/yy\ h:mm;@)", 41026.479166666664, L"27.04.12 11:30"},
      // Serials that are no date show in the general form.
      {LR"(d/m/yyyy;@)", -1, L"-1"},
      {LR"(d/m/yyyy;@)", 2958466, L"2958466"},
      {LR"(d/m/yyyy;@)", INFINITY, L"inf"},
  };
  for (auto& c : cases)
    EXPECT_EQ(Format(c.code).apply(c.value), c.text) << c.code << " " << c.value;
  // The same day counted from 1904.
  EXPECT_EQ(Format(LR"(d/m/yyyy;@)").apply(45000 - 1462, true), L"15.03.2023");
  EXPECT_EQ(Format(L"0.00").apply(2.5, true), L"2.50");
}

// A code's section is chosen as spreadsheets choose it: by the conditions of the first two
// sections, else above zero, below zero, zero; the texts are those a spreadsheet shows.
// Sections that show no date give the general form here.
TEST(ExcelFormat, ConditionalSectionsChooseTheirSection)
{
  const double moment = 45356 + (14 * 60 + 7) / 1440.0;  // 2024-03-05 14:07
  const double time = (14 * 60 + 7) / 1440.0;
  struct Case {
    const wchar_t* code;
    double value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"[<1]h:mm;yyyy-mm-dd", moment, L"2024-03-05"},
      {L"[<1]h:mm;yyyy-mm-dd", time, L"14:07"},
      {L"[>=1]yyyy-mm-dd;h:mm", moment, L"2024-03-05"},
      {L"[>=1]yyyy-mm-dd;h:mm", time, L"14:07"},
      // two conditions: the third section takes what neither holds
      {L"[>=45000]yyyy-mm-dd;[>=1]d/m;h:mm", moment, L"2024-03-05"},
      {L"[>=45000]yyyy-mm-dd;[>=1]d/m;h:mm", 100, L"9/4"},
      {L"[>=45000]yyyy-mm-dd;[>=1]d/m;h:mm", time, L"14:07"},
      // no section for the number: the general form
      {L"[>=45000]yyyy-mm-dd;[>=1]d/m", time, L"0.5881944444444445"},
      {L"[>=1]yyyy-mm-dd", time, L"0.5881944444444445"},
      // without conditions: above zero, below zero, zero
      {L"yyyy-mm-dd;0;h:mm", moment, L"2024-03-05"},
      {L"yyyy-mm-dd;0;h:mm", 0, L"0:00"},
      {L"yyyy-mm-dd;0;h:mm", -5, L"-5"},
      // a section for numbers below zero alone shows them without their sign...
      {L"[<0]yyyy-mm-dd;0", -moment, L"2024-03-05"},
      {L"0;yyyy-mm-dd", -moment, L"2024-03-05"},
      // ...one whose condition takes other numbers shows the number as it is, counted back
      {L"[<1]yyyy-mm-dd;0", -moment, L"1775-10-24"},
      // quotes, escapes and brackets hide semicolons and conditions; texts take no number
      {L"[<1]\"a;\"h:mm;yyyy", time, L"a;14:07"},
      {L"[<1]\\;h:mm;yyyy", moment, L"2024"},
      {L"[Red][<1]h:mm;[Blue]yyyy", moment, L"2024"},
      {L"[$-409][<1]h:mm;yyyy;@", moment, L"2024"},
      {L"yyyy;0;0;h:mm", 0, L"0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format(c.code, true).apply(c.value), c.text) << c.code << " " << c.value;
  EXPECT_TRUE(Format(L"[<1]0;yyyy", true).is_date());
  EXPECT_FALSE(Format(L"0;0;0;\"yyyy\"@", true).is_date());
}

// A number below zero that a condition sends to a date or time section is shown by it as a
// spreadsheet shows it, in both date systems: dates and clock times counted back from day 0
// (-0.25 is 18:00 of the day before it), elapsed times by their magnitude, signed in the first
// section. It used to show as a plain number.
TEST(ExcelFormat, NegativeValuesInConditionalSections)
{
  const double moment = 45356 + (14 * 60 + 7) / 1440.0;  // 2024-03-05 14:07
  struct Case {
    const wchar_t* code;
    double value;
    const wchar_t* text1900;
    const wchar_t* text1904;
  };
  const Case cases[] = {
      {LR"([>100]yyyy-mm-dd;[<0]"neg "h:mm;hh:mm)", -0.25, L"neg 18:00", L"neg 18:00"},
      {LR"([>100]yyyy-mm-dd;[<0]"neg "h:mm;hh:mm)", -1.5, L"neg 12:00", L"neg 12:00"},
      {LR"([>100]yyyy-mm-dd;[<0]"neg "h:mm;hh:mm)", 0.25, L"06:00", L"06:00"},
      {LR"([<1]yyyy-mm-dd;0)", -1, L"1899-12-29", L"1903-12-31"},
      {LR"([<1]yyyy-mm-dd h:mm;0)", -0.25, L"1899-12-29 18:00", L"1903-12-31 18:00"},
      {LR"([<1]yyyy-mm-dd;0)", -moment, L"1775-10-24", L"1779-10-25"},
      {LR"([<1]d mmm yyyy h:mm;0)", -moment, L"24 Oct 1775 9:53", L"25 Oct 1779 9:53"},
      {LR"([<1]mmmm d;0)", -40, L"November 20", L"November 22"},
      {LR"([<1]dddd;0)", -1, L"Friday", L"Thursday"},
      // elapsed time by its magnitude, its sign shown by the first section only
      {LR"([<1][h]:mm;0)", -0.25, L"-6:00", L"-6:00"},
      {LR"([>100]0;[<0][h]:mm)", -1.25, L"30:00", L"30:00"},
      {LR"([<1][mm]:ss;0)", -0.0000001, L"00:00", L"00:00"},
      // a section there for numbers below zero alone shows them without their sign
      {LR"([<0][h]:mm;0)", -0.25, L"6:00", L"6:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.code, true).apply(c.value, false), c.text1900) << c.code << " " << c.value;
    EXPECT_EQ(Format(c.code, true).apply(c.value, true), c.text1904) << c.code << " " << c.value;
  }
}

TEST(ExcelFormat, BuiltInFormats)
{
  Formats formats;
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_EQ(formats.at(1).code, L"0");
  EXPECT_EQ(formats.at(2).code, L"0.00");
  EXPECT_EQ(formats.at(14).code, LR"(d/m/yyyy;@)");
}

TEST(ExcelCell, NumbersFollowTheirFormat)
{
  Cell cell;
  EXPECT_EQ(cell.kind, Cell::Empty);
  EXPECT_TRUE(std::isnan(cell.number));
  cell.set_number(2.5);
  EXPECT_EQ(cell.kind, Cell::Number);
  EXPECT_EQ(cell.text, L"2.5");
  cell.set_format(Format(L"0.00"));
  EXPECT_EQ(cell.text, L"2.50");

  Cell text;
  text.kind = Cell::Text;
  text.text = L"abc";
  text.set_format(Format(L"0.00"));
  EXPECT_EQ(text.text, L"abc");
  EXPECT_EQ(text.format.code, L"0.00");
}

TEST(ExcelSheet, CellsAndCounts)
{
  Sheet sheet(L"S");
  const Sheet& view = sheet;
  EXPECT_EQ(&view.cell(Coord(3, 7)), &Cell::Default);
  EXPECT_EQ(sheet.column_count, 0u);
  EXPECT_EQ(sheet.row_count, 0u);

  Sheet& writable = sheet;
  writable.cell(Coord(3, 7));
  EXPECT_EQ(sheet.column_count, 4u);
  EXPECT_EQ(sheet.row_count, 8u);
  writable.cell(Coord(1, 2));
  EXPECT_EQ(sheet.column_count, 4u);
  EXPECT_EQ(sheet.row_count, 8u);

  // A sheet never grows past what the file formats hold.
  EXPECT_EQ(error_of([&] { writable.cell(Coord(16384, 0)); }), L"Wrong cell address 'XFE1'");
  EXPECT_EQ(error_of([&] { writable.cell(Coord(0, 1048576)); }), L"Wrong cell address 'A1048577'");
  writable.cell(Coord(16383, 1048575));
  EXPECT_EQ(sheet.column_count, 16384u);
  EXPECT_EQ(sheet.row_count, 1048576u);
}

TEST(ExcelSheet, FindGoesRowByRow)
{
  Sheet sheet;
  for (auto [column, row, text] : {std::tuple{0u, 1u, L"x"}, {2u, 0u, L"x"}, {1u, 0u, L"xy"}}) {
    Cell& cell = sheet.cell(Coord(column, row));
    cell.kind = Cell::Text;
    cell.text = text;
  }
  const Coord* found = sheet.find(L"x");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->column, 2u);
  EXPECT_EQ(found->row, 0u);
  EXPECT_EQ(sheet.find(L"X"), nullptr);
  EXPECT_EQ(sheet.find(L""), nullptr);
}

TEST(ExcelWorkbook, SheetsByIndexAndName)
{
  Workbook book;
  EXPECT_EQ(book.find(L"any"), -1);
  EXPECT_THROW(book.sheet(0), std::out_of_range);
  Sheet& first = book.append(L"Sheet1");
  first.cell(Coord(0, 0)).set_number(1);
  book.append(L"Лист");
  EXPECT_EQ(book.find(L"sheet1"), 0);
  EXPECT_EQ(book.find(L"ЛИСТ"), 1);
  EXPECT_EQ(&book.sheet(L"sheet1"), &book.sheet(0));
  EXPECT_EQ(book.names(), (std::vector<std::wstring>{L"Sheet1", L"Лист"}));
  EXPECT_EQ(error_of([&] { book.append(L"SHEET1"); }), L"Sheet 'SHEET1' already exists");
  EXPECT_EQ(error_of([&] { book.sheet(L"none"); }), L"Sheet 'none' not found");
  EXPECT_THROW(book.sheet(2), std::out_of_range);
  const Workbook& view = book;
  EXPECT_THROW(view.sheet(2), std::out_of_range);
}

TEST(ExcelWorkbook, OpensByExtension)
{
  EXPECT_TRUE(Workbook::can_open(L"a.xls"));
  EXPECT_TRUE(Workbook::can_open(L"dir/a.XLSX"));
  EXPECT_FALSE(Workbook::can_open(L"a.csv"));
  EXPECT_FALSE(Workbook::can_open(L"xlsx"));
  try {
    Workbook(L"table.csv", false);
    FAIL() << "no error";
  } catch (const io::FormatNotSupported& e) {
    EXPECT_EQ(e.path(), L"table.csv");
  }
}
