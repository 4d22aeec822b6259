// The same workbooks saved in both formats read alike, but for what each format keeps:
// xls shows numbers in the general form, colours black, no formulas, and an error as one
// translated text.

#include <gtest/gtest.h>

#include <filesystem>

#include <io/encoding.h>
#include <io/str.h>

#include "excel_test_support.h"
#include "tbx/excel/workbook.h"

using namespace tbx::excel;

TEST(ExcelFormatsAgree, OutsideWorkbooksInBothFormats)
{
  for (const char* name : {"type-me", "datasets", "deaths", "geometry"}) {
    auto xls_path = excel_test::outside(std::string(name) + ".xls");
    auto xlsx_path = excel_test::outside(std::string(name) + ".xlsx");
    KERRIN_REQUIRE_TESTDATA(std::filesystem::path(xls_path));
    Workbook xls(xls_path, true);
    Workbook xlsx(xlsx_path, true);
    // Sheets are paired by index below, so the names must agree in number and order first.
    ASSERT_EQ(xls.names(), xlsx.names()) << name;
    for (std::size_t i = 0; i < xls.names().size(); ++i) {
      const Sheet& a = xls.sheet(i);
      const Sheet& b = xlsx.sheet(i);
      std::string where = std::string(name) + "/" + io::Encoding::wide_to_utf8(a.name);
      EXPECT_EQ(a.column_count, b.column_count) << where;
      EXPECT_EQ(a.row_count, b.row_count) << where;
      // Equal sizes let x advance once per cell of b without running past the end of a.
      ASSERT_EQ(a.cells.size(), b.cells.size()) << where;
      auto x = a.cells.begin();
      for (auto& [coord, cell] : b.cells) {
        std::string at = where + "!" + io::Encoding::wide_to_utf8(coord.as_string());
        // Both collections are walked in step. After one differing coordinate all later pairs
        // would be shifted, so the test stops here.
        ASSERT_EQ(x->first, coord) << at;
        const Cell& old = x->second;
        EXPECT_EQ(old.colour, Color()) << at;
        EXPECT_TRUE(old.formula.empty()) << at;
        if (cell.kind == Cell::Error) {
          EXPECT_EQ(old.kind, Cell::Text) << at;
          EXPECT_EQ(old.text, L"#ERROR") << at;
        } else {
          EXPECT_EQ(old.kind, cell.kind) << at;
          if (cell.kind == Cell::Number) {
            EXPECT_EQ(old.number, cell.number) << at;
            // The xls text is checked against the number and not against cell.text, because xlsx
            // may show the same number in the cell's own format.
            EXPECT_EQ(old.text, io::Str::from_double(cell.number, -1, false)) << at;
          } else {
            EXPECT_EQ(old.text, cell.text) << at;
          }
        }
        // This must run once for each cell of b, whatever its kind, to keep the pairs aligned.
        ++x;
      }
    }
  }
}
