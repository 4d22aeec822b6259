// Workbook::save: the cell values as a minimal Office Open XML package. Texts go through
// the shared strings, numbers in the general form, errors as error cells; every cell
// has the one default style.

#include <algorithm>
#include <unordered_map>

#include <io/encoding.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/xml.h>

#include "tbx/excel/workbook.h"

namespace tbx::excel {

namespace {

// These names stay narrow here and are widened with utf8_to_wide where they become attribute
// values. The main namespace serves the workbook, the worksheets and the shared strings alike.
const char* const ns_main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const ns_relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const ns_package_relationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const ns_content_types = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* const type_worksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const type_styles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const type_shared_strings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";

// The targets are relative to the package root and must match the stream names that save gives to
// the workbook and the two property parts. Renaming one of those streams without changing its
// target here leaves the relationship pointing at nothing.
const char* const package_rels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

const char* const app_properties =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" )"
    R"(xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">)"
    R"(<Application>Marlew</Application></Properties>)";

// Creator and dates are constants, so they say nothing about who saved a book or when.
const char* const core_properties =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
    R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" )"
    R"(xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
    R"(<dc:creator>1</dc:creator><cp:lastModifiedBy>1</cp:lastModifiedBy>)"
    R"(<dcterms:created xsi:type="dcterms:W3CDTF">2015-05-05T15:35:02Z</dcterms:created>)"
    R"(<dcterms:modified xsi:type="dcterms:W3CDTF">2016-04-16T09:45:36Z</dcterms:modified>)"
    R"(</cp:coreProperties>)";

// write_sheet gives its cells no "s" attribute, which in this format means entry 0 of cellXfs, the
// one xf below. A further style would need an xf here, a raised count and an "s" on the cells that
// use it.
const char* const styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/>)"
    R"(<family val="2"/><charset val="204"/><scheme val="minor"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Ordinary" xfId="0" builtinId="0"/></cellStyles>)"
    R"(<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" )"
    R"(defaultPivotStyle="PivotStyleLight16"/></styleSheet>)";

// Texts in the order of first appearance, column by column through each sheet.
class SharedStrings {
 public:
  // Numbering runs on from sheet to sheet, since the list is never reset. Within one sheet, A1 =
  // "x", B1 = "y" and A2 = "z" come out of the map as x, y, z but are numbered x 0, z 1, y 2.
  explicit SharedStrings(const std::vector<const Sheet*>& sheets)
  {
    for (const Sheet* sheet : sheets) {
      // The map runs row by row; texts are numbered column by column.
      std::vector<const std::pair<const Coord, Cell>*> texts;
      // The entry is taken by reference because its address is kept for the sort; a copy would
      // leave the pointer dangling after its pass of the loop.
      for (auto& entry : sheet->cells)
        if (entry.second.kind == Cell::Text) texts.push_back(&entry);
      std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) {
        return a->first.column < b->first.column ||
               (a->first.column == b->first.column && a->first.row < b->first.row);
      });
      // The list points at the index's keys, which stay where they are as the index grows.
      for (auto* entry : texts) {
        // The size before the push is the position the new text is about to take. For a text
        // already known, emplace keeps the old number and nothing is pushed, so list and index
        // stay in step: "a", "b", "a" gives the list a, b, and the second "a" still finds 0.
        const auto [at, added] = m_index.emplace(entry->second.text.str(), m_list.size());
        if (added) m_list.push_back(&at->first);
      }
    }
  }
  bool empty() const { return m_list.empty(); }
  // Throws std::out_of_range for a text that was not gathered, so the object must be built from
  // the same sheets, unchanged, that are written with it.
  std::size_t index(const std::wstring& text) const { return m_index.at(text); }
  const std::vector<const std::wstring*>& list() const { return m_list; }

 private:
  // The text at position i is the one whose number in the index is i. Pass the object by
  // reference: a copied list would still point at the keys of the original's index.
  std::vector<const std::wstring*> m_list;
  std::unordered_map<std::wstring, std::size_t> m_index;
};

// Sets the default namespace on the root, so children appended without a prefix belong to it and
// need no xmlns of their own.
pugi::xml_node add_root(pugi::xml_document& doc, const char* name, const char* ns)
{
  pugi::xml_node root = doc.append_child(name);
  io::Xml::write_attr(root, "xmlns", io::Encoding::utf8_to_wide(ns));
  return root;
}

// The name is the path inside the package and has no leading slash, unlike the part names that
// add_override receives.
void add_xml(io::Storage& storage, const wchar_t* name, const pugi::xml_document& doc)
{
  io::Xml::write(doc, storage.add_stream(name));
}

// The target is resolved against the folder of the part that owns the relationships, here xl, so
// "styles.xml" means xl/styles.xml. The id must be unique within the part.
void add_relationship(pugi::xml_node root, const std::wstring& target, const char* type,
                      std::size_t id)
{
  pugi::xml_node relation = root.append_child("Relationship");
  io::Xml::write_attr(relation, "Target", target);
  io::Xml::write_attr(relation, "Type", io::Encoding::utf8_to_wide(type));
  io::Xml::write_attr(relation, "Id", io::Str::format(L"rId%d", static_cast<long long>(id)));
}

// Part names are absolute within the package and start with a slash.
void add_override(pugi::xml_node root, const wchar_t* content_type, const std::wstring& part)
{
  pugi::xml_node entry = root.append_child("Override");
  io::Xml::write_attr(entry, "ContentType", content_type);
  io::Xml::write_attr(entry, "PartName", part);
}

// Numbers start at 1 and the path is relative to xl, so it serves as a relationship target as it
// stands; the callers that need the stream or part name put "xl/" or "/xl/" in front. The sheet's
// own name plays no part in it, so a title needs no escaping for use as a file name.
std::wstring sheet_part(std::size_t n)
{
  return io::Str::format(L"worksheets/sheet%d.xml", static_cast<long long>(n));
}

// Walks the rows by number and the cell map by one iterator side by side. The strings must already
// hold this sheet's texts, because a text cell stores just its number there.
void write_sheet(const Sheet& sheet, const SharedStrings& strings, pugi::xml_document& doc)
{
  pugi::xml_node root = add_root(doc, "worksheet", ns_main);
  io::Xml::write_attr(root, "xmlns:r", io::Encoding::utf8_to_wide(ns_relationships));
  // An empty sheet has no last cell, so its range is given as A1 alone. Otherwise the counts
  // become the zero-based last column and row: 3 columns and 5 rows give Coord(2, 4), hence
  // "A1:C5".
  bool none = sheet.column_count == 0 && sheet.row_count == 0;
  io::Xml::write_attr(
      root.append_child("dimension"), "ref",
      none ? std::wstring(L"A1")
           : L"A1:" + Coord(sheet.column_count - 1, sheet.row_count - 1).as_string());
  pugi::xml_node data = root.append_child("sheetData");
  // Every row is written, empty ones too; cells come from the map, which runs row by
  // row and left to right, so a sparse sheet costs no walk over its empty columns.
  auto entry = sheet.cells.begin();
  for (std::uint32_t r = 0; r < sheet.row_count; ++r) {
    pugi::xml_node row = data.append_child("row");
    // Rows count from 0 in the map and from 1 in the file.
    io::Xml::write_attr(row, "r", static_cast<double>(r) + 1);
    // The iterator is not reset between rows; it rests on the first cell of a later row until r
    // catches up. With cells in A1, B2 and C5, the passes for r = 2 and r = 3 write empty rows
    // while it waits at row 4. This relies on the map's row order and on row_count lying beyond
    // the last used row.
    for (; entry != sheet.cells.end() && entry->first.row == r; ++entry) {
      const Cell& cell = entry->second;
      // The skip still advances the iterator, as the step is in the loop header.
      if (cell.kind == Cell::Empty) continue;
      pugi::xml_node c = row.append_child("c");
      io::Xml::write_attr(c, "r", entry->first.as_string());
      switch (cell.kind) {
        case Cell::Number:
          // A cell without a "t" attribute is read as a number, so none is set here.
          io::Xml::write_text(c, "v", io::Str::from_double(cell.number, -1, false));
          break;
        case Cell::Error:
          io::Xml::write_attr(c, "t", L"e");
          io::Xml::write_text(c, "v", cell.text.str());
          break;
        case Cell::Text:
          io::Xml::write_attr(c, "t", L"s");
          // The value is the position in the shared strings, not the text itself.
          io::Xml::write_text(c, "v",
                              io::Str::from_int(static_cast<long long>(strings.index(cell.text))));
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

// Gathers the parts in memory and touches the path in the last statement, so an exception while
// the parts are being built leaves an existing file as it was. The sheet order in m_sheets fixes
// the numbers that tie the parts together.
void Workbook::save(const std::wstring& path) const
{
  std::vector<const Sheet*> sheets;
  for (const Sheet& sheet : m_sheets) sheets.push_back(&sheet);
  // Comes before the parts because it decides whether a shared strings part exists and supplies
  // the numbers the cells refer to.
  SharedStrings strings(sheets);
  std::size_t count = sheets.size();

  io::Storage storage;
  storage.add_stream(L"_rels/.rels", package_rels);
  storage.add_stream(L"docProps/app.xml", app_properties);
  storage.add_stream(L"docProps/core.xml", core_properties);
  storage.add_stream(L"xl/styles.xml", styles);

  // The same test guards the part here, its relationship and its content type below. The three
  // must agree, or the package would name a part it lacks.
  if (!strings.empty()) {
    pugi::xml_document doc;
    pugi::xml_node root = add_root(doc, "sst", ns_main);
    io::Xml::write_attr(root, "count", static_cast<double>(strings.list().size()));
    io::Xml::write_attr(root, "uniqueCount", static_cast<double>(strings.list().size()));
    // The order of these elements is the numbering: a cell holding 0 refers to the first one.
    for (const std::wstring* text : strings.list())
      io::Xml::write_text(root.append_child("si"), "t", *text);
    add_xml(storage, L"xl/sharedStrings.xml", doc);
  }

  {
    pugi::xml_document doc;
    pugi::xml_node root = add_root(doc, "workbook", ns_main);
    io::Xml::write_attr(root, "xmlns:r", io::Encoding::utf8_to_wide(ns_relationships));
    pugi::xml_node list = root.append_child("sheets");
    for (std::size_t n = 1; n <= count; ++n) {
      pugi::xml_node sheet = list.append_child("sheet");
      // This id leads through the workbook's relationships to the sheet's file, so it must equal
      // the id given to add_relationship for the same n.
      io::Xml::write_attr(sheet, "r:id", io::Str::format(L"rId%d", static_cast<long long>(n)));
      io::Xml::write_attr(sheet, "sheetId", static_cast<double>(n));
      io::Xml::write_attr(sheet, "name", sheets[n - 1]->name);
    }
    add_xml(storage, L"xl/workbook.xml", doc);
  }

  {
    pugi::xml_document doc;
    pugi::xml_node root = add_root(doc, "Relationships", ns_package_relationships);
    for (std::size_t n = 1; n <= count; ++n)
      add_relationship(root, sheet_part(n), type_worksheet, n);
    // Sheets hold the ids 1 to count, so styles and strings follow after them. A book of two
    // sheets has rId1 and rId2 for the sheets, rId3 for the styles and rId4 for the strings.
    add_relationship(root, L"styles.xml", type_styles, count + 1);
    if (!strings.empty())
      add_relationship(root, L"sharedStrings.xml", type_shared_strings, count + 2);
    add_xml(storage, L"xl/_rels/workbook.xml.rels", doc);
  }

  {
    pugi::xml_document doc;
    pugi::xml_node root = add_root(doc, "Types", ns_content_types);
    add_override(root, L"application/vnd.openxmlformats-package.relationships+xml",
                 L"/_rels/.rels");
    add_override(root, L"application/vnd.openxmlformats-officedocument.extended-properties+xml",
                 L"/docProps/app.xml");
    add_override(root, L"application/vnd.openxmlformats-package.core-properties+xml",
                 L"/docProps/core.xml");
    if (!strings.empty())
      add_override(root,
                   L"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml",
                   L"/xl/sharedStrings.xml");
    add_override(root, L"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                 L"/xl/styles.xml");
    add_override(root,
                 L"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                 L"/xl/workbook.xml");
    for (std::size_t n = 1; n <= count; ++n)
      add_override(root,
                   L"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
                   L"/xl/" + sheet_part(n));
    add_xml(storage, L"[Content_Types].xml", doc);
  }

  for (std::size_t n = 1; n <= count; ++n) {
    // Declared inside the loop, so one sheet's tree is freed before the next is built.
    pugi::xml_document doc;
    write_sheet(*sheets[n - 1], strings, doc);
    add_xml(storage, (L"xl/" + sheet_part(n)).c_str(), doc);
  }

  storage.save_zip(path);
}

}  // namespace tbx::excel
