// BIFF5/BIFF8 records of the workbook stream: the globals and the cells of one sheet.

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <io/encoding.h>

#include "text.h"
#include "xls/workbook.h"

namespace xls {
namespace {

[[noreturn]] void damaged(const char* what)
{
  throw Error(Error::Reason::damaged, what);
}

std::uint16_t u16(const std::uint8_t* p)
{
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t u32(const std::uint8_t* p)
{
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

double f64_from_bits(std::uint64_t bits)
{
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double f64(const std::uint8_t* p)
{
  return f64_from_bits(std::uint64_t(u32(p + 4)) << 32 | u32(p));
}

// An RK number: a 30-bit integer or the high 30 bits of a double, possibly times 100.
double rk(std::uint32_t value)
{
  double number = (value & 2) ? double(static_cast<std::int32_t>(value) >> 2)
                              : f64_from_bits(std::uint64_t(value & 0xFFFFFFFCu) << 32);
  return (value & 1) ? number / 100 : number;
}

struct Record {
  std::uint16_t id = 0;
  const std::uint8_t* data = nullptr;
  std::uint16_t size = 0;
};

// Walks the records of the stream from a position; a header or body that runs past
// the end of the stream is damage.
class Records {
 public:
  Records(const std::vector<std::uint8_t>& stream, std::size_t position)
      : m_stream(stream), m_position(position)
  {
  }

  bool at_end() const { return m_position >= m_stream.size(); }

  Record next()
  {
    Record record = peek();
    m_position += 4 + record.size;
    return record;
  }

  Record peek() const
  {
    if (m_stream.size() - m_position < 4) damaged("record header cut off");
    const std::uint8_t* p = m_stream.data() + m_position;
    Record record{u16(p), p + 4, u16(p + 2)};
    if (record.size > m_stream.size() - m_position - 4) damaged("record runs past the stream");
    return record;
  }

  bool next_is(std::uint16_t id) const
  {
    return m_stream.size() - m_position >= 4 && u16(m_stream.data() + m_position) == id;
  }

 private:
  const std::vector<std::uint8_t>& m_stream;
  std::size_t m_position;
};

// A record with the CONTINUE records after it, read as one: plain bytes run on across
// the records, characters of a string start each continuation with a new flags byte.
class Chain {
 public:
  explicit Chain(Record first) { m_parts.push_back(first); }

  // Takes the CONTINUE records that follow.
  void extend(Records& records)
  {
    while (records.next_is(CONTINUE)) m_parts.push_back(records.next());
  }

  bool at_end()
  {
    settle();
    return m_part == m_parts.size();
  }

  std::uint8_t u8()
  {
    settle();
    if (m_part == m_parts.size()) damaged("record too short");
    return m_parts[m_part].data[m_offset++];
  }

  // Operands of | are unsequenced: each byte is read in its own statement.
  std::uint16_t u16()
  {
    std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | u8() << 8);
  }
  std::uint32_t u32()
  {
    std::uint32_t low = u16();
    return low | std::uint32_t(u16()) << 16;
  }

  void skip(std::size_t count)
  {
    while (count > 0) {
      settle();
      if (m_part == m_parts.size()) damaged("record too short");
      std::size_t step = std::min<std::size_t>(count, m_parts[m_part].size - m_offset);
      m_offset += step;
      count -= step;
    }
  }

  // Characters of a BIFF8 string, compressed (one byte each) or UTF-16.
  void chars(std::size_t count, bool wide, std::string& out)
  {
    std::u16string units;
    while (count > 0) {
      if (m_part == m_parts.size() || m_offset == m_parts[m_part].size) {
        // The characters go on in the next CONTINUE record, behind a flags byte of its own.
        if (m_part + 1 >= m_parts.size()) damaged("string runs past its record");
        ++m_part;
        m_offset = 0;
        if (m_parts[m_part].size == 0) damaged("empty continuation");
        wide = m_parts[m_part].data[m_offset++] & 1;
      }
      const Record& part = m_parts[m_part];
      std::size_t take = std::min(count, (part.size - m_offset) / (wide ? 2 : 1));
      const std::uint8_t* p = part.data + m_offset;
      if (wide) {
        for (std::size_t i = 0; i < take; ++i) units += char16_t(xls::u16(p + 2 * i));
      } else {
        for (std::size_t i = 0; i < take; ++i) units += char16_t(p[i]);
      }
      m_offset += take * (wide ? 2 : 1);
      count -= take;
      if (count > 0 && m_offset != part.size) damaged("character cut by a record boundary");
    }
    // A surrogate without its partner becomes U+FFFD.
    out += io::Encoding::wide_to_utf8(io::Encoding::utf16_to_wide(units));
  }

  // Bytes that stay in one record (8-bit texts of BIFF5).
  const std::uint8_t* bytes(std::size_t count)
  {
    settle();
    if (m_part == m_parts.size() || m_parts[m_part].size - m_offset < count)
      damaged("string runs past its record");
    const std::uint8_t* p = m_parts[m_part].data + m_offset;
    m_offset += count;
    return p;
  }

  std::size_t size_left() const
  {
    std::size_t left = 0;
    for (std::size_t i = m_part; i < m_parts.size(); ++i)
      left += m_parts[i].size - (i == m_part ? m_offset : 0);
    return left;
  }

 private:
  // Steps over finished records so that reads start in one with bytes left.
  void settle()
  {
    while (m_part < m_parts.size() && m_offset == m_parts[m_part].size) {
      ++m_part;
      m_offset = 0;
    }
  }

  std::vector<Record> m_parts;
  std::size_t m_part = 0;
  std::size_t m_offset = 0;
};

// How strings are stored: BIFF8 as (possibly compressed) UTF-16 with a flags byte,
// BIFF5 as 8-bit characters of the code page.
struct Strings {
  int biff;
  const Codepage& codepage;

  // A string with its length in one (length_bytes 1) or two bytes.
  std::string read(Chain& chain, int length_bytes) const
  {
    std::string out;
    read(chain, length_bytes, out);
    return out;
  }

  // The same into out (cleared first), whose room is kept from string to string.
  void read(Chain& chain, int length_bytes, std::string& out) const
  {
    out.clear();
    std::size_t length = length_bytes == 1 ? chain.u8() : chain.u16();
    if (biff >= 8) {
      std::uint8_t flags = chain.u8();
      std::size_t runs = (flags & 0x08) ? chain.u16() : 0;
      std::size_t phonetic = (flags & 0x04) ? chain.u32() : 0;
      chain.chars(length, flags & 0x01, out);
      chain.skip(runs * 4);
      chain.skip(phonetic);
    } else {
      codepage.append(out, chain.bytes(length), length);
    }
  }
};

// MULRK and MULBLANK: the row, the first column, one item per column, the last column.
template <typename Visit>
void for_each_item(const Record& record, std::size_t item_size, Visit visit)
{
  if (record.size < 6 || (record.size - 6) % item_size != 0) damaged("cell list of a wrong size");
  std::size_t count = (record.size - 6) / item_size;
  std::uint16_t first = u16(record.data + 2);
  if (first + count > 0x10000) damaged("cell list past the last column");
  for (std::size_t i = 0; i < count; ++i)
    visit(static_cast<std::uint16_t>(first + i), record.data + 4 + item_size * i);
}

// What a record does to a formula's string result that waits for its STRING record: cell
// records (and the STRING itself) end the wait; a formula with a string result starts it;
// SHRFMLA, ARRAY, TABLE and the other records may stand between and keep it.
enum class Wait { keep, end };

// The cells of one sheet, record by record, in file order, each given as it is read.
class SheetReader {
 public:
  using OnCell = std::function<void(const Cell&)>;

  SheetReader(Records& records, const std::vector<std::string>& sst, int biff,
              std::uint16_t codepage, const OnCell& on_cell)
      : m_records(records), m_sst(sst), m_biff(biff), m_codepage(codepage), m_on_cell(on_cell)
  {
  }

  Dimensions read()
  {
    int depth = 0;  // charts and other substreams inside the sheet have BOF..EOF of their own
    for (;;) {
      if (m_records.at_end()) damaged("sheet without EOF");
      const Record record = m_records.next();
      if (record.id == BOF) {
        ++depth;
      } else if (record.id == EOF_RECORD) {
        if (depth == 0) break;
        --depth;
      } else if (depth == 0 && cell_record(record) == Wait::end) {
        give_pending();
      }
    }
    give_pending();
    return m_dimensions;
  }

 private:
  Wait cell_record(const Record& record)
  {
    switch (record.id) {
      case NUMBER:
        return number(record);
      case RK:
        return rk_number(record);
      case MULRK:
        return rk_numbers(record);
      case BLANK:
        return blank(record);
      case MULBLANK:
        return blanks(record);
      case LABELSST:
        return shared_text(record);
      case LABEL:
      case RSTRING:
        return text(record);
      case BOOLERR:
        return boolean_or_error(record);
      case FORMULA:
      case FORMULA_OLD:
        return formula(record);
      case STRING:
        return formula_string(record);
      case DIMENSIONS:
        return dimensions(record);
      default:
        return Wait::keep;
    }
  }

  Wait number(const Record& record)
  {
    Cell& cell = cell_of(record, 14);
    cell.value = Value::number;
    cell.number = f64(record.data + 6);
    return give(cell);
  }

  Wait rk_number(const Record& record)
  {
    Cell& cell = cell_of(record, 10);
    cell.value = Value::number;
    cell.number = rk(u32(record.data + 6));
    return give(cell);
  }

  // MULRK: items of six bytes, the format index and an RK number.
  Wait rk_numbers(const Record& record)
  {
    for_each_item(record, 6, [&](std::uint16_t column, const std::uint8_t* item) {
      Cell& cell = start(record, column, u16(item));
      cell.value = Value::number;
      cell.number = rk(u32(item + 2));
      give(cell);
    });
    return Wait::end;
  }

  Wait blank(const Record& record) { return give(cell_of(record, 6)); }

  // MULBLANK: items of two bytes, the format index.
  Wait blanks(const Record& record)
  {
    for_each_item(record, 2, [&](std::uint16_t column, const std::uint8_t* item) {
      give(start(record, column, u16(item)));
    });
    return Wait::end;
  }

  Wait shared_text(const Record& record)
  {
    Cell& cell = cell_of(record, 10);
    cell.value = Value::text;
    const std::uint32_t index = u32(record.data + 6);
    // An index past the table gives an empty text.
    if (index < m_sst.size()) cell.text.assign(m_sst[index]);
    return give(cell);
  }

  // LABEL and RSTRING: the text stands in the record (and its CONTINUE records).
  Wait text(const Record& record)
  {
    need(record, 6);
    Chain chain(record);
    chain.extend(m_records);
    chain.skip(6);
    Cell& cell = start(record, u16(record.data + 2), u16(record.data + 4));
    m_strings.read(chain, 2, cell.text);
    cell.value = Value::text;
    return give(cell);
  }

  Wait boolean_or_error(const Record& record)
  {
    Cell& cell = cell_of(record, 8);
    cell.value = record.data[7] ? Value::error : Value::boolean;
    cell.number = record.data[6];
    return give(cell);
  }

  // A formula keeps its cached result; a string result comes in the STRING record after it.
  Wait formula(const Record& record)
  {
    Cell& cell = cell_of(record, 14);
    const std::uint8_t* result = record.data + 6;
    if (u16(result + 6) != 0xFFFF) {
      cell.value = Value::number;
      cell.number = f64(result);
      return give(cell);
    }
    switch (result[0]) {
      case 0:
        std::swap(m_pending, m_cell);
        m_has_pending = true;
        return Wait::keep;
      case 1:
        cell.value = Value::boolean;
        cell.number = result[2];
        break;
      case 2:
        cell.value = Value::error;
        cell.number = result[2];
        break;
      case 3:
        cell.value = Value::text;
        break;
      default:
        break;
    }
    return give(cell);
  }

  // STRING: the string result of the formula before it; without one it is ignored.
  Wait formula_string(const Record& record)
  {
    if (!m_has_pending) return Wait::keep;
    Chain chain(record);
    chain.extend(m_records);
    m_strings.read(chain, 2, m_pending.text);
    m_pending.value = Value::text;
    give_pending();
    return Wait::end;
  }

  // The first DIMENSIONS record that can be read counts.
  Wait dimensions(const Record& record)
  {
    if (m_dimensions_seen) return Wait::keep;
    const std::uint8_t* d = record.data;
    if (m_biff >= 8 && record.size >= 12) {
      m_dimensions = {u32(d), u32(d + 4), u16(d + 8), u16(d + 10)};
      m_dimensions_seen = true;
    } else if (m_biff < 8 && record.size >= 8) {
      m_dimensions = {u16(d), u16(d + 2), u16(d + 4), u16(d + 6)};
      m_dimensions_seen = true;
    }
    return Wait::keep;
  }

  // The next cell, in the one cell that is reused; a formula still waiting for its string
  // result goes first, without it, as a cell record ends the wait.
  Cell& start(const Record& record, std::uint16_t column, std::uint16_t xf)
  {
    give_pending();
    m_cell.id = record.id;
    m_cell.row = u16(record.data);
    m_cell.column = column;
    m_cell.xf = xf;
    m_cell.value = Value::none;
    m_cell.number = 0;
    m_cell.text.clear();
    return m_cell;
  }

  // The cell of a record that starts with its row, column and format index.
  Cell& cell_of(const Record& record, std::size_t size)
  {
    need(record, size);
    return start(record, u16(record.data + 2), u16(record.data + 4));
  }

  Wait give(const Cell& cell)
  {
    m_on_cell(cell);
    return Wait::end;
  }

  void give_pending()
  {
    if (!m_has_pending) return;
    m_has_pending = false;
    m_on_cell(m_pending);
  }

  static void need(const Record& record, std::size_t size)
  {
    if (record.size < size) damaged("cell record too short");
  }

  Records& m_records;
  const std::vector<std::string>& m_sst;
  int m_biff;
  Codepage m_codepage;
  Strings m_strings{m_biff, m_codepage};
  const OnCell& m_on_cell;
  Dimensions m_dimensions;
  bool m_dimensions_seen = false;
  Cell m_cell;
  // A formula whose string result comes in the next STRING record.
  Cell m_pending;
  bool m_has_pending = false;
};

// One cell per coordinate, ordered by row, then column: the later of two records for one
// cell wins, as in a grid filled in file order.
void keep_last_per_cell(std::vector<Cell>& cells)
{
  auto key = [](const Cell& cell) { return std::uint32_t(cell.row) << 16 | cell.column; };
  const bool ordered =
      std::adjacent_find(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
        return key(a) >= key(b);
      }) == cells.end();
  if (ordered) return;
  std::stable_sort(cells.begin(), cells.end(),
                   [&](const Cell& a, const Cell& b) { return key(a) < key(b); });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (kept > 0 && key(cells[kept - 1]) == key(cells[i]))
      cells[kept - 1] = std::move(cells[i]);
    else if (kept != i)
      cells[kept++] = std::move(cells[i]);
    else
      ++kept;
  }
  cells.resize(kept);
}

}  // namespace

Workbook Workbook::from_stream(std::vector<std::uint8_t> stream)
{
  Workbook book;
  book.m_stream = std::move(stream);
  book.parse_globals();
  return book;
}

void Workbook::parse_globals()
{
  Records records(m_stream, 0);
  if (!records.next_is(BOF)) throw Error(Error::Reason::not_excel, "no BIFF5/BIFF8 workbook");
  Record bof = records.next();
  if (bof.size < 4) damaged("BOF too short");
  m_biff = u16(bof.data) == 0x0500 ? 5 : 8;
  if (u16(bof.data + 2) != 0x0005) throw Error(Error::Reason::not_excel, "no workbook globals");

  std::vector<Record> boundsheets;
  for (;;) {
    if (records.at_end()) damaged("workbook globals without EOF");
    Record record = records.next();
    switch (record.id) {
      case EOF_RECORD:
        break;
      case FILEPASS:
        throw Error(Error::Reason::encrypted, "the workbook is encrypted");
      case CODEPAGE:
        if (record.size >= 2) m_codepage = u16(record.data);
        continue;
      case DATEMODE:
        if (record.size >= 2) m_date1904 = u16(record.data) == 1;
        continue;
      case BOUNDSHEET:
        boundsheets.push_back(record);
        continue;
      case SST:
        if (m_biff >= 8) {
          Chain chain(record);
          chain.extend(records);
          Codepage unused(m_codepage);  // BIFF8 texts are Unicode
          Strings strings{m_biff, unused};
          chain.u32();  // total count of uses
          std::uint32_t unique = chain.u32();
          // Not trusted for reserving: each string takes at least three bytes.
          m_sst.reserve(std::min<std::size_t>(unique, chain.size_left() / 3));
          for (std::uint32_t i = 0; i < unique && !chain.at_end(); ++i)
            m_sst.push_back(strings.read(chain, 2));
        }
        continue;
      default:
        continue;
    }
    break;
  }

  // Names are read after the code page, which BIFF5 names depend on, whatever the order.
  Codepage codepage(m_codepage);
  Strings strings{m_biff, codepage};
  for (const Record& record : boundsheets) {
    Chain chain(record);
    SheetInfo info;
    info.offset = chain.u32();
    info.visibility = chain.u8();
    info.type = chain.u8();
    info.name = strings.read(chain, 1);
    m_sheets.push_back(std::move(info));
  }
}

Dimensions Workbook::read_sheet(std::size_t index,
                                const std::function<void(const Cell&)>& on_cell) const
{
  const SheetInfo& info = m_sheets.at(index);
  if (info.offset >= m_stream.size()) damaged("sheet offset past the stream");
  Records records(m_stream, info.offset);
  if (!records.next_is(BOF)) damaged("no BOF at the sheet's offset");
  records.next();
  return SheetReader(records, m_sst, m_biff, m_codepage, on_cell).read();
}

Sheet Workbook::read_sheet(std::size_t index) const
{
  Sheet sheet;
  sheet.dimensions = read_sheet(index, [&](const Cell& cell) { sheet.cells.push_back(cell); });
  keep_last_per_cell(sheet.cells);
  return sheet;
}

}  // namespace xls
