// The one-pass reading of worksheet and shared-string parts: XML forms that writers use,
// and malformed or damaged XML.

#include "excel/part_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <io/encoding.h>
#include <io/error.h>

#include "excel_test_support.h"

using namespace tbx::excel::detail;

namespace {

void no_row(const RawRow&) {}

std::vector<RawCell> cells_of(const std::string& xml)
{
  std::vector<RawCell> cells;
  read_worksheet(xml, L"sheet.xml", no_row, [&](const RawCell& cell) { cells.push_back(cell); });
  return cells;
}

// Everything the reading of a worksheet gives, or its error, as one text; pieces > 0 reads
// the part in pieces of at most that many bytes.
std::string events_of(std::string_view xml, std::size_t pieces)
{
  std::string events;
  auto on_row = [&](const RawRow& row) { events += "row " + row.reference + "\n"; };
  auto on_cell = [&](const RawCell& c) {
    events += "cell " + c.reference + "|" + c.type + "|" + c.style + "|" + c.value + "|" +
              c.formula + "|" + c.inline_text + (c.has_inline ? "|is" : "") + "\n";
  };
  std::size_t at = 0;
  PieceSource source = [&](char* buffer, std::size_t size) {
    std::size_t n = std::min({size, pieces, xml.size() - at});
    std::copy_n(xml.data() + at, n, buffer);
    at += n;
    return n;
  };
  try {
    if (pieces)
      read_worksheet(source, L"sheet.xml", on_row, on_cell);
    else
      read_worksheet(xml, L"sheet.xml", on_row, on_cell);
  } catch (const io::Error& e) {
    events += "error " + io::Encoding::wide_to_utf8(e.message());
  }
  return events;
}

const char* const Forms =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!DOCTYPE x [<!ENTITY a \"b\">]>"
    "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:o=\"urn:other\"><sheetPr/><!-- before --><x:sheetData><x:row r='1'>"
    "<x:c r='A1' t=\"str\" r=\"ignored\"><o:v>foreign</o:v><x:v>prefixed</x:v></x:c></x:row>"
    "<row><?pi?><c r=\"B1\"><f>SUM(A1:A2)&amp;\"x\"</f><v>1<!--c-->2</v><v>3</v></c>"
    "<c r=\"C1\" t=\"str\" xmlns:x=\"urn:other\"><x:v>foreign</x:v><v><![CDATA[<&>]]></v></c>"
    "<c r=\"D1\" t=\"str\"><x:v>&lt;&#1046;&#x416;&bogus;&amp;&gt;&quot;&apos;</x:v></c>"
    "<c r=\"E1\" t=\"str\"><v>a\r\nb\rc</v></c>"
    "<c r=\"F1\" t=\"str\"><v> </v></c><c r=\"G1\" t=\"str\"><v> <b/> </v></c>"
    "<c r=\"H1\"/><c r=\"I1\" s=\"3\" t=\"inlineStr\"><is><t>a</t><r><t>b</t><t>x</t></r>"
    "<rPh><t>no</t></rPh><r><rPr/><t xml:space=\"preserve\"> c </t></r></is></c>"
    "<c r=\"J1\" t=\"s\"><is><t>only for inline strings</t></is><v>0</v></c>"
    "</row></x:sheetData><sheetData><row><c r=\"Z9\"><v>9</v></c></row></sheetData>"
    "</x:worksheet>";

}  // namespace

TEST(ExcelPartReader, WorksheetForms)
{
  auto cells = cells_of(Forms);
  struct Case {
    const char* reference;
    const char* value;
    const char* formula;
    bool has_inline;
    const char* inline_text;
  };
  const Case expected[] = {
      // elements are known by namespace, not by prefix; rows and cells by their place
      {"A1", "prefixed", "", false, ""},
      {"B1", "1", "SUM(A1:A2)&\"x\"", false, ""},
      {"C1", "<&>", "", false, ""},  // x: stands for another namespace inside C1 only
      {"D1", "<\u0416\u0416&bogus;&>\"'", "", false, ""},
      {"E1", "a\nb\nc", "", false, ""},
      {"F1", " ", "", false, ""},
      {"G1", "", "", false, ""},
      {"H1", "", "", false, ""},
      {"I1", "", "", true, "ab c "},
      {"J1", "0", "", false, ""},
  };
  ASSERT_EQ(cells.size(), std::size(expected));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Case& c = expected[i];
    EXPECT_EQ(cells[i].reference, c.reference) << i;
    EXPECT_EQ(cells[i].value, c.value) << c.reference;
    EXPECT_EQ(cells[i].formula, c.formula) << c.reference;
    EXPECT_EQ(cells[i].has_inline, c.has_inline) << c.reference;
    EXPECT_EQ(cells[i].inline_text, c.inline_text) << c.reference;
  }
  EXPECT_EQ(cells[0].type, "str");
  EXPECT_TRUE(cells[8].has_style);
  EXPECT_EQ(cells[8].style, "3");
  EXPECT_FALSE(cells[1].has_style);
}

// Rows are reported as they start, with or without their number; so are cells.
TEST(ExcelPartReader, RowsAndCellsWithoutAddresses)
{
  std::string events;
  read_worksheet(
      "<worksheet><sheetData><row r=\"7\"/><row><c/><c r=\"\"/></row></sheetData></worksheet>",
      L"sheet.xml",
      [&](const RawRow& row) {
        events += "row" + (row.has_reference ? "=" + row.reference : std::string()) + " ";
      },
      [&](const RawCell& cell) {
        events += "cell" + (cell.has_reference ? "=" + cell.reference : std::string()) + " ";
      });
  EXPECT_EQ(events, "row=7 row cell cell= ");
}

TEST(ExcelPartReader, SharedStrings)
{
  auto strings = read_shared_strings(
      "<sst count=\"5\"><si><t>one</t></si><x/><si><r><t>t</t></r><r><t>wo</t></r></si>"
      "<si><t> </t></si><si/><si><t>a&amp;b</t><phoneticPr/></si></sst>",
      L"sst.xml");
  EXPECT_EQ(strings, (std::vector<std::string>{"one", "two", " ", "", "a&b"}));
  // UTF-16 with its mark.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<sst><si><t>w</t></si></sst>")) {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_EQ(read_shared_strings(utf16, L"sst.xml"), (std::vector<std::string>{"w"}));
}

TEST(ExcelPartReader, MalformedXml)
{
  const char* bad[] = {
      "",         "   ",        "<a><b></a>",        "<a>",
      "<a x=1/>", "<a x=\"1/>", "<a><!-- open </a>", "<a><![CDATA[ open </a>",
      "<a></b>",  "</a>",       "<a/></a>",          "<?xml",
      "<a><",     "<a/ >",
  };
  for (const char* xml : bad) {
    EXPECT_THROW(cells_of(xml), io::Error) << xml;
    EXPECT_THROW(read_shared_strings(xml, L"sst.xml"), io::Error) << xml;
  }
  EXPECT_EQ(excel_test::error_of([] { cells_of("<a><b></a>"); }),
            L"XML error in 'sheet.xml': Start-end tags mismatch at offset 10");
}

// What is resolved in texts and attribute values is found at every place in them, also
// past the first bytes that are passed in one step.
TEST(ExcelPartReader, ReferencesAndLineEndsAtEveryPlace)
{
  struct Case {
    const char* raw;
    const char* text;       // read in a value
    const char* attribute;  // read in the "t" attribute
  };
  const Case cases[] = {
      {"&amp;", "&", "&"}, {"\r\n", "\n", " "}, {"\r", "\n", " "},
      {"\n", "\n", " "},   {"\t", "\t", " "},   {"&#x416;", "\u0416", "\u0416"},
  };
  for (const Case& c : cases) {
    for (std::size_t at = 0; at <= 20; ++at) {
      std::string raw = std::string(at, 'x') + c.raw + std::string(20 - at, 'y');
      std::string cells = events_of("<worksheet><sheetData><row><c t=\"" + raw + "\"><v>" + raw +
                                        "</v></c></row></sheetData></worksheet>",
                                    0);
      std::string text = std::string(at, 'x') + c.text + std::string(20 - at, 'y');
      std::string attribute = std::string(at, 'x') + c.attribute + std::string(20 - at, 'y');
      EXPECT_EQ(cells, "row \ncell |" + attribute + "||" + text + "||\n") << c.raw << " at " << at;
    }
  }
}

// A part read in pieces reads as the whole part, wherever the pieces cut its tokens:
// the same rows and cells, or the same error at the same offset.
TEST(ExcelPartReader, PiecesReadAsTheWholePart)
{
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<worksheet><sheetData><row><c><v>7</v></c></row></sheetData>"
                            "</worksheet>")) {
    utf16 += c;
    utf16 += '\0';
  }
  // Longer than the bytes first held: the room grows for them.
  const std::string long_value(700000, 'w');
  std::vector<std::string> parts = {
      Forms,
      "\xEF\xBB\xBF<worksheet><sheetData><row r=\"2\"><c><v>1</v></c></row></sheetData>"
      "</worksheet>",
      utf16,
      "<worksheet><sheetData><row><c r=\"A1\" t=\"str\"><v>" + long_value +
          "&amp;</v></c><c r=\"B1\" s=\"" + long_value + "\"/></row></sheetData></worksheet>",
  };
  for (const char* bad : {"", "   ", "<a><b></a>", "<a>", "<a x=1/>", "<a x=\"1/>",
                          "<a><!-- open </a>", "<a><![CDATA[ open </a>", "<a></b>", "</a>",
                          "<a/></a>", "<?xml", "<a><", "<a/ >", "<a><!DOCTYPE [ </a>"})
    parts.push_back(bad);
  for (const std::string& xml : parts) {
    std::string whole = events_of(xml, 0);
    for (std::size_t pieces : {1, 2, 3, 7, 64, 4096}) {
      if (xml.size() > 100000 && pieces < 64) continue;
      EXPECT_EQ(events_of(xml, pieces), whole) << xml.substr(0, 60) << " in pieces of " << pieces;
    }
  }
  EXPECT_NE(events_of(parts[3], 0).find(long_value + "&"), std::string::npos);
}

// A long text of bare '&' reads in linear time: a search for each one's ';' to the end
// of the text would take half an hour here.
TEST(ExcelPartReader, LongTextOfBareAmpersands)
{
  const std::size_t size = 16 << 20;
  std::string ampersands(size, '&');
  auto cells = cells_of("<worksheet><sheetData><row><c r=\"A1\" t=\"str\"><v>" + ampersands +
                        "&#x416;</v></c></row></sheetData></worksheet>");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].value, ampersands + "\u0416");
}

// Damaged parts raise io::Error or give cells; never a read outside the input.
TEST(ExcelPartReader, DamagedParts)
{
  const std::string original =
      "<?xml version=\"1.0\"?><worksheet xmlns:x=\"urn:x\"><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"s\" xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><x:v/>"
      "<v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><r><t>x&amp;y</t></r></is></c>"
      "<c r=\"C1\"><f>A1</f><v><![CDATA[5]]></v></c></row><!-- note --></sheetData></worksheet>";
  std::mt19937 random(5);
  const char alphabet[] = "<>/=\"'&;![]-?x \r\n";
  for (int round = 0; round < 20000; ++round) {
    std::string copy = original;
    for (int i = 0; i < 1 + round % 4; ++i) {
      std::size_t at = random() % copy.size();
      switch (random() % 3) {
        case 0:
          copy[at] = alphabet[random() % (sizeof alphabet - 1)];
          break;
        case 1:
          copy.erase(at, 1 + random() % 8);
          break;
        default:
          copy.resize(at);
          break;
      }
      if (copy.empty()) break;
    }
    // A copy without a terminating zero, so a read past the end is seen by the sanitizer.
    std::vector<char> bytes(copy.begin(), copy.end());
    std::string_view xml(bytes.data(), bytes.size());
    try {
      read_worksheet(xml, L"sheet.xml", no_row, [](const RawCell&) {});
    } catch (const io::Error&) {
    }
    try {
      read_shared_strings(xml, L"sst.xml");
    } catch (const io::Error&) {
    }
    // In pieces, wherever the damage falls, the reading is that of the whole part.
    if (round % 10 == 0) {
      EXPECT_EQ(events_of(xml, 5), events_of(xml, 0)) << copy;
    }
  }
}

// A part whose root is no sheet (or no shared-strings list) gives nothing and raises
// WrongRoot once read to its end, so that malformed XML still shows as such.
TEST(ExcelPartReader, RootsOfOtherKinds)
{
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  struct Case {
    std::string xml;
    const char* sheet;    // events of the sheet reading
    const char* strings;  // the shared strings, or the error
  };
  const Case cases[] = {
      {"<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>",
       "row \ncell |||1||\n", "error Damaged part 'sst.xml'"},
      {"<x:chartsheet xmlns:x='" + main + "'/>", "", "error Damaged part 'sst.xml'"},
      {"<sst><si><t>a</t></si></sst>", "error Damaged part 'sheet.xml'", "a"},
      // one byte of the namespace damaged
      {"<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/maim'><sheetData>"
       "<row><c><v>1</v></c></row></sheetData></worksheet>",
       "error Damaged part 'sheet.xml'", "error Damaged part 'sst.xml'"},
      {"<sst xmlns:s='urn:s' xmlns='" + main + "'><si><t>a</t></si></sst>",
       "error Damaged part 'sheet.xml'", "a"},
      {"<s:sst xmlns:s='urn:s'><s:si><s:t>a</s:t></s:si></s:sst>", "error Damaged part 'sheet.xml'",
       "error Damaged part 'sst.xml'"},
      {"<other><sheetData></other>",
       "error XML error in 'sheet.xml': Start-end tags mismatch at offset 26",
       "error XML error in 'sst.xml': Start-end tags mismatch at offset 26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(events_of(c.xml, 0), c.sheet);
    EXPECT_EQ(events_of(c.xml, 3), c.sheet);
    std::string strings;
    try {
      for (const std::string& text : read_shared_strings(c.xml, L"sst.xml")) strings += text;
    } catch (const io::Error& e) {
      strings = "error " + io::Encoding::wide_to_utf8(e.message());
    }
    EXPECT_EQ(strings, c.strings);
  }
}
