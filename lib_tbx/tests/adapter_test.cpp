/*
 * Writes small workbooks to a scratch folder, opens them with Adapter::open_excel and checks what
 * the table and an Adapter over it return. sample_path saves through Workbook::save, so the tests
 * using it exercise writer and reader together, while the format test assembles its package by
 * hand to get a styled cell. The opened table is kept in a local for as long as the Adapter uses
 * its raw pointer.
 */
#include "tbx/adapter.h"

#include <gtest/gtest.h>

#include <cmath>

#include <io/error.h>

#include "excel_test_support.h"

using namespace tbx;
using excel::Cell;
using excel::Coord;

namespace {

// A sheet whose last cell is C5: C5 = 2.5 in the format "0", A1 = "2.5", B2 = "text".
std::wstring sample_path()
{
  excel::Workbook book;
  // An empty sheet in front makes index 1 mean the second sheet.
  book.append(L"First");
  excel::Sheet& sheet = book.append(L"Second");
  Cell& a1 = sheet.cell(Coord(L"A1"));
  a1.kind = Cell::Text;
  a1.text = L"2.5";
  Cell& b2 = sheet.cell(Coord(L"B2"));
  b2.kind = Cell::Text;
  b2.text = L"text";
  sheet.cell(Coord(L"C5")).set_number(2.5);
  auto path = (testing_support::scratch_dir("adapter") / "sample.xlsx").wstring();
  book.save(path);
  return path;
}

}  // namespace

TEST(TableAdapter, ExcelSheetAsTable)
{
  auto table = Adapter::open_excel(sample_path(), 1);
  EXPECT_EQ(table->cols(), 3u);
  EXPECT_EQ(table->rows(), 5u);
  EXPECT_STREQ(table->cell(1, 1), L"text");
  EXPECT_STREQ(table->cell(2, 0), L"");

  Adapter adapter(table.get());
  adapter.expected(3, 5);
  struct Case {
    unsigned columns, rows;
    bool columns_error;
    unsigned count;
  };
  // The table is 3 by 5. When both sizes are too large, as in 4 by 6, the column error is the one
  // reported.
  const Case cases[] = {{4, 1, true, 4}, {3, 6, false, 6}, {4, 6, true, 4}};
  for (auto& c : cases) {
    try {
      adapter.expected(c.columns, c.rows);
      ADD_FAILURE() << "no error for " << c.columns << "x" << c.rows;
    } catch (const io::ExpectedColumns& e) {
      EXPECT_TRUE(c.columns_error);
      EXPECT_EQ(e.count(), c.count);
    } catch (const io::ExpectedRows& e) {
      EXPECT_FALSE(c.columns_error);
      EXPECT_EQ(e.count(), c.count);
    }
  }

  // A1 is a text, so its characters are parsed as a number; an absent cell and "text" give NaN.
  EXPECT_EQ(adapter.get_double(0, 0), 2.5);
  EXPECT_TRUE(std::isnan(adapter.get_double(2, 0)));
  EXPECT_TRUE(std::isnan(adapter.get_double(1, 1)));
  EXPECT_EQ(adapter.row(1), (std::vector<std::wstring>{L"", L"text", L""}));
  // A row past the end reads as empty cells in the table's width.
  EXPECT_EQ(adapter.row(99), (std::vector<std::wstring>{L"", L"", L""}));
}

TEST(TableAdapter, ReadsTheDisplayText)
{
  // A number cell gives back its value as its format shows it.
  auto path = (testing_support::scratch_dir("adapter_format") / "f.xlsx").wstring();
  std::map<std::wstring, std::string> parts = excel_test::minimal_parts();
  // The cell's s="1" picks the second xf, whose format 1 is the built-in "0". Getting 2 and not
  // 2.5 shows that the number comes from the displayed text.
  parts[L"xl/styles.xml"] =
      R"(<styleSheet><cellXfs><xf/><xf numFmtId="1" applyNumberFormat="1"/></cellXfs></styleSheet>)";
  parts[L"xl/worksheets/sheet1.xml"] =
      excel_test::worksheet(R"(<row><c r="A1" s="1"><v>2.5</v></c></row>)");
  auto table = Adapter::open_excel(excel_test::write_xlsx("adapter_format", parts), 0);
  EXPECT_EQ(Adapter(table.get()).get_double(0, 0), 2);
}

TEST(TableAdapter, OpeningErrorsPropagate)
{
  EXPECT_THROW(Adapter::open_excel(L"table.csv", 0), io::FormatNotSupported);
  // The sample has two sheets, so 2 is the first index out of range.
  EXPECT_THROW(Adapter::open_excel(sample_path(), 2), std::out_of_range);
}
