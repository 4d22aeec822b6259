#include "tbx/excel/xlsx_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include "part_reader.h"

namespace tbx::excel {

namespace {

const wchar_t* const workbook_part = L"xl/workbook.xml";

std::string_view view_of(const io::Stream& stream)
{
  return std::string_view(reinterpret_cast<const char*>(stream.data()), stream.size());
}

bool load(pugi::xml_document& doc, const io::Storage& storage, const std::wstring& name)
{
  const io::Stream* stream = storage.find_stream(name);
  if (!stream) return false;
  io::Xml::read(doc, *stream);
  return true;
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

// A relationship target to the name of its part: relative to the folder of the workbook
// part, or absolute from the package root; "." and ".." steps resolved.
std::wstring part_name(const std::wstring& target)
{
  std::wstring path = target.rfind(L'/', 0) == 0 ? target.substr(1) : L"xl/" + target;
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

// The relationship id of a workbook's sheet element, whatever prefix names its namespace.
const char* relationship_id(const pugi::xml_node& sheet)
{
  for (pugi::xml_attribute attribute : sheet.attributes()) {
    const char* colon = std::strchr(attribute.name(), ':');
    if (colon && std::strcmp(colon, ":id") == 0) return attribute.value();
  }
  return "";
}

}  // namespace

XlsxReader::XlsxReader(const std::wstring& path)
{
  m_storage.load_zip(path);
}

XlsxReader::~XlsxReader() = default;

void XlsxReader::read_sheets(Workbook& workbook)
{
  pugi::xml_document doc;
  if (!load(doc, m_storage, workbook_part))
    throw io::Error(io::Translator::tr("Can't find stream %s"), workbook_part);
  pugi::xml_node root = doc.document_element();
  m_date1904 = bool_attr(root.child("workbookPr"), "date1904");

  std::map<std::string, std::wstring> targets;
  pugi::xml_document rels;
  if (load(rels, m_storage, L"xl/_rels/workbook.xml.rels")) {
    for (pugi::xml_node relation : rels.document_element().children("Relationship"))
      if (std::strcmp(relation.attribute("TargetMode").value(), "External") != 0)
        targets[relation.attribute("Id").value()] =
            io::Encoding::utf8_to_wide(relation.attribute("Target").value());
  }
  for (pugi::xml_node sheet : root.child("sheets").children()) {
    if (sheet.type() != pugi::node_element) continue;
    workbook.append(io::Xml::read_attr(sheet, "name", L""));
    auto target = targets.find(relationship_id(sheet));
    m_sheet_parts.push_back(target == targets.end() ? std::wstring() : part_name(target->second));
  }

  read_shared_strings();
  read_theme();  // before the styles: font colours refer to theme colours
  read_styles();
}

void XlsxReader::read_shared_strings()
{
  const wchar_t* name = L"xl/sharedStrings.xml";
  const io::Stream* stream = m_storage.find_stream(name);
  if (!stream) return;
  // The declared count is not trusted for reserving: a file may claim any number.
  for (const std::string& text : detail::read_shared_strings(view_of(*stream), name))
    m_shared_strings.push_back(io::Encoding::utf8_to_wide(text.c_str()));
}

void XlsxReader::read_theme()
{
  pugi::xml_document doc;
  if (!load(doc, m_storage, L"xl/theme/theme1.xml")) return;
  pugi::xml_node scheme = doc.document_element().child("a:themeElements").child("a:clrScheme");
  for (pugi::xml_node entry : scheme.children()) {
    if (entry.type() != pugi::node_element) continue;
    // System colours (a:sysClr) give black.
    pugi::xml_node rgb = entry.child("a:srgbClr");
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

void XlsxReader::read_styles()
{
  pugi::xml_document doc;
  if (!load(doc, m_storage, L"xl/styles.xml")) return;
  pugi::xml_node root = doc.document_element();

  for (pugi::xml_node format : root.child("numFmts").children()) {
    if (format.type() != pugi::node_element) continue;
    std::int32_t id = int_attr(format, "numFmtId", -1);
    if (id != -1) m_formats[id] = Format(io::Xml::read_attr(format, "formatCode", L""));
  }

  for (pugi::xml_node font : root.child("fonts").children()) {
    if (font.type() != pugi::node_element) continue;
    pugi::xml_node colour = font.child("color");
    std::wstring rgb = io::Xml::read_attr(colour, "rgb", L"");
    if (!rgb.empty())
      m_font_colours.push_back(hex_colour(rgb));
    else
      m_font_colours.push_back(
          theme_colour(int_attr(colour, "theme", 0), io::Xml::read_attr(colour, "tint", 0.0)));
  }

  for (pugi::xml_node xf : root.child("cellXfs").children()) {
    if (xf.type() != pugi::node_element) continue;
    Style style;
    if (bool_attr(xf, "applyNumberFormat")) style.format_id = int_attr(xf, "numFmtId", 0);
    if (bool_attr(xf, "applyFont")) style.font = int_attr(xf, "fontId", 0);
    m_cell_styles.push_back(style);
  }
}

void XlsxReader::read_sheet(Sheet& sheet, std::size_t index)
{
  std::wstring name = index < m_sheet_parts.size() ? m_sheet_parts[index] : std::wstring();
  if (name.empty())
    name = io::Str::format(L"xl/worksheets/sheet%d.xml", static_cast<long long>(index + 1));
  const io::Stream* stream = m_storage.find_stream(name);
  if (!stream)
    throw io::Error(io::Translator::tr("Cannot find sheet %d in XLSX"),
                    static_cast<long long>(index + 1));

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

  detail::read_worksheet(view_of(*stream), name, [&](const detail::RawCell& raw) {
    Coord coord = cell_address(raw.reference.c_str());
    if (raw.value.empty() && !raw.has_inline) return;  // no value: no cell

    Cell& cell = sheet.cell(coord);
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

    const std::string& type = raw.type;
    if (raw.has_inline) {
      cell.text = io::Encoding::utf8_to_wide(raw.inline_text.c_str());
      cell.kind = Cell::Text;
    } else if (type == "s") {
      double number = io::Str::to_double(raw.value.c_str(), NoNumber);
      std::int32_t i = to_index(std::isnan(number) ? 0 : number, -1);
      cell.text = i >= 0 && static_cast<std::size_t>(i) < m_shared_strings.size()
                      ? m_shared_strings[i]
                      : std::wstring();
      cell.kind = Cell::Text;
    } else if (type == "str" || type == "inlineStr") {
      cell.text = io::Encoding::utf8_to_wide(raw.value.c_str());
      cell.kind = Cell::Text;
    } else if (type == "e") {
      cell.text = io::Encoding::utf8_to_wide(raw.value.c_str());
      cell.kind = Cell::Error;
    } else {
      cell.set_number(io::Str::to_double(raw.value.c_str(), NoNumber), m_date1904);
    }
  });
}

}  // namespace tbx::excel
