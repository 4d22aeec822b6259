#include "tbx/excel/xlsx_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <io/calendar.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include "ooxml_names.h"
#include "part_reader.h"

namespace tbx::excel {

namespace {

// Where writers put the parts; where the relationships name none, the parts are found here.
const wchar_t* const UsualWorkbook = L"xl/workbook.xml";
const wchar_t* const UsualSharedStrings = L"xl/sharedStrings.xml";
const wchar_t* const UsualStyles = L"xl/styles.xml";
const wchar_t* const UsualTheme = L"xl/theme/theme1.xml";

// A part that is no part of its kind: its root element unknown, or its content contradicting
// itself.
[[noreturn]] void damaged_part(const std::wstring& part, const std::wstring& package)
{
  throw io::Error(io::Str::format(io::Translator::tr("Damaged part '%s' in '%s'"), part, package));
}

bool load(pugi::xml_document& doc, const io::ZipArchive& archive, const std::wstring& name)
{
  std::vector<unsigned char> bytes;
  if (!archive.read(name, bytes)) return false;
  // Errors name the part by its last step, as they name a stream of a storage.
  io::Xml::read(doc, bytes, name.substr(name.rfind(L'/') + 1));
  return true;
}

// Scans a sheet's part as it is inflated. Damaged compressed data may inflate to XML that
// fails before the checksum at the part's end is reached: the rest is read then, so that
// such a package fails as a damaged package.
void scan_sheet(io::ZipArchive::Entry& entry, const std::wstring& name, const std::wstring& package,
                const std::function<void(const detail::RawRow&)>& on_row,
                const std::function<void(const detail::RawCell&)>& on_cell)
{
  auto read_rest = [&entry] {
    char rest[4096];
    while (entry.read(rest, sizeof rest) != 0) {
    }
  };
  try {
    detail::read_worksheet(
        [&entry](char* buffer, std::size_t size) { return entry.read(buffer, size); }, name, on_row,
        on_cell);
  } catch (const detail::WrongRoot&) {
    read_rest();
    damaged_part(name, package);
  } catch (const io::Error&) {
    read_rest();
    throw;
  }
}

// The cell types of the format (ST_CellType); none is a number.
bool defined_cell_type(std::string_view type)
{
  for (std::string_view defined : {"", "n", "b", "d", "e", "s", "str", "inlineStr"})
    if (type == defined) return true;
  return false;
}

// What a number in a cell or attribute that is no number reads as.
constexpr double NoNumber = std::numeric_limits<double>::quiet_NaN();

// An index or id taken from the file; fallback when it is no number or does not fit.
std::int32_t to_index(double value, std::int32_t fallback)
{
  if (!(value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()))
    return fallback;
  return static_cast<std::int32_t>(value);  // truncated toward zero
}

std::int32_t int_attr(const pugi::xml_node& node, const char* name, std::int32_t fallback)
{
  pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? to_index(io::Str::to_double(attribute.value(), NoNumber), fallback) : fallback;
}

// xsd:boolean: "1" or "true" (other numbers not zero count too).
bool bool_attr(const pugi::xml_node& node, const char* name)
{
  const char* text = node.attribute(name).value();
  if (std::strcmp(text, "true") == 0) return true;
  double value = io::Str::to_double(text, NoNumber);
  return !std::isnan(value) && value != 0;
}

// RRGGBB, or AARRGGBB whose alpha is dropped; any other length is black.
Color hex_colour(const std::wstring& text)
{
  std::wstring hex = text.size() == 8 ? text.substr(2) : text;
  if (hex.size() != 6) return Color();
  return Color(io::Str::to_hex(hex.substr(0, 2)), io::Str::to_hex(hex.substr(2, 2)),
               io::Str::to_hex(hex.substr(4, 2)));
}

// A cell reference such as B12 inside the largest sheet: column letters A to Z, then
// the row number from 1. Raises "Wrong cell address '%s'" otherwise.
Coord cell_address(const char* text)
{
  std::uint32_t column = 0, row = 0;
  const char* p = text;
  int letters = 0;
  for (; *p >= 'A' && *p <= 'Z' && letters < 4; ++p, ++letters)
    column = column * 26 + (*p - 'A' + 1);
  int digits = 0;
  for (; *p >= '0' && *p <= '9' && digits < 8; ++p, ++digits) row = row * 10 + (*p - '0');
  if (*p || letters == 0 || digits == 0 || column > Coord::MaxColumns || row == 0 ||
      row > Coord::MaxRows)
    throw io::Error(io::Translator::tr("Wrong cell address '%s'"),
                    io::Encoding::utf8_to_wide(text));
  return Coord(column - 1, row - 1);
}

// The folder of a part, with its closing slash; empty for the package root.
std::wstring folder_of(const std::wstring& part)
{
  std::size_t slash = part.rfind(L'/');
  return slash == std::wstring::npos ? std::wstring() : part.substr(0, slash + 1);
}

// The relationships part of a part ("_rels/.rels" for the package itself, source empty).
std::wstring relationships_of(const std::wstring& source)
{
  return folder_of(source) + L"_rels/" + source.substr(folder_of(source).size()) + L".rels";
}

// A relationship target to the name of its part: relative to the folder of the part that
// holds the relationship, or absolute from the package root; "." and ".." steps resolved.
std::wstring part_name(const std::wstring& folder, const std::wstring& target)
{
  std::wstring path = target.rfind(L'/', 0) == 0 ? target.substr(1) : folder + target;
  std::vector<std::wstring> steps;
  for (const std::wstring& step : io::Str::split(path, L'/', true)) {
    if (step == L".") continue;
    if (step == L"..") {
      if (!steps.empty()) steps.pop_back();
      continue;
    }
    steps.push_back(step);
  }
  return io::Str::join(steps, L"/");
}

// Whole digits of text from at: count of them, read into value; false when they are not.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// An ISO 8601 date-time as a date cell holds it ("2023-03-15", "2023-03-15T18:00:00.5",
// "18:00:00"), as a serial date of the workbook's date system and as the calendar's days
// from 1899-12-30 (which the serial count departs from before 1900-03-01); has_time tells
// whether it holds a time of day. False for any other text.
bool iso_moment(std::string_view text, bool date1904, double& serial, double& calendar,
                bool& has_time)
{
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  std::size_t at = 0;
  int year = 0, month = 0, day = 0;
  const bool has_date = text.size() >= 10 && text[4] == '-' && text[7] == '-';
  if (has_date) {
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day))
      return false;
    static const int month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > month_days[month - 1] ||
        (month == 2 && day == 29 && !leap))
      return false;
    at = 10;
    if (at < text.size() && text[at] != 'T' && text[at] != ' ') return false;
    if (at < text.size()) ++at;
  }
  int hour = 0, minute = 0, second = 0;
  double fraction = 0;
  has_time = at < text.size();
  if (has_time) {
    if (!digits(text, at, 2, hour) || at + 2 >= text.size() || text[at + 2] != ':' ||
        !digits(text, at + 3, 2, minute))
      return false;
    at += 5;
    if (at < text.size()) {
      if (text[at] != ':' || !digits(text, at + 1, 2, second)) return false;
      at += 3;
      if (at < text.size()) {
        if (text[at] != '.' || at + 1 == text.size()) return false;
        double scale = 0.1;
        for (++at; at < text.size(); ++at, scale /= 10) {
          if (text[at] < '0' || text[at] > '9') return false;
          fraction += (text[at] - '0') * scale;
        }
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
  } else if (!has_date) {
    return false;
  }
  const double time = (hour * 3600 + minute * 60 + second + fraction) / 86400;
  if (!has_date) {
    serial = calendar = time;  // a time of day alone is the fraction in both date systems
    return true;
  }
  // 25569: 1970-01-01; 1462 days from 1900-01-01 to 1904-01-01 in the serial count.
  long long days = io::Calendar::to_days({year, month, day}) + 25569;
  calendar = double(days) + time;
  // The 1900 count holds a 29 February 1900 that never was: before 1900-03-01 (day 61) its
  // serials are one lower than the calendar's days, down to 1899-12-31 as its day 0.
  if (!date1904 && days < 61) days -= 1;
  serial = double(days) + time;
  if (date1904) serial -= 1462;
  return true;
}

// Part names are compared without regard to case, as the packaging rules compare them.
class PartNames {
 public:
  explicit PartNames(const io::ZipArchive& archive) : m_archive(archive)
  {
    for (const std::wstring& name : archive.names())
      m_folded.emplace(io::Str::to_lower(name), name);
  }

  // The package's entry of a part name; empty when the package has none.
  std::wstring find(const std::wstring& name) const
  {
    if (m_archive.contains(name)) return name;
    auto found = m_folded.find(io::Str::to_lower(name));
    return found == m_folded.end() ? std::wstring() : found->second;
  }

 private:
  const io::ZipArchive& m_archive;
  std::map<std::wstring, std::wstring> m_folded;
};

struct Relationship {
  std::string id;
  std::string type;
  std::wstring part;  // the target's part name
};

// Whether a relationship's type is the one of kind ("officeDocument", "sharedStrings"...).
bool is_type(const Relationship& relationship, std::string_view kind)
{
  std::string_view type = relationship.type;
  std::size_t slash = type.rfind('/');
  return slash != std::string_view::npos && slash > 0 && type.substr(slash + 1) == kind &&
         detail::in_space(type.substr(0, slash), detail::Space::Relationships);
}

// The relationships of the part source (of the package itself when source is empty); none
// when it has no relationships part. Raises damaged_part for a relationships part that is
// none, or that gives one id twice.
std::vector<Relationship> read_relationships(const io::ZipArchive& archive, const PartNames& parts,
                                             const std::wstring& source)
{
  std::vector<Relationship> relationships;
  const std::wstring name = parts.find(relationships_of(source));
  pugi::xml_document doc;
  if (name.empty() || !load(doc, archive, name)) return relationships;
  const pugi::xml_node root = doc.document_element();
  if (!detail::is_element(root, detail::Space::Package, "Relationships"))
    damaged_part(name, archive.path());
  const std::wstring folder = folder_of(source);
  std::set<std::string> ids;
  for (pugi::xml_node relation : root.children()) {
    if (!detail::is_element(relation, detail::Space::Package, "Relationship")) continue;
    if (!ids.insert(relation.attribute("Id").value()).second) damaged_part(name, archive.path());
    if (std::strcmp(relation.attribute("TargetMode").value(), "External") == 0) continue;
    relationships.push_back(
        {relation.attribute("Id").value(), relation.attribute("Type").value(),
         part_name(folder, io::Encoding::utf8_to_wide(relation.attribute("Target").value()))});
  }
  return relationships;
}

// The entry of the part of that kind that the relationships name, else of the usual part;
// empty when the package holds neither.
std::wstring related_part(const PartNames& parts, const std::vector<Relationship>& relationships,
                          std::string_view kind, const std::wstring& usual)
{
  for (const Relationship& relationship : relationships) {
    if (!is_type(relationship, kind)) continue;
    std::wstring found = parts.find(relationship.part);
    if (!found.empty()) return found;
  }
  return parts.find(usual);
}

// Whether an element holds one attribute twice: pugixml takes that damage as it stands.
bool repeats_attribute(const pugi::xml_node& node)
{
  std::set<std::string_view> names;
  for (pugi::xml_attribute attribute : node.attributes())
    if (!names.insert(attribute.name()).second) return true;
  return false;
}

// A row number of a row element: 1 to the largest sheet's rows; 0 when it is none.
std::uint32_t row_number(const std::string& text)
{
  std::uint32_t row = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || row > Coord::MaxRows) return 0;
    row = row * 10 + std::uint32_t(c - '0');
  }
  return row <= Coord::MaxRows ? row : 0;
}

// Where the cells of a sheet go. A cell without an address takes the column after the
// previous cell of its row, and a row without one the row after the previous row, as
// spreadsheet programs place them; an address that is given is taken as it stands.
class CellPlaces {
 public:
  void start_row(const detail::RawRow& raw)
  {
    m_column = -1;
    if (raw.has_reference) {
      std::uint32_t number = row_number(raw.reference);
      m_row = std::int64_t(number) - 1;
      m_bad_row = number == 0 ? std::optional<std::string>(raw.reference) : std::nullopt;
    } else if (!m_bad_row) {
      ++m_row;
    }
  }

  // Raises "Wrong cell address '%s'" for a cell that has no place in the sheet.
  Coord place(const detail::RawCell& raw)
  {
    Coord coord;
    if (raw.has_reference) {
      coord = cell_address(raw.reference.c_str());
    } else {
      // Rows after a row whose number is unreadable cannot be counted either.
      if (m_bad_row)
        throw io::Error(io::Translator::tr("Wrong cell address '%s'"),
                        io::Encoding::utf8_to_wide(m_bad_row->c_str()));
      coord = Coord(std::uint32_t(m_column + 1), std::uint32_t(m_row));
      if (coord.column >= Coord::MaxColumns || coord.row >= Coord::MaxRows)
        throw io::Error(io::Translator::tr("Wrong cell address '%s'"), coord.as_string());
    }
    m_column = coord.column;
    return coord;
  }

 private:
  std::int64_t m_row = -1;               // of the current row, from 0
  std::int64_t m_column = -1;            // of the previous cell in the row
  std::optional<std::string> m_bad_row;  // the address of a row that is no row number
};

}  // namespace

XlsxReader::XlsxReader(const std::wstring& path) : m_archive(path) {}

XlsxReader::~XlsxReader() = default;

void XlsxReader::read_sheets(Workbook& workbook)
{
  const PartNames parts(m_archive);
  const std::wstring& package = m_archive.path();
  const std::wstring workbook_part = related_part(parts, read_relationships(m_archive, parts, L""),
                                                  "officeDocument", UsualWorkbook);
  pugi::xml_document doc;
  if (workbook_part.empty() || !load(doc, m_archive, workbook_part))
    throw io::Error(io::Translator::tr("Can't find stream %s"), UsualWorkbook);
  pugi::xml_node root = doc.document_element();
  if (!detail::is_element(root, detail::Space::Main, "workbook"))
    damaged_part(workbook_part, package);
  m_date1904 = bool_attr(detail::child(root, detail::Space::Main, "workbookPr"), "date1904");

  const std::vector<Relationship> relationships =
      read_relationships(m_archive, parts, workbook_part);
  std::map<std::string, std::wstring> targets;
  for (const Relationship& relationship : relationships)
    targets[relationship.id] = relationship.part;
  // Damage that the XML still takes (two sheet elements run together, say) would give one
  // sheet another's cells: ids and parts must each belong to one sheet.
  std::set<std::string> sheet_ids, relationship_ids;
  std::set<std::wstring> sheet_parts;
  for (pugi::xml_node sheet : detail::child(root, detail::Space::Main, "sheets").children()) {
    if (sheet.type() != pugi::node_element) continue;
    if (repeats_attribute(sheet)) damaged_part(workbook_part, package);
    pugi::xml_attribute sheet_id = sheet.attribute("sheetId");
    if (sheet_id && !sheet_ids.insert(sheet_id.value()).second)
      damaged_part(workbook_part, package);
    const std::string id = detail::prefixed_attribute(sheet, detail::Space::Relationships, "id");
    if (!id.empty() && !relationship_ids.insert(id).second) damaged_part(workbook_part, package);
    workbook.append(io::Xml::read_attr(sheet, "name", L""));

    auto target = targets.find(id);
    std::wstring part = target == targets.end() ? std::wstring() : target->second;
    // Without a relationship a sheet's part is found by its position.
    if (part.empty())
      part = io::Str::format(L"xl/worksheets/sheet%d.xml",
                             static_cast<long long>(m_sheet_parts.size() + 1));
    std::wstring found = parts.find(part);
    if (!found.empty()) part = found;
    if (!sheet_parts.insert(io::Str::to_lower(part)).second) damaged_part(workbook_part, package);
    m_sheet_parts.push_back(part);
  }

  read_shared_strings(related_part(parts, relationships, "sharedStrings", UsualSharedStrings));
  // before the styles: font colours refer to theme colours
  read_theme(related_part(parts, relationships, "theme", UsualTheme));
  read_styles(related_part(parts, relationships, "styles", UsualStyles));

  // The sheets' parts are checked as they are read; a package damaged elsewhere fails now,
  // as it would have were it loaded whole.
  m_archive.check_unread(m_sheet_parts);
}

void XlsxReader::read_shared_strings(const std::wstring& name)
{
  std::vector<unsigned char> bytes;
  if (name.empty() || !m_archive.read(name, bytes)) return;
  // Each string made wide once, as its item ends; cells copy it from here. The declared
  // count is not trusted for reserving: a file may claim any number.
  try {
    detail::read_shared_strings(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name,
        [&](const std::string& text) {
          m_shared_strings.push_back(io::Encoding::utf8_to_wide(text.c_str()));
        });
  } catch (const detail::WrongRoot&) {
    damaged_part(name, m_archive.path());
  }
}

void XlsxReader::read_theme(const std::wstring& name)
{
  pugi::xml_document doc;
  if (name.empty() || !load(doc, m_archive, name)) return;
  using detail::Space;
  pugi::xml_node scheme =
      detail::child(detail::child(doc.document_element(), Space::Drawing, "themeElements"),
                    Space::Drawing, "clrScheme");
  for (pugi::xml_node entry : scheme.children()) {
    if (entry.type() != pugi::node_element) continue;
    // System colours (a:sysClr) give black.
    pugi::xml_node rgb = detail::child(entry, Space::Drawing, "srgbClr");
    m_theme_colours.push_back(rgb ? hex_colour(io::Xml::read_attr(rgb, "val", L"")) : Color());
  }
}

Color XlsxReader::theme_colour(std::int32_t index, double tint) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= m_theme_colours.size()) return Color();
  // A tint outside -1..1 (or no number) has no meaning; it is kept inside.
  tint = std::isnan(tint) ? 0 : std::clamp(tint, -1.0, 1.0);
  Color base = m_theme_colours[static_cast<std::size_t>(index)];
  double target = tint < 0 ? 0 : 255;
  double amount = std::fabs(tint);
  auto mix = [&](std::uint8_t c) {
    return static_cast<std::uint8_t>(static_cast<int>(c + (target - c) * amount));
  };
  return Color(mix(base.red()), mix(base.green()), mix(base.blue()));
}

void XlsxReader::read_styles(const std::wstring& name)
{
  pugi::xml_document doc;
  if (name.empty() || !load(doc, m_archive, name)) return;
  pugi::xml_node root = doc.document_element();
  using detail::Space;
  if (!detail::is_element(root, Space::Main, "styleSheet")) damaged_part(name, m_archive.path());

  // The built-in date and time formats that files name by id alone (openpyxl writes
  // "d-mmm-yy" as 15), as spreadsheets show them; 14 keeps the system's own date code.
  static const std::pair<std::int32_t, const wchar_t*> built_in_dates[] = {
      {15, L"d-mmm-yy"},      {16, L"d-mmm"},     {17, L"mmm-yy"},  {18, L"h:mm AM/PM"},
      {19, L"h:mm:ss AM/PM"}, {20, L"h:mm"},      {21, L"h:mm:ss"}, {22, L"m/d/yyyy h:mm"},
      {45, L"mm:ss"},         {46, L"[h]:mm:ss"}, {47, L"mm:ss.0"}};
  for (const auto& [id, code] : built_in_dates) m_formats.emplace(id, Format(code));
  for (pugi::xml_node format : detail::child(root, Space::Main, "numFmts").children()) {
    if (format.type() != pugi::node_element) continue;
    std::int32_t id = int_attr(format, "numFmtId", -1);
    if (id != -1) m_formats[id] = Format(io::Xml::read_attr(format, "formatCode", L""));
  }
  // Numbers and dates show as the file formats them: every date code gives a date.
  for (auto& [id, format] : m_formats) format.any_date_code = true;

  for (pugi::xml_node font : detail::child(root, Space::Main, "fonts").children()) {
    if (font.type() != pugi::node_element) continue;
    pugi::xml_node colour = detail::child(font, Space::Main, "color");
    std::wstring rgb = io::Xml::read_attr(colour, "rgb", L"");
    if (!rgb.empty())
      m_font_colours.push_back(hex_colour(rgb));
    else
      m_font_colours.push_back(
          theme_colour(int_attr(colour, "theme", 0), io::Xml::read_attr(colour, "tint", 0.0)));
  }

  for (pugi::xml_node xf : detail::child(root, Space::Main, "cellXfs").children()) {
    if (xf.type() != pugi::node_element) continue;
    Style style;
    // A cell's number format is its style's, whatever applyNumberFormat says: spreadsheet
    // programs read it so, and writers leave the flag out for dates.
    style.format_id = int_attr(xf, "numFmtId", 0);
    if (bool_attr(xf, "applyFont")) style.font = int_attr(xf, "fontId", 0);
    m_cell_styles.push_back(style);
  }
}

std::pair<std::wstring, std::unique_ptr<io::ZipArchive::Entry>> XlsxReader::sheet_part(
    std::size_t index) const
{
  std::wstring name = m_sheet_parts.at(index);
  std::unique_ptr<io::ZipArchive::Entry> entry = m_archive.open(name);
  if (!entry)
    throw io::Error(io::Translator::tr("Cannot find sheet %d in XLSX"),
                    static_cast<long long>(index + 1));
  return {name, std::move(entry)};
}

int XlsxReader::has_cells(std::size_t index)
{
  const auto [name, entry] = sheet_part(index);
  // The parser has no way to stop; the first cell with a value ends the reading this way.
  struct Found {};
  CellPlaces places;
  try {
    scan_sheet(
        *entry, name, m_archive.path(), [&](const detail::RawRow& raw) { places.start_row(raw); },
        [&](const detail::RawCell& raw) {
          places.place(raw);
          if (!raw.value.empty() || raw.has_inline) throw Found();
        });
  } catch (const Found&) {
    return 1;
  }
  return 0;
}

void XlsxReader::visit_cells(std::size_t index,
                             const std::function<Cell&(const Coord&)>& cell_at) const
{
  const auto [name, entry] = sheet_part(index);

  // Each cell style resolved once: its format and its font colour.
  const Format general;
  struct Look {
    const Format* format;
    Color colour;
  };
  std::vector<Look> looks;
  looks.reserve(m_cell_styles.size());
  for (const Style& style : m_cell_styles) {
    auto format = m_formats.find(style.format_id);
    bool has_font = style.font >= 0 && static_cast<std::size_t>(style.font) < m_font_colours.size();
    looks.push_back({format != m_formats.end() ? &format->second : &general,
                     has_font ? m_font_colours[style.font] : Color()});
  }

  CellPlaces places;
  auto on_row = [&](const detail::RawRow& raw) { places.start_row(raw); };
  scan_sheet(*entry, name, m_archive.path(), on_row, [&](const detail::RawCell& raw) {
    Coord coord = places.place(raw);
    const std::string& type = raw.type;
    // A type the format does not define is damage: read as a number, a shared string's index
    // would pass for its value, and a cell of an inline string would be dropped.
    if (!defined_cell_type(type))
      throw io::Error(io::Str::format(io::Translator::tr("Wrong type '%s' of cell %s"),
                                      io::Encoding::utf8_to_wide(type), coord.as_string()));
    if (raw.value.empty() && !raw.has_inline) return;  // no value: no cell

    const bool is_number = !raw.has_inline && type != "s" && type != "str" && type != "inlineStr" &&
                           type != "e" && type != "d";
    double number = NoNumber;
    if (is_number) {
      // A boolean may be spelled as xsd:boolean spells it.
      number = type == "b" && raw.value == "true"    ? 1
               : type == "b" && raw.value == "false" ? 0
                                                     : io::Str::to_double(raw.value, NoNumber);
      // A number cell without its number would pass for a cell read whole: the damage (a
      // byte of the value turned into a control character, say) is named before the cell
      // is made.
      if (std::isnan(number))
        throw io::Error(io::Translator::tr("Wrong number in cell %s"), coord.as_string());
    }

    Cell& cell = cell_at(coord);
    std::int32_t s =
        raw.has_style ? to_index(io::Str::to_double(raw.style.c_str(), NoNumber), 0) : 0;
    if (s > 0) {
      // A style the file does not define gives the general format and black.
      bool known = static_cast<std::size_t>(s) < looks.size();
      cell.set_format(known ? *looks[s].format : general, m_date1904);
      cell.colour = known ? looks[s].colour : Color();
    }
    if (!raw.formula.empty() || !cell.formula.empty())
      cell.formula = io::Encoding::utf8_to_wide(raw.formula.c_str());

    if (raw.has_inline) {
      cell.text = io::Encoding::utf8_to_wide(raw.inline_text.c_str());
      cell.kind = Cell::Text;
    } else if (type == "s") {
      double position = io::Str::to_double(raw.value.c_str(), NoNumber);
      std::int32_t i = to_index(std::isnan(position) ? 0 : position, -1);
      // Copied straight into the cell's own text.
      if (i >= 0 && static_cast<std::size_t>(i) < m_shared_strings.size())
        cell.text.assign(m_shared_strings[i]);
      else
        cell.text = CellText();
      cell.kind = Cell::Text;
    } else if (type == "str" || type == "inlineStr") {
      cell.text = io::Encoding::utf8_to_wide(raw.value.c_str());
      cell.kind = Cell::Text;
    } else if (type == "e") {
      cell.text = io::Encoding::utf8_to_wide(raw.value.c_str());
      cell.kind = Cell::Error;
    } else if (type == "d") {
      double serial = NoNumber, calendar = NoNumber;
      bool has_time = false;
      if (iso_moment(raw.value, m_date1904, serial, calendar, has_time)) {
        // Shown as a date even where its style gives no date format.
        static const Format date(LR"(d/m/yyyy;@)"), date_time(LR"(dd/mm/yy\ h:mm;@)");
        if (!cell.format.is_date()) cell.format = has_time ? date_time : date;
        cell.set_number(serial, m_date1904);
        // The day as written, which no serial shows before 1900-03-01 (or before 1904 in
        // the 1904 count).
        std::wstring day = cell.format.apply_day(serial, calendar);
        if (!day.empty()) cell.text = std::move(day);
      } else {
        // A text that is no date-time is kept as it stands.
        cell.text = io::Encoding::utf8_to_wide(raw.value.c_str());
        cell.kind = Cell::Text;
      }
    } else {
      cell.set_number(number, m_date1904);
    }
  });
}

void XlsxReader::read_sheet(Sheet& sheet, std::size_t index)
{
  visit_cells(index, [&](const Coord& coord) -> Cell& { return sheet.cell(coord); });
}

void XlsxReader::read_cells(std::size_t index, const CellSink& on_cell)
{
  // One scratch cell, handed on as soon as it is complete.
  Cell cell;
  Coord at;
  bool pending = false;
  visit_cells(index, [&](const Coord& coord) -> Cell& {
    if (pending) on_cell(at, cell);
    // Emptied field by field: texts the sink left keep their room for the next cell.
    cell.kind = Cell::Empty;
    cell.text = CellText();
    cell.formula = CellText();
    cell.number = Cell::Default.number;
    cell.format.code.clear();
    cell.colour = Color();
    at = coord;
    pending = true;
    return cell;
  });
  if (pending) on_cell(at, cell);
}

}  // namespace tbx::excel
