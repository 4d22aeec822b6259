/*
 * Saves small workbooks as .xlsx packages and checks the result from three sides: read back
 * through the Workbook reader, printed by openpyxl in a child python3 process, and opened as a zip
 * whose parts are inspected one by one. The first two checks share the workbook that sample()
 * builds, so a cell changed there also changes the literal output expected from openpyxl. Files go
 * to a scratch folder named for each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <io/encoding.h>
#include <io/error.h>
#include <io/storage.h>
#include <io/xml.h>

#include <testing/command.h>

#include "excel_test_support.h"
#include "tbx/excel/workbook.h"

using namespace tbx::excel;

namespace {

// Sets the kind and text fields directly, so one helper makes both plain texts and error cells;
// numbers go through set_number() instead.
void put_text(Sheet& sheet, const wchar_t* at, const std::wstring& text,
              std::int32_t kind = Cell::Text)
{
  Cell& cell = sheet.cell(Coord(at));
  cell.kind = kind;
  cell.text = text;
}

// B1 holds characters that XML has to escape, B2 and A3 a small and a large number, and the second
// sheet has no cells at all. The reference data is last used before the second append, so nothing
// here relies on it surviving one.
Workbook sample()
{
  Workbook book;
  Sheet& data = book.append(L"Данные");
  put_text(data, L"A1", L"depth");
  put_text(data, L"B1", L"value <&> \"q\"");
  data.cell(Coord(L"A2")).set_number(1250.5);
  data.cell(Coord(L"B2")).set_number(-0.000123);
  data.cell(Coord(L"A3")).set_number(1e20);
  put_text(data, L"B3", L"depth");  // shares its string with A1
  put_text(data, L"C3", L"#DIV/0!", Cell::Error);
  Cell& date = data.cell(Coord(L"A4"));
  date.set_format(Format(LR"(d/m/yyyy;@)"));
  date.set_number(45000);  // shows as a date here, comes back as its serial
  book.append(L"Empty");
  return book;
}

// A part that is not in the package reads as "(none)", so a search for expected text fails with a
// readable message instead of dereferencing null.
std::string part(const io::Storage& storage, const wchar_t* name)
{
  const io::Stream* stream = storage.find_stream(name);
  return stream ? std::string(stream->bytes().begin(), stream->bytes().end())
                : std::string("(none)");
}

}  // namespace

TEST(ExcelXlsxWriter, ReadsBackThroughTheReader)
{
  auto path = (testing_support::scratch_dir("xlsx_write_back") / "out.xlsx").wstring();
  Workbook written = sample();
  written.save(path);
  Workbook book(path, true);
  // The loop below uses one index for both books, so it must not start unless their sheets agree.
  ASSERT_EQ(book.names(), written.names());
  for (std::size_t i = 0; i < book.names().size(); ++i) {
    const Sheet& a = written.sheet(i);
    const Sheet& b = book.sheet(i);
    EXPECT_EQ(b.column_count, a.column_count);
    EXPECT_EQ(b.row_count, a.row_count);
    for (auto& [coord, cell] : a.cells) {
      const Cell& back = b.cell(coord);
      if (cell.kind == Cell::Empty) {
        // An empty cell must come back as not stored. The lookup then yields the shared
        // Cell::Default itself, which is why addresses are compared and not contents.
        EXPECT_EQ(&back, &Cell::Default);
        continue;
      }
      EXPECT_EQ(back.kind, cell.kind);
      if (cell.kind == Cell::Number) {
        // Exact equality is intended: the decimal text in the file has to restore the very same
        // double.
        EXPECT_EQ(back.number, cell.number);
        // A formatted number shows its formatted text in the written book but its plain number
        // after reading, so only unformatted texts can match. A4 is checked on its own after the
        // loop.
        if (cell.format.code.empty()) {
          EXPECT_EQ(back.text, cell.text);
        }
      } else {
        EXPECT_EQ(back.text, cell.text);
      }
    }
  }
  EXPECT_EQ(book.sheet(0).cell(Coord(L"A4")).text, L"45000");
}

TEST(ExcelXlsxWriter, OpensInOpenpyxl)
{
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  auto path = testing_support::scratch_dir("xlsx_openpyxl") / "out.xlsx";
  sample().save(path.wstring());
  // The script stands in double quotes for the shell and therefore uses only single quotes itself;
  // the path follows as sys.argv[1]. The newlines and leading spaces are Python syntax and must
  // stay. Exit code 3 is reserved for a missing openpyxl.
  std::string command =
      "/usr/bin/python3 -c \"import sys\ntry:\n import openpyxl\nexcept ImportError:\n "
      "sys.exit(3)\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\nfor ws in wb:\n print('sheet', ws.title)\n"
      " for row in ws.iter_rows():\n  for c in row:\n   if c.value is not None: "
      "print(c.coordinate, "
      "c.data_type, repr(c.value))\n\" '" +
      path.string() + "'";
  auto [status, output] = testing_support::run(command);
  // This has to come before WEXITSTATUS, since -1 is no wait status. An exit with code 3 arrives
  // as 768 (3 << 8), so the raw status cannot be compared with 3.
  ASSERT_NE(status, -1) << "the command did not start";
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "python3-openpyxl is not installed";
  ASSERT_EQ(status, 0) << output;
  // Cells come row by row, and those without a value are not printed, so the empty sheet leaves
  // only its title. A4 is expected as a plain number: with a date format in the file, openpyxl
  // would report a date.
  EXPECT_EQ(output,
            "sheet Данные\n"
            "A1 s 'depth'\n"
            "B1 s 'value <&> \"q\"'\n"
            "A2 n 1250.5\n"
            "B2 n -0.000123\n"
            "A3 n 1e+20\n"
            "B3 s 'depth'\n"
            "C3 e '#DIV/0!'\n"
            "A4 n 45000\n"
            "sheet Empty\n");
}

TEST(ExcelXlsxWriter, FailuresOfWritingPropagate)
{
  EXPECT_THROW(sample().save(L"/nonexistent-folder/out.xlsx"), io::Error);
}

TEST(ExcelXlsxWriter, PackageParts)
{
  auto dir = testing_support::scratch_dir("xlsx_parts");
  {
    // No sheets: the fixed parts, an empty sheet list, only the styles relationship.
    Workbook().save((dir / "none.xlsx").wstring());
    io::Storage storage;
    storage.load_zip((dir / "none.xlsx").wstring());
    // Both spellings of the empty element are valid XML, so either is accepted.
    EXPECT_EQ(part(storage, L"xl/workbook.xml").find("<sheets />") != std::string::npos ||
                  part(storage, L"xl/workbook.xml").find("<sheets/>") != std::string::npos,
              true)
        << part(storage, L"xl/workbook.xml");
    // Finding an id also proves that the part exists, which gives the absence checked next its
    // meaning.
    EXPECT_NE(part(storage, L"xl/_rels/workbook.xml.rels").find("Id=\"rId1\""), std::string::npos);
    EXPECT_EQ(part(storage, L"xl/_rels/workbook.xml.rels").find("worksheet"), std::string::npos);
    EXPECT_EQ(storage.find_stream(L"xl/sharedStrings.xml"), nullptr);
    for (const wchar_t* fixed : {L"_rels/.rels", L"docProps/app.xml", L"docProps/core.xml",
                                 L"xl/styles.xml", L"[Content_Types].xml"})
      EXPECT_NE(storage.find_stream(fixed), nullptr) << io::Encoding::wide_to_utf8(fixed);
  }
  {
    // Numbers only: no shared strings anywhere.
    Workbook book;
    // The only cell is C5, yet the range is expected to start at A1 and rows 1 to 4 to be written
    // as well, which makes five row elements.
    book.append(L"N").cell(Coord(L"C5")).set_number(1);
    book.append(L"E");
    book.save((dir / "numbers.xlsx").wstring());
    io::Storage storage;
    storage.load_zip((dir / "numbers.xlsx").wstring());
    EXPECT_EQ(storage.find_stream(L"xl/sharedStrings.xml"), nullptr);
    EXPECT_EQ(part(storage, L"xl/_rels/workbook.xml.rels").find("sharedStrings"),
              std::string::npos);
    EXPECT_EQ(part(storage, L"[Content_Types].xml").find("sharedStrings"), std::string::npos);
    pugi::xml_document sheet;
    io::Xml::read(sheet, *storage.find_stream(L"xl/worksheets/sheet1.xml"));
    pugi::xml_node root = sheet.document_element();
    EXPECT_STREQ(root.child("dimension").attribute("ref").value(), "A1:C5");
    EXPECT_EQ(std::distance(root.child("sheetData").children("row").begin(),
                            root.child("sheetData").children("row").end()),
              5);
    // Reading into the same document replaces the first sheet's tree, so root must not be used
    // from here on.
    io::Xml::read(sheet, *storage.find_stream(L"xl/worksheets/sheet2.xml"));
    EXPECT_STREQ(sheet.document_element().child("dimension").attribute("ref").value(), "A1");
    EXPECT_FALSE(sheet.document_element().child("sheetData").first_child());
  }
  {
    // Texts are numbered column by column: A2 before B1.
    Workbook book;
    Sheet& sheet = book.append(L"T");
    // B1 is filled first and also comes first by rows, so the expected order y, x can result from
    // neither insertion order nor row order.
    put_text(sheet, L"B1", L"x");
    put_text(sheet, L"A2", L"y");
    book.save((dir / "order.xlsx").wstring());
    io::Storage storage;
    storage.load_zip((dir / "order.xlsx").wstring());
    pugi::xml_document sst;
    io::Xml::read(sst, *storage.find_stream(L"xl/sharedStrings.xml"));
    auto items = sst.document_element().children("si");
    std::vector<std::string> texts;
    for (pugi::xml_node item : items) texts.push_back(item.child("t").text().get());
    EXPECT_EQ(texts, (std::vector<std::string>{"y", "x"}));
  }
}
