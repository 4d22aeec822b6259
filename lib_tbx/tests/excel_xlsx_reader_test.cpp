#include "tbx/excel/xlsx_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include <io/encoding.h>
#include <io/error.h>

#include "excel_test_support.h"

using namespace tbx::excel;
using excel_test::error_of;
using excel_test::fixture;
using excel_test::minimal_parts;
using excel_test::worksheet;
using excel_test::write_xlsx;

namespace {

const char* const theme =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements>)"
    R"(<a:clrScheme name="t"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
    R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>)"
    R"(<a:accent1><a:srgbClr val="4F81BD"/></a:accent1></a:clrScheme></a:themeElements></a:theme>)";

}  // namespace

TEST(ExcelXlsxReader, FormatsColoursErrorsAndInlineStrings)
{
  Workbook book(fixture("excel_styles.xlsx"), false);
  const Sheet& sheet = book.sheet(L"Formats");
  struct Number {
    const wchar_t* at;
    double value;
    const wchar_t* text;
  };
  const Number numbers[] = {
      {L"A1", 2.5, L"2.50"},
      {L"A2", 45000, L"15.03.2023"},
      {L"A3", 2.5, L"2.500"},
      {L"A4", 0.25, L"0.25"},  // 0.0% is no format the system knows
      {L"A5", 45000.75, L"15.03.23 18:00"},
      {L"A6", 45000, L"15 марта 2023 г."},
      {L"A7", 45000, L"март"},
      {L"A8", 20000, L"03.10.1954"},
      {L"A9", 60000, L"08.04.2064"},
      {L"A10", -5, L"-5"},
      {L"A11", 41026.479166666664, L"27.04.12 11:30"},
      {L"A12", 45000, L"15.03.2023"},  // built-in 14
      {L"A13", 1234.5, L"1234.5"},
      {L"D2", 1, L"1"},  // a boolean
  };
  for (auto& n : numbers) {
    const Cell& cell = sheet.cell(Coord(n.at));
    EXPECT_EQ(cell.kind, Cell::Number) << n.at;
    EXPECT_DOUBLE_EQ(cell.number, n.value) << n.at;
    EXPECT_EQ(cell.text, n.text) << n.at;
  }
  // accent1 4F81BD: 40 % toward white, 25 % toward black; the default theme's first
  // entries are system colours, so dark 1 is black.
  struct Colour {
    const wchar_t* at;
    Color colour;
  };
  const Colour colours[] = {{L"B1", Color(255, 0, 0)},
                            {L"B2", Color(149, 179, 215)},
                            {L"B3", Color(59, 96, 141)},
                            {L"B4", Color(0, 0, 0)},
                            {L"B5", Color(0xEE, 0xEC, 0xE1)}};
  for (auto& c : colours) {
    EXPECT_EQ(sheet.cell(Coord(c.at)).colour.value, c.colour.value) << c.at;
    EXPECT_EQ(sheet.cell(Coord(c.at)).kind, Cell::Text) << c.at;
  }
  EXPECT_EQ(sheet.cell(Coord(L"C1")).kind, Cell::Error);
  EXPECT_EQ(sheet.cell(Coord(L"C1")).text, L"#DIV/0!");
  EXPECT_EQ(sheet.cell(Coord(L"C2")).text, L"#N/A");
  EXPECT_EQ(sheet.cell(Coord(L"D1")).kind, Cell::Text);
  EXPECT_EQ(sheet.cell(Coord(L"D1")).text, L"inline text");
  // A formula without a stored result leaves no cell.
  EXPECT_EQ(&sheet.cell(Coord(L"D3")), &Cell::Default);
}

TEST(ExcelXlsxReader, DatesOfThe1904System)
{
  Workbook book(fixture("excel_1904.xlsx"), false);
  const Cell& date = book.sheet(0).cell(Coord(L"A1"));
  EXPECT_EQ(date.number, 45000 - 1462);
  EXPECT_EQ(date.text, L"15.03.2023");
  EXPECT_EQ(book.sheet(0).cell(Coord(L"A2")).text, L"7");
}

// Workbooks written by Python (openpyxl, pandas) give dates codes of their own, such as
// "yyyy-mm-dd" (numFmtId 164 and on), or built-in ids without a code ("d-mmm-yy" is 15): every
// date or time code shows its date as Excel does, in the code's order and separators. Each row
// of the fixture holds a code, a value in it, and the text Excel shows (made by
// fixtures/make_excel_fixtures.py). Such dates used to show as serial numbers.
TEST(ExcelXlsxReader, DatesShowAsTheirCodeLaysThemOut)
{
  // Number codes are outside the display table: the general form (Excel groups digits and
  // shows the quoted text).
  const std::map<std::wstring, std::wstring> general = {{L"#,##0", L"45155"},
                                                        {L"0.0 \"d\"", L"45155.5"}};
  Workbook book(fixture("excel_date_codes.xlsx"), false);
  const Sheet& sheet = book.sheet(0);
  int rows = 0;
  for (int row = 1; sheet.cell(Coord(0, row - 1)).kind == Cell::Text; ++row, ++rows) {
    const std::wstring code = sheet.cell(Coord(0, row - 1)).text;
    const Cell& value = sheet.cell(Coord(1, row - 1));
    const auto number_code = general.find(code);
    SCOPED_TRACE(io::Encoding::wide_to_utf8(code));
    EXPECT_EQ(value.kind, Cell::Number);
    EXPECT_EQ(value.text, number_code != general.end() ? number_code->second
                                                       : sheet.cell(Coord(2, row - 1)).text.str());
    const bool date = code.find_first_of(L"dmyhs") != std::wstring::npos && code != L"General" &&
                      number_code == general.end();
    EXPECT_EQ(value.format.is_date(), date);
  }
  EXPECT_EQ(rows, 15);
}

// The xls path keeps the general form for codes outside the display table.
TEST(ExcelXlsxReader, OnlyXlsxFormatsShowAnyDateCode)
{
  EXPECT_EQ(Format(L"yyyy-mm-dd").apply(45155), L"45155");
  EXPECT_EQ(Format(L"yyyy-mm-dd", true).apply(45155), L"2023-08-17");
  // Codes of the display table keep their own patterns.
  EXPECT_EQ(Format(LR"(d/m/yyyy;@)", true).apply(45155), L"17.08.2023");
  // A date code on a number that is no date gives the general form.
  EXPECT_EQ(Format(L"yyyy-mm-dd", true).apply(-1), L"-1");
  EXPECT_EQ(Format(L"yyyy-mm-dd", true).apply(3e6), L"3000000");
}

TEST(ExcelXlsxReader, SheetsFoundThroughRelationships)
{
  auto first_cells = [](const std::wstring& path) {
    Workbook book(path, true);
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < book.names().size(); ++i)
      texts.push_back(book.names()[i] + L"=" + book.sheet(i).cell(Coord(0, 0)).text.str());
    return texts;
  };
  using Texts = std::vector<std::wstring>;
  EXPECT_EQ(first_cells(fixture("excel_reordered.xlsx")),
            (Texts{L"Gamma=Gamma", L"Alpha=Alpha", L"Beta=Beta"}));
  EXPECT_EQ(first_cells(fixture("excel_deleted.xlsx")), (Texts{L"Gamma=Gamma", L"Beta=Beta"}));
  // Without relationships each sheet is found by its position.
  EXPECT_EQ(first_cells(fixture("excel_reordered_norels.xlsx")),
            (Texts{L"Gamma=Alpha", L"Alpha=Beta", L"Beta=Gamma"}));
  Workbook gap(fixture("excel_deleted_norels.xlsx"), false);
  EXPECT_EQ(gap.sheet(0).cell(Coord(0, 0)).text, L"Gamma");
  EXPECT_EQ(error_of([&] { gap.sheet(1); }), L"Cannot find sheet 2 in XLSX");
}

TEST(ExcelXlsxReader, SharedStrings)
{
  auto parts = minimal_parts();
  parts[L"xl/sharedStrings.xml"] =
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="999999999">)"
      R"(<si><t>zero</t></si><si><r><t>ri</t></r><r><rPr/><t>ch</t></r><rPh><t>x</t></rPh></si>)"
      R"(<other/><si><t xml:space="preserve"> </t></si><si><t>three</t></si></sst>)";
  parts[L"xl/worksheets/sheet1.xml"] = worksheet(
      R"(<row r="1"><c r="A1" t="s"><v>3</v></c><c r="B1" t="s"><v>1</v></c>)"
      R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>4</v></c><c r="E1" t="s"><v>-1</v></c>)"
      R"(<c r="F1" t="s"><v>99999999999</v></c><c r="G1" t="str"><v>plain</v></c>)"
      R"(<c r="H1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c></row>)");
  Workbook book(write_xlsx("xlsx_sst", parts), false);
  const Sheet& sheet = book.sheet(0);
  struct Case {
    const wchar_t* at;
    const wchar_t* text;
  };
  const Case cases[] = {{L"A1", L"three"}, {L"B1", L"rich"}, {L"C1", L" "},     {L"D1", L""},
                        {L"E1", L""},      {L"F1", L""},     {L"G1", L"plain"}, {L"H1", L"inline"}};
  for (auto& c : cases) {
    EXPECT_EQ(sheet.cell(Coord(c.at)).kind, Cell::Text) << c.at;
    EXPECT_EQ(sheet.cell(Coord(c.at)).text, c.text) << c.at;
  }
}

TEST(ExcelXlsxReader, StylesFormatsAndBadIndexes)
{
  auto parts = minimal_parts();
  parts[L"xl/theme/theme1.xml"] = theme;
  parts[L"xl/styles.xml"] =
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<numFmts><numFmt numFmtId="2" formatCode="0.0"/><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
      R"(<fonts><font/><font><color rgb="FF00FF00"/></font><font><color rgb="0000FF"/></font>)"
      R"(<font><color rgb="12345"/></font><font><color theme="99"/></font>)"
      R"(<font><color theme="-3"/></font><font><color theme="4" tint="7"/></font>)"
      R"(<font><color theme="2" tint="x"/></font></fonts>)"
      R"(<cellXfs><xf/><xf numFmtId="2" applyNumberFormat="1" fontId="1" applyFont="1"/>)"
      R"(<xf numFmtId="164" applyNumberFormat="true" fontId="2" applyFont="true"/>)"
      R"(<xf numFmtId="14"/><xf numFmtId="14" applyNumberFormat="1" fontId="3" applyFont="1"/>)"
      R"(<xf fontId="4" applyFont="1"/><xf fontId="5" applyFont="1"/><xf fontId="6" applyFont="1"/>)"
      R"(<xf fontId="7" applyFont="1"/><xf fontId="-1" applyFont="1" numFmtId="-7" applyNumberFormat="1"/>)"
      R"(<xf fontId="4000000000" applyFont="1"/><xf numFmtId="77" applyNumberFormat="1"/></cellXfs></styleSheet>)";
  std::string rows = "<row>";
  for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, 2147483647})
    rows += "<c r=\"" + std::string(1, char('A' + (s & 15))) + std::to_string(1 + (s < 0)) +
            "\" s=\"" + std::to_string(s) + "\"><v>45000.75</v></c>";
  rows += R"(<c r="A3" s="99999999999999999999"><v>1</v></c></row>)";
  parts[L"xl/worksheets/sheet1.xml"] = worksheet(rows);
  Workbook book(write_xlsx("xlsx_styles", parts), false);
  const Sheet& sheet = book.sheet(0);
  struct Case {
    const wchar_t* at;
    const wchar_t* text;
    Color colour;
  };
  const Case cases[] = {
      {L"B1", L"45000.8", Color(0, 255, 0)},          // id 2 redefined as 0.0
      {L"C1", L"45000.750", Color(0, 0, 255)},        // id 164, xsd:boolean "true"
      {L"D1", L"15.03.2023", Color()},                // applyNumberFormat absent: applied
      {L"E1", L"15.03.2023", Color()},                // id 14; a colour of five digits
      {L"F1", L"45000.75", Color()},                  // theme index beyond the scheme
      {L"G1", L"45000.75", Color()},                  // negative theme index
      {L"H1", L"45000.75", Color(255, 255, 255)},     // tint beyond 1 kept at 1
      {L"I1", L"45000.75", Color(0x1F, 0x49, 0x7D)},  // tint no number: none
      {L"J1", L"45000.75", Color()},                  // negative font and format ids
      {L"K1", L"45000.75", Color()},                  // font id beyond the fonts
      {L"L1", L"45000.75", Color()},                  // format id without an entry
      {L"M1", L"45000.75", Color()},                  // style past the end
      {L"P2", L"45000.75", Color()},                  // negative style: none applied
      {L"P1", L"45000.75", Color()},                  // huge style
      {L"A3", L"1", Color()},                         // style beyond any integer
  };
  for (auto& c : cases) {
    const Cell& cell = sheet.cell(Coord(c.at));
    EXPECT_EQ(cell.kind, Cell::Number) << c.at;
    EXPECT_EQ(cell.text, c.text) << c.at;
    EXPECT_EQ(cell.colour.value, c.colour.value) << c.at;
  }
}

// A number cell whose value is no number (a byte of it damaged into a control character,
// "inf" or "nan" in any spelling, say) is an error naming the cell, in both ways of reading a
// sheet; it used to become a number cell without a number, or an infinite one. So is a cell
// of a type the format does not define, which used to read a shared string's index as a number
// or to drop an inline string. The cells before it stay.
TEST(ExcelXlsxReader, NumberCellsWithoutANumberAndUnknownTypesAreNamed)
{
  struct Case {
    const char* cell;  // attributes and value of B2
    const wchar_t* error;
  };
  const Case cases[] = {
      {"><v>\x02</v>", L"Wrong number in cell B2"},
      {"><v>4\x02</v>", L"Wrong number in cell B2"},
      {"><v>x</v>", L"Wrong number in cell B2"},
      {" t=\"n\"><v>1,5</v>", L"Wrong number in cell B2"},
      {" t=\"n\"><v>nan</v>", L"Wrong number in cell B2"},
      {" t=\"n\"><v>1e999</v>", L"Wrong number in cell B2"},
      {" t=\"b\"><v>yes</v>", L"Wrong number in cell B2"},
      {"><v> </v>", L"Wrong number in cell B2"},
      {"><v>inf</v>", L"Wrong number in cell B2"},
      {" t=\"n\"><v>-Infinity</v>", L"Wrong number in cell B2"},
      {"><v>INF</v>", L"Wrong number in cell B2"},
      {"><v>NaN</v>", L"Wrong number in cell B2"},
      {" t=\"b\"><v>nan</v>", L"Wrong number in cell B2"},
      // types the format does not define
      {" t=\"z\"><v>0</v>", L"Wrong type 'z' of cell B2"},
      {" t=\"inlineSzr\"><is><t>Name</t></is>", L"Wrong type 'inlineSzr' of cell B2"},
      {" t=\"S\"><v>0</v>", L"Wrong type 'S' of cell B2"},
      {" t=\"str \"><v>a</v>", L"Wrong type 'str ' of cell B2"},
      {" t=\"z\">", L"Wrong type 'z' of cell B2"},
      // numbers as writers spell them
      {"><v>-1.5E-3</v>", nullptr},
      {" t=\"n\"><v> 42 </v>", nullptr},
      {" t=\"b\"><v>true</v>", nullptr},
      {" t=\"b\"><v>0</v>", nullptr},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    auto parts = minimal_parts();
    parts[L"xl/worksheets/sheet1.xml"] =
        worksheet(std::string(R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="B2")") +
                  c.cell + R"(</c><c r="C2"><v>3</v></c></row>)");
    const std::string test = "xlsx_no_number_" + std::to_string(index++);
    const std::wstring path = write_xlsx(test, parts);
    excel_test::keep_as_seed(path, test);
    Workbook book(path, false);
    std::vector<std::wstring> given;
    const std::wstring streamed = error_of([&] {
      book.read_cells(0, [&](const Coord& at, Cell&) { given.push_back(at.as_string()); });
    });
    const std::wstring read = error_of([&] { book.sheet(0); });
    if (!c.error) {
      EXPECT_EQ(read, L"(no error)");
      EXPECT_EQ(streamed, L"(no error)");
      EXPECT_EQ(book.sheet(0).cell(Coord(L"B2")).kind, Cell::Number);
      EXPECT_FALSE(std::isnan(book.sheet(0).cell(Coord(L"B2")).number));
      continue;
    }
    EXPECT_EQ(read, c.error);
    EXPECT_EQ(streamed, c.error);
    const Workbook& view = book;
    EXPECT_EQ(view.sheet(0).cell(Coord(L"A1")).number, 1);
    EXPECT_EQ(&view.sheet(0).cell(Coord(L"B2")), &Cell::Default);
    EXPECT_EQ(view.sheet(0).row_count, 1u);
  }
}

TEST(ExcelXlsxReader, CellAddressesAndCounts)
{
  auto read = [](const std::string& test, const std::string& rows) {
    auto parts = minimal_parts();
    parts[L"xl/worksheets/sheet1.xml"] = worksheet(rows);
    return Workbook(write_xlsx(test, parts), false);
  };
  {
    Workbook book =
        read("xlsx_counts", R"(<row r="1"><c r="A1"><v>1</v></c> <c r="C1" t="e"><v>#N/A</v></c>)"
                            R"(<c r="D1"><f>A1</f><v>2</v></c><c r="E1"/></row>)");
    const Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.column_count, 4u);
    EXPECT_EQ(sheet.row_count, 1u);
    EXPECT_EQ(&sheet.cell(Coord(L"B1")), &Cell::Default);
    EXPECT_EQ(sheet.cell(Coord(L"D1")).formula, L"A1");
    EXPECT_EQ(sheet.cell(Coord(L"C1")).kind, Cell::Error);
  }
  for (const char* bad :
       {"", "AB", "A0", "1A", "a1", "XFE1", "A1048577", "A99999999999", "A1x", "AAAAA1"}) {
    const std::string rows =
        std::string(R"(<row><c r="B2"><v>5</v></c><c r=")") + bad + R"("><v>1</v></c></row>)";
    Workbook book = read("xlsx_bad_address", rows);
    const std::wstring refused = L"Wrong cell address '" + io::Encoding::utf8_to_wide(bad) + L"'";
    EXPECT_EQ(error_of([&] { book.sheet(0); }), refused) << bad;
    // The import's way of reading refuses the same cell alike.
    Workbook streamed = read("xlsx_bad_address_streamed", rows);
    EXPECT_EQ(error_of([&] {
                if (streamed.has_cells(0)) streamed.read_cells(0, [](const Coord&, Cell&) {});
              }),
              refused)
        << bad;
    // The cells read before stay.
    const Workbook& view = book;
    EXPECT_EQ(view.sheet(0).cell(Coord(L"B2")).number, 5) << bad;
  }
  Workbook corner = read("xlsx_corner", R"(<row><c r="XFD1048576"><v>1</v></c></row>)");
  EXPECT_EQ(corner.sheet(0).column_count, 16384u);
  EXPECT_EQ(corner.sheet(0).row_count, 1048576u);
}

namespace {

// One workbook in the namespace spellings that writers use. In the part texts below "~" is
// the SpreadsheetML prefix, "@" the DrawingML one, "^" the one of relationship ids and "%"
// the one of the relationship part; {main}, {drawing}, {ids} and {package} declare them.
struct Spelling {
  const char* name;
  const char* main;  // prefix with its colon, or empty
  const char* main_uri;
  const char* drawing;
  const char* drawing_uri;
  const char* ids;
  const char* ids_uri;
  const char* package;
};

const char* const Transitional = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const TransitionalDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* const TransitionalIds =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

const Spelling Spellings[] = {
    {"plain", "", Transitional, "a:", TransitionalDrawing, "r:", TransitionalIds, ""},
    // as some .NET writers do: every element prefixed, prefixes of their own
    {"prefixed", "x:", Transitional, "dm:", TransitionalDrawing, "rel:", TransitionalIds, "pr:"},
    // the Strict schema's namespaces, prefixed as its writers do
    {"strict", "x:", "http://purl.oclc.org/ooxml/spreadsheetml/main",
     "a:", "http://purl.oclc.org/ooxml/drawingml/main",
     "r:", "http://purl.oclc.org/ooxml/officeDocument/relationships", ""},
};

std::string declaration(const std::string& prefix, const std::string& uri)
{
  return "xmlns" + (prefix.empty() ? "" : ":" + prefix.substr(0, prefix.size() - 1)) + "=\"" + uri +
         "\"";
}

std::string spell(const std::string& text, const Spelling& s)
{
  const std::pair<std::string, std::string> marks[] = {
      {"{main}", declaration(s.main, s.main_uri)},
      {"{drawing}", declaration(s.drawing, s.drawing_uri)},
      {"{ids}", declaration(s.ids, s.ids_uri)},
      {"{package}",
       declaration(s.package, "http://schemas.openxmlformats.org/package/2006/relationships")},
      {"~", s.main},
      {"@", s.drawing},
      {"^", s.ids},
      {"%", s.package},
  };
  std::string out = text;
  for (const auto& [mark, value] : marks)
    for (std::size_t at = out.find(mark); at != std::string::npos;
         at = out.find(mark, at + value.size()))
      out.replace(at, mark.size(), value);
  return out;
}

std::map<std::wstring, std::string> spelled_parts(const Spelling& s)
{
  std::map<std::wstring, std::string> parts = {
      {L"xl/workbook.xml",
       R"(<~workbook {main} {ids}><~workbookPr date1904="1"/><~sheets>)"
       R"(<~sheet name="Data" sheetId="1" ^id="rId7"/><~sheet name="Notes" sheetId="2" ^id="rId8"/>)"
       R"(</~sheets></~workbook>)"},
      {L"xl/_rels/workbook.xml.rels",
       R"(<%Relationships {package}>)"
       R"(<%Relationship Id="rId7" Type="worksheet" Target="worksheets/data.xml"/>)"
       R"(<%Relationship Id="rId8" Type="worksheet" Target="/xl/worksheets/notes.xml"/>)"
       R"(</%Relationships>)"},
      {L"xl/sharedStrings.xml",
       R"(<~sst {main} count="2"><~si><~t>plain</~t></~si>)"
       R"(<~si><~r><~t>ri</~t></~r><~r><~rPr/><~t>ch</~t></~r></~si></~sst>)"},
      {L"xl/styles.xml",
       R"(<~styleSheet {main}><~numFmts count="1"><~numFmt numFmtId="164" formatCode="0.000"/>)"
       R"(</~numFmts><~fonts><~font/><~font><~color theme="4" tint="0.4"/></~font>)"
       R"(<~font><~color rgb="FFFF0000"/></~font></~fonts><~cellXfs><~xf/>)"
       R"(<~xf numFmtId="164" applyNumberFormat="1" fontId="1" applyFont="1"/>)"
       R"(<~xf numFmtId="14" applyNumberFormat="1" fontId="2" applyFont="1"/></~cellXfs>)"
       R"(</~styleSheet>)"},
      {L"xl/theme/theme1.xml",
       R"(<@theme {drawing}><@themeElements><@clrScheme name="t">)"
       R"(<@dk1><@sysClr val="windowText"/></@dk1><@lt1><@sysClr val="window"/></@lt1>)"
       R"(<@dk2><@srgbClr val="1F497D"/></@dk2><@lt2><@srgbClr val="EEECE1"/></@lt2>)"
       R"(<@accent1><@srgbClr val="4F81BD"/></@accent1></@clrScheme></@themeElements></@theme>)"},
      {L"xl/worksheets/data.xml",
       R"(<~worksheet {main}><~sheetData><~row r="1"><~c r="A1" t="s"><~v>0</~v></~c>)"
       R"(<~c r="B1" t="s"><~v>1</~v></~c><~c r="C1" s="1"><~v>2.5</~v></~c>)"
       R"(<~c r="D1" s="2"><~v>45000</~v></~c></~row><~row r="2">)"
       R"(<~c r="A2" t="inlineStr"><~is><~t>inline</~t></~is></~c>)"
       R"(<~c r="B2"><~f>C1*2</~f><~v>5</~v></~c><~c r="C2" t="e"><~v>#N/A</~v></~c>)"
       R"(<~c r="D2" t="str"><~v>text</~v></~c></~row></~sheetData></~worksheet>)"},
      {L"xl/worksheets/notes.xml",
       R"(<~worksheet {main}><~sheetData><~row r="3"><~c r="B3" t="str"><~v>note</~v></~c>)"
       R"(</~row></~sheetData></~worksheet>)"},
  };
  for (auto& part : parts) part.second = spell(part.second, s);
  return parts;
}

// Every sheet's name and cells: address, kind, text, formula, colour.
std::string dump(Workbook& book)
{
  std::string out;
  for (std::size_t i = 0; i < book.names().size(); ++i) {
    const Sheet& sheet = book.sheet(i);
    out += io::Encoding::wide_to_utf8(sheet.name) + ":";
    for (const auto& [coord, cell] : sheet.cells)
      out += " " + io::Encoding::wide_to_utf8(coord.as_string()) + "=" + std::to_string(cell.kind) +
             "/" + io::Encoding::wide_to_utf8(cell.text.str()) + "/" +
             io::Encoding::wide_to_utf8(cell.formula.str()) + "/" +
             std::to_string(cell.colour.value);
    out += "\n";
  }
  return out;
}

}  // namespace

// Elements are matched by namespace and local name: a workbook whose every element carries
// a prefix, or that uses the Strict namespaces, reads like the plain one. Both used to
// give no sheets and no error.
TEST(ExcelXlsxReader, ReadsEveryNamespaceSpelling)
{
  std::string plain;
  for (const Spelling& s : Spellings) {
    SCOPED_TRACE(s.name);
    Workbook book(write_xlsx(std::string("xlsx_spelling_") + s.name, spelled_parts(s)), true);
    std::string cells = dump(book);
    if (plain.empty()) plain = cells;
    EXPECT_EQ(cells, plain);
  }
  // accent1 4F81BD 40 % toward white is 149, 179, 215; 45000 counts from 1904.
  const std::string expected =
      "Data: A1=1/plain//0 B1=1/rich//0 C1=2/2.500//" + std::to_string(Color(149, 179, 215).value) +
      " D1=2/16.03.2027//" + std::to_string(Color(255, 0, 0).value) +
      " A2=1/inline//0 B2=2/5/C1*2/0 C2=3/#N/A//0" + " D2=1/text//0\nNotes: B3=1/note//0\n";
  EXPECT_EQ(plain, expected);
}

// Rows and cells may leave out their addresses: a cell then takes the column after the
// previous cell of its row, a row the row after the previous row. Every sheet of such a
// file used to fail with "Wrong cell address ''".
TEST(ExcelXlsxReader, CellsAndRowsWithoutAddresses)
{
  struct Case {
    const char* rows;
    const char* cells;  // address=text of each cell in order, or the error
  };
  const Case cases[] = {
      {"<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>", "A1=1 B1=2 A2=3"},
      {R"(<row r="3"><c><v>1</v></c></row><row><c r="C4"><v>2</v></c><c><v>3</v></c></row>)",
       "A3=1 C4=2 D4=3"},
      // cells and rows without values still take their places
      {R"(<row><c/><c><v>1</v></c><c s="0"/><c><v>2</v></c></row>)", "B1=1 D1=2"},
      {R"(<row/><row r="5"/><row><c><v>1</v></c></row>)", "A6=1"},
      // going backwards or repeating an address: the later cell wins, as with addresses
      {R"(<row r="2"><c r="B2"><v>1</v></c><c r="A2"><v>2</v></c><c><v>3</v></c></row>)"
       R"(<row r="1"><c><v>4</v></c></row><row r="1"><c r="A1"><v>5</v></c></row>)",
       "A1=5 A2=2 B2=3"},
      {R"(<row><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)", "Wrong cell address 'XFE1'"},
      {R"(<row r="1048576"/><row><c><v>1</v></c></row>)", "Wrong cell address 'A1048577'"},
      // a row whose number cannot be read places only cells with addresses
      {R"(<row r="x"><c r="B2"><v>1</v></c></row>)", "B2=1"},
      {R"(<row r="0"><c><v>1</v></c></row>)", "Wrong cell address '0'"},
      {R"(<row r="x"/><row><c><v>1</v></c></row>)", "Wrong cell address 'x'"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    auto parts = minimal_parts();
    parts[L"xl/worksheets/sheet1.xml"] = worksheet(c.rows);
    Workbook book(write_xlsx("xlsx_no_address_" + std::to_string(index++), parts), false);
    std::wstring cells = error_of([&] {
      std::wstring placed;
      for (const auto& [coord, cell] : book.sheet(0).cells)
        placed += (placed.empty() ? L"" : L" ") + coord.as_string() + L"=" + cell.text.str();
      throw io::Error(placed);
    });
    EXPECT_EQ(io::Encoding::wide_to_utf8(cells), c.cells);
  }
}

TEST(ExcelXlsxReader, MissingParts)
{
  EXPECT_EQ(error_of([] {
              Workbook(write_xlsx("xlsx_no_workbook", {{L"a.xml", "<a/>"}}), false);
            }),
            L"Can't find stream xl/workbook.xml");
  // Without shared strings, theme and styles: empty texts, black, general format.
  auto parts = minimal_parts();
  parts[L"xl/worksheets/sheet1.xml"] =
      worksheet(R"(<row><c r="A1" t="s" s="3"><v>0</v></c><c r="B1" s="1"><v>2.5</v></c></row>)");
  Workbook book(write_xlsx("xlsx_bare", parts), false);
  EXPECT_EQ(book.sheet(0).cell(Coord(L"A1")).text, L"");
  EXPECT_EQ(book.sheet(0).cell(Coord(L"B1")).text, L"2.5");
  // A second sheet whose part is missing.
  parts[L"xl/workbook.xml"] =
      R"(<workbook><sheets><sheet name="S"/><sheet name="T"/></sheets></workbook>)";
  Workbook two(write_xlsx("xlsx_two", parts), false);
  EXPECT_EQ(two.sheet(0).cell(Coord(L"B1")).number, 2.5);
  EXPECT_EQ(error_of([&] { two.sheet(1); }), L"Cannot find sheet 2 in XLSX");
  // Two sheets of one name (ignoring case).
  parts[L"xl/workbook.xml"] =
      R"(<workbook><sheets><sheet name="Data"/><sheet name="DATA"/></sheets></workbook>)";
  EXPECT_EQ(error_of([&] { Workbook(write_xlsx("xlsx_same_names", parts), false); }),
            L"Sheet 'DATA' already exists");
}

TEST(ExcelXlsxReader, DamagedCopies)
{
  excel_test::open_damaged_copies(std::filesystem::path(fixture("excel_styles.xlsx")),
                                  "xlsx_damaged", 80,
                                  [](const std::wstring& path) { Workbook(path, true); });
}

// A sheet's part is inflated only as the sheet is read, so damage inside it shows then;
// damage in any other part still fails the opening.
TEST(ExcelXlsxReader, DamagedPartsFailWhenRead)
{
  std::string rows;
  std::mt19937 random(39);
  for (int r = 1; r <= 2000; ++r)
    rows += "<row><c><v>" + std::to_string(random()) + "</v></c></row>";
  auto parts = minimal_parts();
  parts[L"xl/worksheets/sheet1.xml"] = worksheet(rows);
  parts[L"xl/theme/theme1.xml"] = theme + std::string(5000, ' ');
  // Flips bytes in the middle of the compressed data of the part named.
  auto damaged = [&](const std::string& test, const std::string& part) {
    std::wstring path = write_xlsx(test, parts);
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::size_t header = 0;
    for (; (header = bytes.find("PK\x03\x04", header)) != std::string::npos; ++header)
      if (bytes.compare(header + 30, part.size(), part) == 0) break;
    if (header == std::string::npos) {
      ADD_FAILURE() << part;
      return path;
    }
    auto u16 = [&](std::size_t at) {
      return std::size_t(static_cast<unsigned char>(bytes[at])) |
             std::size_t(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    std::size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    std::size_t compressed = u16(header + 18) | u16(header + 20) << 16;
    for (std::size_t i = data + compressed / 2; i < data + compressed / 2 + 8; ++i)
      bytes[i] = char(bytes[i] ^ 0x5A);
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    return path;
  };

  std::wstring sheet = damaged("xlsx_damaged_sheet", "xl/worksheets/sheet1.xml");
  std::wstring message = L"Damaged zip package '" + sheet + L"'";
  EXPECT_EQ(error_of([&] { Workbook(sheet, true); }), message);
  Workbook book(sheet, false);
  EXPECT_EQ(book.names(), std::vector<std::wstring>{L"S"});
  EXPECT_EQ(error_of([&] { book.sheet(0); }), message);

  std::wstring theme_part = damaged("xlsx_damaged_theme", "xl/theme/theme1.xml");
  EXPECT_EQ(error_of([&] { Workbook(theme_part, false); }),
            L"Damaged zip package '" + theme_part + L"'");

  // A part read whole that is no XML is named by its last step.
  parts[L"xl/styles.xml"] = "<styleSheet>";
  EXPECT_EQ(error_of([&] { Workbook(write_xlsx("xlsx_bad_styles", parts), false); }),
            L"XML error in 'styles.xml': Start-end tags mismatch at offset 11");
}

namespace {

const char* const Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string relationships(const std::vector<std::pair<std::string, std::string>>& targets)
{
  std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  int id = 1;
  for (const auto& [type, target] : targets)
    rels += R"(<Relationship Id="rId)" + std::to_string(id++) + R"(" Type=")" + RelationshipTypes +
            type + R"(" Target=")" + target + R"("/>)";
  return rels + "</Relationships>";
}

// A package of one sheet with a text, a date and a number: its parts at the usual names.
std::map<std::wstring, std::string> text_and_date_parts()
{
  auto parts = minimal_parts();
  parts[L"xl/sharedStrings.xml"] =
      std::string(R"(<sst xmlns=")") + Main + R"("><si><t>depth</t></si></sst>)";
  parts[L"xl/styles.xml"] = std::string(R"(<styleSheet xmlns=")") + Main +
                            R"("><cellXfs><xf/><xf numFmtId="14" applyNumberFormat="1"/>)"
                            R"(</cellXfs></styleSheet>)";
  parts[L"xl/worksheets/sheet1.xml"] =
      worksheet(R"(<row><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>45000</v></c>)"
                R"(<c r="C1"><v>2.5</v></c></row>)");
  return parts;
}

// The sheets of a workbook, each as its name and its cells' texts, or the error raised.
std::wstring read_all(const std::wstring& path)
{
  return error_of([&] {
    Workbook book(path, false);
    std::wstring out;
    for (std::size_t i = 0; i < book.names().size(); ++i) {
      out += (i ? L"; " : L"") + book.names()[i] + L":";
      if (!book.has_cells(i)) continue;
      for (const auto& [coord, cell] : book.sheet(i).cells)
        out += L" " + coord.as_string() + L"=" + cell.text.str();
    }
    throw io::Error(out);
  });
}

}  // namespace

// A part whose root element is in a namespace the reader does not know (one byte of it
// damaged) read as empty: no sheets, no cells, every shared text "". It is refused now,
// naming the part and the package. So is a relationships part that is none.
TEST(ExcelXlsxReader, RefusesPartsOfUnknownRoots)
{
  const std::string damaged_main = "http://schemas.openxmlformats.org/spreadsheetmk/2006/main";
  struct Case {
    const wchar_t* part;
    const char* test;
  };
  const Case cases[] = {
      {L"xl/workbook.xml", "xlsx_root_workbook"},
      {L"xl/worksheets/sheet1.xml", "xlsx_root_sheet"},
      {L"xl/sharedStrings.xml", "xlsx_root_strings"},
      {L"xl/styles.xml", "xlsx_root_styles"},
  };
  auto plain = text_and_date_parts();
  const std::wstring plain_path = write_xlsx("xlsx_root_plain", plain);
  excel_test::keep_as_seed(plain_path, "xlsx_root_plain");
  EXPECT_EQ(read_all(plain_path), L"S: A1=depth B1=15.03.2023 C1=2.5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    auto parts = plain;
    std::string& text = parts[c.part];
    text.replace(text.find(Main), std::strlen(Main), damaged_main);
    const std::wstring path = write_xlsx(c.test, parts);
    excel_test::keep_as_seed(path, c.test);
    EXPECT_EQ(read_all(path), L"Damaged part '" + std::wstring(c.part) + L"' in '" + path + L"'");
  }
  // Another part altogether where a sheet belongs.
  auto parts = plain;
  parts[L"xl/worksheets/sheet1.xml"] = parts[L"xl/styles.xml"];
  std::wstring path = write_xlsx("xlsx_root_other", parts);
  EXPECT_EQ(read_all(path), L"Damaged part 'xl/worksheets/sheet1.xml' in '" + path + L"'");
  // Relationships whose namespace is damaged would send each sheet to another's part.
  parts = plain;
  parts[L"xl/_rels/workbook.xml.rels"] = relationships({{"worksheet", "worksheets/sheet1.xml"}});
  parts[L"xl/_rels/workbook.xml.rels"].replace(parts[L"xl/_rels/workbook.xml.rels"].find("package"),
                                               7, "packagf");
  path = write_xlsx("xlsx_root_rels", parts);
  EXPECT_EQ(read_all(path), L"Damaged part 'xl/_rels/workbook.xml.rels' in '" + path + L"'");
  // Sheets of other kinds are sheets: a chart sheet and a macro sheet hold no cells to read.
  parts = plain;
  parts[L"xl/workbook.xml"] =
      std::string(R"(<workbook xmlns=")") + Main +
      R"("><sheets><sheet name="S"/><sheet name="Chart"/><sheet name="Macro"/></sheets></workbook>)";
  parts[L"xl/worksheets/sheet2.xml"] = std::string(R"(<chartsheet xmlns=")") + Main + R"("/>)";
  parts[L"xl/worksheets/sheet3.xml"] =
      R"(<xm:macrosheet xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main" )"
      R"(xmlns=")" +
      std::string(Main) +
      R"("><sheetData><row><c r="A1"><v>7</v></c></row>)"
      R"(</sheetData></xm:macrosheet>)";
  EXPECT_EQ(read_all(write_xlsx("xlsx_root_kinds", parts)),
            L"S: A1=depth B1=15.03.2023 C1=2.5; Chart:; Macro: A1=7");
}

// The parts are found through the relationships, as the packaging rules say, and their names
// compared without regard to case; the usual names stay the fallback. Shared strings and
// styles under other names used to be passed over: every text empty, every date a number.
TEST(ExcelXlsxReader, FindsPartsThroughRelationships)
{
  const std::wstring expected = L"S: A1=depth B1=15.03.2023 C1=2.5";
  struct Case {
    const char* test;
    std::map<std::wstring, std::wstring> renamed;  // usual name to the name in the package
    std::map<std::wstring, std::string> added;
  };
  const Case cases[] = {
      {"xlsx_rel_strings_styles",
       {{L"xl/sharedStrings.xml", L"xl/strings/texts.xml"}, {L"xl/styles.xml", L"xl/look.xml"}},
       {{L"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "worksheets/sheet1.xml"},
                                                       {"sharedStrings", "strings/texts.xml"},
                                                       {"styles", "/xl/look.xml"}})}}},
      {"xlsx_rel_workbook",
       {{L"xl/workbook.xml", L"book/main.xml"}, {L"xl/worksheets/sheet1.xml", L"book/s.xml"}},
       {{L"_rels/.rels", relationships({{"officeDocument", "book/main.xml"}})},
        {L"book/_rels/main.xml.rels", relationships({{"worksheet", "s.xml"},
                                                     {"sharedStrings", "../xl/sharedStrings.xml"},
                                                     {"styles", "../xl/styles.xml"}})}}},
      // targets and entries that differ in case
      {"xlsx_rel_case",
       {{L"xl/worksheets/sheet1.xml", L"xl/worksheets/sheet1.xml"}},
       {{L"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "Worksheets/Sheet1.xml"},
                                                       {"sharedStrings", "SHAREDSTRINGS.XML"},
                                                       {"styles", "Styles.xml"}})}}},
      {"xlsx_rel_case_entries",
       {{L"xl/workbook.xml", L"XL/Workbook.xml"}, {L"xl/worksheets/sheet1.xml", L"XL/Data.XML"}},
       {{L"_RELS/.rels", relationships({{"officeDocument", "xl/workbook.xml"}})},
        {L"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "data.xml"}})}}},
      // relationships that name parts the package lacks fall back on the usual names
      {"xlsx_rel_missing",
       {},
       {{L"_rels/.rels", relationships({{"officeDocument", "nothing.xml"}})},
        {L"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "worksheets/sheet1.xml"},
                                                       {"sharedStrings", "none.xml"},
                                                       {"styles", "none.xml"}})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    auto parts = text_and_date_parts();
    for (const auto& [usual, name] : c.renamed) {
      std::string text = parts[usual];
      parts.erase(usual);
      parts[name] = text;
    }
    for (const auto& [name, text] : c.added) parts[name] = text;
    const std::wstring path = write_xlsx(c.test, parts);
    excel_test::keep_as_seed(path, c.test);
    EXPECT_EQ(read_all(path), expected);
  }
}

// Cells of type "d" hold an ISO 8601 date-time; they read as the serial date of that moment,
// shown as dates are. They used to be NaN numbers without a text.
TEST(ExcelXlsxReader, IsoDateCells)
{
  struct Case {
    const char* cell;  // attributes and value
    bool date1904;
    Cell::Kind kind;
    double number;  // NaN: no number
    const wchar_t* text;
  };
  const double none = std::nan("");
  const Case cases[] = {
      {R"(t="d"><v>2023-03-15</v>)", false, Cell::Number, 45000, L"15.03.2023"},
      {R"(t="d"><v>2023-03-15T18:00:00</v>)", false, Cell::Number, 45000.75, L"15.03.23 18:00"},
      {R"(t="d"><v>2023-03-15T18:00:00.000Z</v>)", false, Cell::Number, 45000.75,
       L"15.03.23 18:00"},
      {R"(t="d"><v>2023-03-15T11:30</v>)", false, Cell::Number, 45000 + 11.5 / 24,
       L"15.03.23 11:30"},
      // the style's date format holds
      {R"(t="d" s="1"><v>2023-03-15T18:00:00</v>)", false, Cell::Number, 45000.75, L"15.03.2023"},
      {R"(t="d"><v>2023-03-15</v>)", true, Cell::Number, 45000 - 1462, L"15.03.2023"},
      {R"(t="d"><v>1900-03-01</v>)", false, Cell::Number, 61, L"01.03.1900"},
      // before it the 1900 count has its 29 February 1900, as spreadsheets count it
      {R"(t="d"><v>1900-02-28</v>)", false, Cell::Number, 59, L"28.02.1900"},
      {R"(t="d"><v>1900-01-01T12:00</v>)", false, Cell::Number, 1.5, L"01.01.00 12:00"},
      // a day before 1900-03-01 shows as itself, though no serial shows 1899-12-31 or before
      {R"(t="d"><v>1900-01-01</v>)", true, Cell::Number, 2 - 1462, L"01.01.1900"},
      {R"(t="d" s="2"><v>1903-12-31</v>)", true, Cell::Number, -1, L"1903-12-31"},
      {R"(t="d"><v>1899-12-31</v>)", false, Cell::Number, 0, L"31.12.1899"},
      {R"(t="d" s="2"><v>1899-12-31</v>)", false, Cell::Number, 0, L"1899-12-31"},
      {R"(t="d" s="2"><v>1900-02-28</v>)", false, Cell::Number, 59, L"1900-02-28"},
      {R"(t="d"><v>1899-12-30T06:00</v>)", false, Cell::Number, -0.75, L"30.12.99 06:00"},
      {R"(t="d" s="2"><v>1850-05-01</v>)", false, Cell::Number, -18141, L"1850-05-01"},
      // the serial chooses the section of a conditional code
      {R"(t="d" s="3"><v>2024-03-05T14:07</v>)", false, Cell::Number, 45356 + 847 / 1440.0,
       L"2024-03-05"},
      {R"(t="d" s="3"><v>14:07</v>)", false, Cell::Number, 847 / 1440.0, L"14:07"},
      {R"(t="d" s="3"><v>1899-12-31</v>)", false, Cell::Number, 0, L"0:00"},
      // texts that are no date-time stay as they are
      {R"(t="d"><v>2023-02-29</v>)", false, Cell::Text, none, L"2023-02-29"},
      {R"(t="d"><v>15.03.2023</v>)", false, Cell::Text, none, L"15.03.2023"},
      {R"(t="d"><v>2023-03-15T25:00</v>)", false, Cell::Text, none, L"2023-03-15T25:00"},
      {R"(t="d"><v>2023-03-15T18:00:00+03:00</v>)", false, Cell::Text, none,
       L"2023-03-15T18:00:00+03:00"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    auto parts = text_and_date_parts();
    parts[L"xl/styles.xml"] =
        std::string(R"(<styleSheet xmlns=")") + Main +
        R"("><numFmts><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/>)"
        R"(<numFmt numFmtId="165" formatCode="[&lt;1]h:mm;yyyy-mm-dd"/></numFmts>)"
        R"(<cellXfs><xf/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/>)"
        R"(</cellXfs></styleSheet>)";
    parts[L"xl/worksheets/sheet1.xml"] =
        worksheet(std::string(R"(<row><c r="A1" )") + c.cell + "</c></row>");
    if (c.date1904)
      parts[L"xl/workbook.xml"].replace(parts[L"xl/workbook.xml"].find("<sheets>"), 8,
                                        R"(<workbookPr date1904="1"/><sheets>)");
    const std::string test = "xlsx_iso_date_" + std::to_string(index++);
    const std::wstring path = write_xlsx(test, parts);
    excel_test::keep_as_seed(path, test);
    Workbook book(path, false);
    const Cell& cell = book.sheet(0).cell(Coord(L"A1"));
    EXPECT_EQ(cell.kind, c.kind);
    if (std::isnan(c.number))
      EXPECT_TRUE(std::isnan(cell.number));
    else
      EXPECT_NEAR(cell.number, c.number, 1e-9);
    EXPECT_EQ(cell.text, c.text);
  }
}

// Writers such as openpyxl give date styles a date numFmtId without applyNumberFormat="1";
// spreadsheet programs apply the style's format whatever the flag says, and so does the
// reader now. Such dates used to show as serial numbers.
TEST(ExcelXlsxReader, StylesApplyTheirFormatWithoutTheFlag)
{
  auto parts = text_and_date_parts();
  parts[L"xl/styles.xml"] =
      std::string(R"(<styleSheet xmlns=")") + Main +
      R"("><numFmts><numFmt numFmtId="164" formatCode="0.000"/></numFmts><cellXfs><xf/>)"
      R"(<xf numFmtId="14"/><xf numFmtId="164" applyNumberFormat="0"/><xf numFmtId="0"/>)"
      R"(<xf applyNumberFormat="1"/></cellXfs></styleSheet>)";
  parts[L"xl/worksheets/sheet1.xml"] =
      worksheet(R"(<row><c r="A1" s="1"><v>39083</v></c><c r="B1" s="2"><v>2.5</v></c>)"
                R"(<c r="C1" s="3"><v>2.5</v></c><c r="D1" s="4"><v>2.5</v></c></row>)");
  EXPECT_EQ(read_all(write_xlsx("xlsx_no_apply", parts)),
            L"S: A1=01.01.2007 B1=2.500 C1=2.5 D1=2.5");
}

// Two sheet elements run together by damage (their attributes repeated in one element), or
// sheets sharing an id, a relationship or a part, gave one sheet another sheet's cells.
TEST(ExcelXlsxReader, RefusesSheetsThatShareWhatIsTheirsAlone)
{
  const std::string head = std::string(R"(<workbook xmlns=")") + Main +
                           R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/)"
                           R"(2006/relationships"><sheets>)";
  struct Case {
    const char* test;
    const char* sheets;
    std::string rels;
    const wchar_t* damaged;  // the part named, or null when the workbook reads
  };
  const std::string two = relationships(
      {{"worksheet", "worksheets/sheet1.xml"}, {"worksheet", "worksheets/sheet2.xml"}});
  std::string same_id = two;
  same_id.replace(same_id.find("rId2"), 4, "rId1");
  const Case cases[] = {
      {"xlsx_dup_plain",
       R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId2"/>)", two,
       nullptr},
      {"xlsx_dup_merged",
       R"(<sheet name="A" sheetId="1" r:id="rId1" name="B" sheetId="2" r:id="rId2"/>)", two,
       L"xl/workbook.xml"},
      {"xlsx_dup_sheet_id",
       R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="1" r:id="rId2"/>)", two,
       L"xl/workbook.xml"},
      {"xlsx_dup_relationship",
       R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId1"/>)", two,
       L"xl/workbook.xml"},
      {"xlsx_dup_part",
       R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId2"/>)",
       relationships(
           {{"worksheet", "worksheets/sheet1.xml"}, {"worksheet", "Worksheets/Sheet1.xml"}}),
       L"xl/workbook.xml"},
      // a sheet without a relationship found by its position, where another sheet's part is
      {"xlsx_dup_position",
       R"(<sheet name="A" sheetId="1" r:id="rId2"/><sheet name="B" sheetId="2"/>)", two,
       L"xl/workbook.xml"},
      {"xlsx_dup_relationship_ids",
       R"(<sheet name="A" sheetId="1" r:id="rId1"/><sheet name="B" sheetId="2" r:id="rId2"/>)",
       same_id, L"xl/_rels/workbook.xml.rels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.test);
    auto parts = text_and_date_parts();
    parts[L"xl/workbook.xml"] = head + c.sheets + "</sheets></workbook>";
    parts[L"xl/_rels/workbook.xml.rels"] = c.rels;
    parts[L"xl/worksheets/sheet2.xml"] = worksheet(R"(<row><c r="A1"><v>2</v></c></row>)");
    const std::wstring path = write_xlsx(c.test, parts);
    excel_test::keep_as_seed(path, c.test);
    EXPECT_EQ(read_all(path),
              c.damaged ? L"Damaged part '" + std::wstring(c.damaged) + L"' in '" + path + L"'"
                        : L"A: A1=depth B1=15.03.2023 C1=2.5; B: A1=2");
  }
}
