/*
 * Turns the tagged items of a stream into rectangles, pens, fonts, raw text and table contents.
 * The free functions look up a fixed set of tags directly and fall back to defaults for absent
 * ones. ItemIndex instead maps the tags once, for objects whose items are numbered upwards from a
 * base tag. TableStream settles the column and row counts in its constructor, and its read methods
 * size their results by those counts.
 */
#include "fmt/krd/items.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <io/encoding.h>
#include <io/error.h>
#include <io/translator.h>

#include <krb/fmt/krd/objects.h>

namespace krb::fmt::krd {

namespace {

constexpr std::int32_t TagRectFloat = 18;
constexpr std::int32_t TagPenColor = 0x1600;
constexpr std::int32_t TagPenStyle = 0x1601;
constexpr std::int32_t TagPenWidth = 0x1602;
constexpr std::int32_t TagFontRecord = 0x100;
constexpr std::int32_t TagFontAlign = 0x101;
constexpr std::int32_t TagFontColor = 0x102;
constexpr std::int32_t TagFontSize = 0x105;
constexpr std::size_t FontRecordSize = 60;

constexpr std::int32_t TagTableCols = 0x1302;
constexpr std::int32_t TagTableRows = 0x1303;
constexpr std::int32_t TagDefaultWidth = 0x1308;
constexpr std::int32_t TagWidths = 0x1309;
constexpr std::int32_t TagDefaultHeight = 0x130A;
constexpr std::int32_t TagHeights = 0x130B;
constexpr std::int32_t TagCellColor = 0xF00000;
constexpr std::int32_t TagCellText = 0xFF0000;

// Builds the value from single bytes, lowest first, so neither the alignment of p nor the byte
// order of the host matters. The bytes 90 01 00 00 give 0x190, which is 400. Four readable bytes
// are required at p.
std::int32_t int32_at(const unsigned char* p)
{
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<std::int32_t>(v);
}

void put_int32(std::vector<unsigned char>& out, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

Sizes read_sizes(const io::CompoundStream& items, std::int32_t tag, std::int32_t default_tag,
                 std::size_t n)
{
  return Sizes(read_doubles(items, tag, n), items.get_float(default_tag, gx::NaN));
}

// Clamping to one above the limit keeps an oversized count recognisable after the narrowing:
// 4294967301 would otherwise wrap to 5 and pass as a small table. The clamped value still fails
// the cell check in the TableStream constructor.
std::uint32_t table_count(std::int64_t count)
{
  if (count < 0) throw io::Error(io::Translator::tr("Invalid table size %d"), count);
  return static_cast<std::uint32_t>(std::min<std::int64_t>(count, TableStream::MaxCells + 1));
}

}  // namespace

// emplace keeps the entry already there, so the first of several items with the same tag wins. The
// map holds pointers into the stream's item list, which therefore must not change while the index
// is in use.
ItemIndex::ItemIndex(const io::CompoundStream& items) : m_items(items)
{
  m_first.reserve(items.items().size());
  for (const auto& item : items.items()) m_first.emplace(item.tag, &item);
}

// Rebuilds the item as a minimal stream: four bytes of tag, four bytes of size, then the payload.
// An item of 3 bytes makes a buffer of 11. This lets callers use the ordinary typed getters
// without searching the full stream again.
io::CompoundStream ItemIndex::item(std::int32_t tag) const
{
  auto it = m_first.find(tag);
  if (it == m_first.end()) return io::CompoundStream();
  const io::CompoundStream::Item& item = *it->second;
  std::vector<unsigned char> bytes;
  bytes.reserve(item.size + 8);
  put_int32(bytes, static_cast<std::uint32_t>(tag));
  put_int32(bytes, static_cast<std::uint32_t>(item.size));
  bytes.insert(bytes.end(), m_items.data(item), m_items.data(item) + item.size);
  return io::CompoundStream(std::move(bytes));
}

std::vector<std::int64_t> ItemIndex::present(std::int64_t first, std::int64_t count) const
{
  std::vector<std::int64_t> found;
  for (const auto& entry : m_first) {
    // The subtraction is done in 64 bits, so a very negative tag cannot overflow into the accepted
    // range.
    const std::int64_t i = std::int64_t(entry.first) - first;
    if (i >= 0 && i < count) found.push_back(i);
  }
  // The map is unordered, so the ascending order promised to callers comes from this sort.
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<double> read_doubles(const io::CompoundStream& items, std::int32_t tag, std::size_t n)
{
  std::vector<double> values(n, 0.0);
  if (n > 0) items.get_bin(tag, values.data(), n * sizeof(double));
  return values;
}

std::int64_t decimal_name(const std::wstring& name, std::size_t prefix_length)
{
  // At most ten digits are accepted, which keeps the value below 10,000,000,000 and the 64-bit
  // arithmetic free of overflow. A name no longer than its prefix has no digits and is refused as
  // well.
  if (name.size() <= prefix_length || name.size() - prefix_length > 10) return -1;
  const std::wstring digits = name.substr(prefix_length);
  // Refusing leading zeros gives each number a single spelling, so "7" and "07" cannot both claim
  // entry 7.
  if (digits.size() > 1 && digits[0] == L'0') return -1;
  std::int64_t value = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

// A nonzero flag selects the floating-point tags 8 to 11, otherwise the integer tags 1 to 4 are
// used. An absent coordinate is NaN in the first form and 0 in the second.
gx::Rect read_rect(const io::CompoundStream& items)
{
  if (items.get_int(TagRectFloat, 0) != 0)
    return gx::Rect(items.get_float(8, gx::NaN), items.get_float(9, gx::NaN),
                    items.get_float(10, gx::NaN), items.get_float(11, gx::NaN));
  return gx::Rect(double(items.get_int(1, 0)), double(items.get_int(2, 0)),
                  double(items.get_int(3, 0)), double(items.get_int(4, 0)));
}

gx::Pen read_pen(const io::CompoundStream& items, double default_width)
{
  gx::Pen pen;
  pen.color = gx::Color(static_cast<std::uint32_t>(items.get_int(TagPenColor, 0)));
  pen.width = items.get_float(TagPenWidth, default_width);
  // The getter's default covers only an absent item; a width stored as NaN is replaced here.
  if (std::isnan(pen.width)) pen.width = default_width;
  switch (items.get_int(TagPenStyle, 0)) {
    case 1:
      pen.style = gx::Pen::Dash;
      break;
    case 2:
      pen.style = gx::Pen::Dot;
      break;
    case 3:
      pen.style = gx::Pen::DashDot;
      break;
    default:
      pen.style = gx::Pen::Solid;
      break;
  }
  return pen;
}

gx::Font read_font(const io::CompoundStream& items)
{
  gx::Font font;
  unsigned char record[FontRecordSize];
  // The record supplies the style flags, angle and face name. Size, colour and alignment have
  // items of their own and are read even when the record is absent.
  if (items.get_bin(TagFontRecord, record, sizeof record)) {
    font.bold = int32_at(record + 16) > 699;
    font.italic = record[20] != 0;
    font.underline = record[21] != 0;
    font.strikeout = record[22] != 0;
    // Integer division drops the last digit and the sign is reversed: 905 becomes -90.
    font.angle = -(int32_at(record + 12) / 10);
    const char* face = reinterpret_cast<const char*>(record + 28);
    // The face name has 32 bytes and may fill them without a terminator, so the length search is
    // bounded by the end of the record.
    font.name = io::Encoding::narrow_to_wide(std::string(face, strnlen(face, FontRecordSize - 28)),
                                             io::Encoding::cp1251);
  }
  font.size = double(items.get_int(TagFontSize, 12));
  font.color = gx::Color(static_cast<std::uint32_t>(items.get_int(TagFontColor, 0)));
  const std::int64_t align = items.get_int(TagFontAlign, 0);
  // Bits 0 and 1 hold the first alignment and bits 2 and 3 the second: 9 is binary 1001 and gives
  // 1 and 2.
  font.align = gx::Align2(std::int32_t(align & 3), std::int32_t(align >> 2 & 3));
  return font;
}

// Returns the bytes undecoded and removes at most one trailing zero byte. An absent item and an
// empty one both give an empty string.
std::string read_bytes_text(const io::CompoundStream& items, std::int32_t tag)
{
  const io::CompoundStream::Item* item = items.find(tag);
  if (!item) return std::string();
  std::string text(reinterpret_cast<const char*>(items.data(*item)), item->size);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

TableStream::TableStream(const std::vector<unsigned char>& bytes)
    : m_items(std::make_shared<io::CompoundStream>(bytes))
{
  m_cols = table_count(m_items->get_int(TagTableCols, 0));
  m_rows = table_count(m_items->get_int(TagTableRows, 0));
  // Each dimension counts as at least 1, so a table with no rows but a huge number of columns is
  // still refused; a plain product would be 0. The product is formed in 64 bits to avoid wrapping.
  const std::int64_t cells = std::int64_t(std::max(m_cols, 1u)) * std::max(m_rows, 1u);
  if (cells > MaxCells)
    throw io::Error(io::Translator::tr("Table of %d cells is too large"), cells);
}

Table TableStream::read_cells() const
{
  Table table(ColorCell(std::wstring(), gx::Color(0), gx::Color::WHITE));
  table.resize(m_cols, m_rows);
  // Each cell needs two look-ups, so the index saves two scans of the whole stream per cell.
  const ItemIndex index(*m_items);
  for (std::uint32_t r = 0; r < m_rows; ++r) {
    for (std::uint32_t c = 0; c < m_cols; ++c) {
      // Cells are numbered row by row: with 3 columns, row 1 and column 2 give 5, and the cell's
      // text and colour sit 5 above their base tags.
      const std::int32_t at = std::int32_t(r * m_cols + c);
      ColorCell& cell = table.rows[r][c];
      cell.text = index.item(TagCellText + at).get_string(TagCellText + at);
      cell.color = gx::Color(
          static_cast<std::uint32_t>(index.item(TagCellColor + at).get_int(TagCellColor + at, 0)));
    }
  }
  return table;
}

Sizes TableStream::read_widths() const
{
  return read_sizes(*m_items, TagWidths, TagDefaultWidth, m_cols);
}

Sizes TableStream::read_heights() const
{
  return read_sizes(*m_items, TagHeights, TagDefaultHeight, m_rows);
}

gx::Font TableStream::read_font() const
{
  // The qualification is needed because the member of the same name hides the free function inside
  // this class.
  return krd::read_font(*m_items);
}

}  // namespace krb::fmt::krd
