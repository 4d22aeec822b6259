#include "fmt/las/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <io/str.h>
#include <io/translator.h>

namespace krb::fmt::las {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Data values this close to the NULL value are missing.
constexpr double NullTolerance = 0.001;
// UTF-16 without a mark is told by its zero bytes among the first this many bytes.
constexpr std::size_t Utf16Probe = 64;

bool is_ascii(char c)
{
  return static_cast<unsigned char>(c) < 0x80;
}

// The first byte at or after from that is not ASCII; the size when there is none. Eight
// bytes at a time, as a large file is mostly ASCII numbers.
std::size_t find_non_ascii(std::string_view bytes, std::size_t from)
{
  constexpr std::uint64_t HighBits = 0x8080808080808080u;
  std::size_t i = from;
  for (std::uint64_t word; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & HighBits) break;
  }
  while (i < bytes.size() && is_ascii(bytes[i])) ++i;
  return i;
}

// Valid UTF-8 that holds a non-ASCII byte: no Cyrillic text of code page 1251 or 866 is.
// Each run of non-ASCII bytes is checked on its own, as ASCII bytes end every sequence.
bool is_utf8_text(std::string_view bytes)
{
  bool non_ascii = false;
  for (std::size_t i = find_non_ascii(bytes, 0); i < bytes.size(); i = find_non_ascii(bytes, i)) {
    std::size_t end = i;
    while (end < bytes.size() && !is_ascii(bytes[end])) ++end;
    if (!io::Encoding::is_utf8(bytes.substr(i, end - i))) return false;
    non_ascii = true;
    i = end;
  }
  return non_ascii;
}

enum class Utf16 { None, LittleEndian, BigEndian };

// The byte order of UTF-16 bytes, by their mark (mark_size 2) or, without one, by zero
// bytes at every other place of the first bytes (an ASCII header holds no zero byte).
Utf16 utf16_order(std::string_view bytes, std::size_t& mark_size)
{
  mark_size = 2;
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16::LittleEndian;
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16::BigEndian;
  mark_size = 0;
  const std::size_t probe = std::min(bytes.size(), Utf16Probe) & ~std::size_t(1);
  if (probe == 0) return Utf16::None;
  bool little = true;
  bool big = true;
  for (std::size_t i = 0; i < probe; i += 2) {
    little = little && bytes[i] != 0 && bytes[i + 1] == 0;
    big = big && bytes[i] == 0 && bytes[i + 1] != 0;
  }
  return little ? Utf16::LittleEndian : big ? Utf16::BigEndian : Utf16::None;
}

std::string utf16_to_utf8(std::string_view bytes, Utf16 order)
{
  std::u16string units(bytes.size() / 2, u'\0');
  const int high = order == Utf16::BigEndian ? 0 : 1;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto hi = static_cast<unsigned char>(bytes[2 * i + high]);
    const auto lo = static_cast<unsigned char>(bytes[2 * i + 1 - high]);
    units[i] = char16_t(hi << 8 | lo);
  }
  return io::Encoding::wide_to_utf8(io::Encoding::utf16_to_wide(units));
}

// The encoding of bytes and the size of a leading mark to pass over; UTF-16 (utf16 not None)
// must first be turned into UTF-8.
const io::Encoding& text_encoding(std::string_view bytes, const io::Encoding& chosen,
                                  std::size_t& mark_size, Utf16& utf16)
{
  utf16 = Utf16::None;
  mark_size = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    mark_size = 3;
    return io::Encoding::utf8;
  }
  utf16 = utf16_order(bytes, mark_size);
  if (utf16 != Utf16::None) return io::Encoding::utf8;
  return is_utf8_text(bytes) ? io::Encoding::utf8 : chosen;
}

bool is_line_end(char c)
{
  return c == '\n' || c == '\r';
}

bool is_data_separator(char c)
{
  return c == ' ' || c == '\t';
}

bool only_spaces(std::wstring_view text)
{
  return text.find_first_not_of(L' ') == std::wstring_view::npos;
}

std::wstring trimmed(std::wstring_view text)
{
  return io::Str::trim(text, L' ');
}

// The parts of a parameter line; false when one is missing.
bool parse_param(std::wstring_view line, Param& param)
{
  constexpr auto npos = std::wstring_view::npos;
  std::size_t dot = line.find(L'.');
  std::size_t gap = line.find(L"  ");
  if (dot == npos || gap == npos) return false;
  if (dot > gap) {
    // A mnemonic of up to three characters ends at its dot; so does a longer one padded
    // with spaces up to its dot, when a run of two spaces follows the dot. Otherwise the
    // mnemonic ends at the run and the unit is empty.
    const std::size_t gap_after_dot = line.find(L"  ", dot);
    if (gap <= 3) {
      if (gap_after_dot == npos) return false;
      gap = gap_after_dot;
    } else if (gap_after_dot != npos && only_spaces(line.substr(gap, dot - gap))) {
      gap = gap_after_dot;
    } else {
      dot = gap;
    }
  }
  const std::size_t colon = line.find(L':', gap);
  if (colon == npos) return false;
  param.name = trimmed(line.substr(0, dot));
  param.unit = trimmed(line.substr(dot + 1, gap - dot));
  param.value = trimmed(line.substr(gap, colon - gap));
  param.description = trimmed(line.substr(colon + 1));
  return true;
}

}  // namespace

Param ReadUtils::read_param(std::wstring_view line, unsigned row)
{
  Param param;
  if (!parse_param(line, param)) throw ReadError(row, io::Translator::tr("Can't read section"));
  return param;
}

LineReader::LineReader(std::string bytes, const io::Encoding& encoding)
    : m_text(std::move(bytes)), m_bytes(m_text)
{
  start(encoding);
}

LineReader::LineReader(std::unique_ptr<char[]> bytes, std::size_t size,
                       const io::Encoding& encoding)
    : m_buffer(std::move(bytes)), m_bytes(m_buffer.get(), size)
{
  start(encoding);
}

void LineReader::start(const io::Encoding& encoding)
{
  std::size_t mark_size;
  Utf16 utf16;
  m_encoding = &text_encoding(m_bytes, encoding, mark_size, utf16);
  if (utf16 != Utf16::None) {
    m_text = utf16_to_utf8(m_bytes.substr(mark_size), utf16);
    m_buffer.reset();
    m_bytes = m_text;
    mark_size = 0;
  }
  m_end = mark_size;
  advance();
  if (!at_end() && !is_section()) skip_section();
}

std::string_view LineReader::line() const
{
  if (at_end()) return {};
  return m_bytes.substr(m_begin, m_end - m_begin);
}

std::wstring LineReader::decode(std::string_view bytes) const
{
  return io::Encoding::narrow_to_wide(bytes, *m_encoding);
}

void LineReader::advance()
{
  const std::size_t size = m_bytes.size();
  std::size_t pos = m_end;
  while (pos < size && is_line_end(m_bytes[pos])) ++pos;
  if (pos >= size) {
    m_begin = npos;
    m_end = size;
    return;
  }
  const char* data = m_bytes.data();
  if (m_next_lf <= pos) {
    const void* lf = std::memchr(data + pos, '\n', size - pos);
    m_next_lf = lf ? std::size_t(static_cast<const char*>(lf) - data) : size;
  }
  // A CR before the line feed ends the line first (CRLF and CR-only files).
  const void* cr = std::memchr(data + pos, '\r', m_next_lf - pos);
  m_begin = pos;
  m_end = cr ? std::size_t(static_cast<const char*>(cr) - data) : m_next_lf;
}

std::wstring LineReader::current() const
{
  std::wstring text = decode(line());
  // A tab in a header line counts as two spaces, so it can part a mnemonic from its value.
  if (text.find(L'\t') == std::wstring::npos) return text;
  std::wstring spaced;
  spaced.reserve(text.size() + 8);
  for (wchar_t c : text) {
    if (c == L'\t')
      spaced += L"  ";
    else
      spaced += c;
  }
  return spaced;
}

bool LineReader::is_section() const
{
  const std::string_view text = line();
  return text.size() > 1 && text[0] == '~';
}

wchar_t LineReader::section_letter() const
{
  if (!is_section()) return 0;
  const std::string_view text = line();
  if (is_ascii(text[1])) return wchar_t(text[1]);
  const std::wstring decoded = decode(text.substr(1, 4));
  return decoded.empty() ? 0 : decoded[0];
}

bool LineReader::is_skipped() const
{
  const std::string_view text = line();
  return text.empty() || text[0] == ';' || text[0] == '#';
}

bool LineReader::next()
{
  while (!at_end()) {
    advance();
    ++m_index;
    if (at_end()) return false;
    if (!is_skipped()) return true;
  }
  return false;
}

void LineReader::skip_section()
{
  while (next() && !is_section()) {
  }
}

Param LineReader::read_current_param() const
{
  return ReadUtils::read_param(trimmed(current()), m_index);
}

Section LineReader::read_section(bool free_text)
{
  Section section;
  while (next() && !is_section()) {
    if (!free_text) {
      section.push_back(read_current_param());
      continue;
    }
    Param param;
    std::wstring text = trimmed(current());
    if (!parse_param(text, param)) param.value = std::move(text);
    section.push_back(std::move(param));
  }
  return section;
}

std::size_t LineReader::read_numbers(std::vector<double>& values) const
{
  const std::string_view text = line();
  std::size_t count = 0;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && is_data_separator(text[i])) ++i;
    if (i == text.size()) break;
    std::size_t end = i;
    while (end < text.size() && !is_data_separator(text[end])) ++end;
    ++count;
    // Only the count matters beyond the columns: the line is refused then.
    if (count <= values.size()) {
      const char* first = text.data() + i;
      const char* last = text.data() + end;
      double value;
      const auto result = std::from_chars(first, last, value);
      // Plain numbers are read here; anything else (a sign, a letter, another blank) the
      // way the text routine reads it, a missing value when it is no number.
      if (result.ec != std::errc() || result.ptr != last || std::isnan(value))
        value = io::Str::to_double(decode(text.substr(i, end - i)), NaN);
      values[count - 1] = value;
    }
    i = end;
  }
  return count;
}

tbx::Table<double> LineReader::read_data(const Section& well, const Section& curves)
{
  const double null = well.get(L"NULL").as_double();
  const auto columns = static_cast<unsigned>(curves.size());
  tbx::Table<double> table;
  table.set_col_count(columns);
  std::vector<double> values(columns);
  while (next() && !is_section()) {
    const std::size_t count = read_numbers(values);
    if (count == 0) continue;
    if (count != columns)
      throw ReadError(m_index, io::Str::format(io::Translator::tr("Invalid data count %d"),
                                               static_cast<long long>(count)));
    auto& row = table.append_row();
    for (unsigned c = 0; c < columns; ++c)
      row[c] = std::fabs(values[c] - null) < NullTolerance ? NaN : values[c];
  }
  return table;
}

}  // namespace krb::fmt::las
