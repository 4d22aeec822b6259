#include "fmt/las/reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/parallel.h>
#include <io/error.h>
#include <io/memory.h>
#include <io/number.h>
#include <io/processors.h>
#include <io/str.h>
#include <io/translator.h>

namespace krb::fmt::las {

namespace {

// Data values this close to the NULL value are missing.
constexpr double NullTolerance = 0.001;
// UTF-16 without a mark is told by its zero bytes among the first this many bytes.
constexpr std::size_t Utf16Probe = 64;
// Beyond this many rows the table grows as it fills rather than on a guess.
constexpr std::uint64_t MaxReservedRows = std::uint64_t(1) << 24;
// Files are read through a window of this many bytes, larger only for a longer line.
constexpr std::size_t WindowSize = std::size_t(1) << 20;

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

// Tells valid UTF-8 that holds a non-ASCII byte (no Cyrillic text of code page 1251 or 866
// is) over text fed in pieces. Each run of non-ASCII bytes is checked on its own, as ASCII
// bytes end every sequence; a run cut by the end of a piece is carried into the next.
class Utf8Scan {
 public:
  void feed(std::string_view bytes)
  {
    std::size_t i = 0;
    if (!m_run.empty()) {
      while (i < bytes.size() && !is_ascii(bytes[i])) ++i;
      m_run.append(bytes.substr(0, i));
      if (i == bytes.size()) {
        bound_run();
        return;
      }
      check(m_run);
      m_run.clear();
    }
    for (i = find_non_ascii(bytes, i); i < bytes.size() && m_valid; i = find_non_ascii(bytes, i)) {
      std::size_t end = i;
      while (end < bytes.size() && !is_ascii(bytes[end])) ++end;
      if (end == bytes.size()) {
        m_run.assign(bytes.substr(i));
        bound_run();
        return;
      }
      check(bytes.substr(i, end - i));
      i = end;
    }
  }

  bool result()
  {
    finish();
    return m_non_ascii && m_valid;
  }

  // Checks the run carried to the end.
  void finish()
  {
    if (!m_run.empty()) check(m_run);
    m_run.clear();
  }
  bool non_ascii() const { return m_non_ascii; }
  bool valid() const { return m_valid; }

 private:
  // Sequences are at most 4 bytes long.
  static constexpr std::size_t MaxCarry = 64;

  void check(std::string_view run)
  {
    m_non_ascii = true;
    m_valid = m_valid && io::Encoding::is_utf8(run);
  }

  // Checks the carried run up to its last byte that is no continuation byte: a valid run
  // parts into valid sequences exactly there, so the carry stays short.
  void bound_run()
  {
    if (m_run.size() <= MaxCarry) return;
    std::size_t cut = m_run.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_run[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = m_run.size();  // a lead byte with too many continuations: invalid
    check(std::string_view(m_run).substr(0, cut));
    m_run.erase(0, cut);
  }

  std::string m_run;
  bool m_non_ascii = false;
  bool m_valid = true;
};

bool is_utf8_text(std::string_view bytes)
{
  Utf8Scan scan;
  scan.feed(bytes);
  return scan.result();
}

// Whether a file is UTF-8 text with a non-ASCII byte, judged on every core, a stretch of the
// file each: a run of non-ASCII bytes is checked whole by the stretch it starts in, which reads
// on past its end for it, and the stretch after passes over the rest of it.
bool is_utf8_file(const io::FileReader& file, std::uint64_t stretch)
{
  constexpr std::size_t WindowBytes = std::size_t(64) << 10;
  const std::uint64_t size = file.size();
  const auto count = std::size_t(std::max<std::uint64_t>(1, (size + stretch - 1) / stretch));
  std::vector<char> non_ascii(count, 0), valid(count, 1);
  gx::parallel_for(count, [&](std::size_t k) {
    const std::unique_ptr<char[]> window(new char[WindowBytes]);
    const char* const w = window.get();
    const std::uint64_t end = std::min(size, (k + 1) * stretch);
    Utf8Scan scan;
    bool leading = k > 0;
    for (std::uint64_t at = k * stretch, n; (n = file.read_at(at, window.get(), WindowBytes)) > 0;
         at += n) {
      std::size_t from = 0;
      if (leading) {
        while (from < n && !is_ascii(w[from])) ++from;
        if (from == n) continue;
        leading = false;
      }
      if (at + n <= end) {
        scan.feed({w + from, n - from});
        continue;
      }
      // Past the end, only the run that crosses it.
      std::size_t stop = std::max<std::size_t>(from, end > at ? end - at : 0);
      while (stop < n && !is_ascii(w[stop])) ++stop;
      scan.feed({w + from, stop - from});
      if (stop < n) break;
    }
    scan.finish();
    non_ascii[k] = scan.non_ascii();
    valid[k] = scan.valid();
  });
  return std::find(non_ascii.begin(), non_ascii.end(), 1) != non_ascii.end() &&
         std::find(valid.begin(), valid.end(), 0) == valid.end();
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

// The encoding of a text that starts with bytes and the size of a leading mark to pass over;
// UTF-16 (utf16 not None) must first be turned into UTF-8. is_utf8_text() judges the whole
// text, only asked for when no mark decides.
template <class IsUtf8Text>
const io::Encoding& text_encoding(std::string_view bytes, const io::Encoding& chosen,
                                  std::size_t& mark_size, Utf16& utf16, IsUtf8Text is_utf8_text)
{
  utf16 = Utf16::None;
  mark_size = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    mark_size = 3;
    return io::Encoding::utf8;
  }
  utf16 = utf16_order(bytes, mark_size);
  if (utf16 != Utf16::None) return io::Encoding::utf8;
  return is_utf8_text() ? io::Encoding::utf8 : chosen;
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

// The parts of a parameter line; false when one is missing. The mnemonic ends at the first
// dot, the unit at the first space after it (a unit may hold dots: "ohm.m"), the value at the
// last colon (a value may hold colons: a time). A line whose first dot follows a run of two
// spaces behind four or more characters, with more than padding between the run and the
// dot, has no dot after its mnemonic: the mnemonic ends at the run and the value starts
// there ("WELL NAME  X.Y : d").
bool parse_param(std::wstring_view line, Param& param)
{
  constexpr auto npos = std::wstring_view::npos;
  const std::size_t dot = line.find(L'.');
  if (dot == npos) return false;
  std::size_t name_end = dot;
  std::size_t unit_begin = dot + 1;
  std::size_t unit_end;
  const std::size_t gap = line.substr(0, dot).find(L"  ");
  if (gap != npos && gap > 3 && !only_spaces(line.substr(gap, dot - gap))) {
    name_end = unit_begin = unit_end = gap;
  } else {
    unit_end = line.find(L' ', unit_begin);
    if (unit_end == npos) return false;
  }
  const std::size_t colon = line.rfind(L':');
  if (colon == npos || colon < unit_end) return false;
  param.name = trimmed(line.substr(0, name_end));
  param.unit = trimmed(line.substr(unit_begin, unit_end - unit_begin));
  param.value = trimmed(line.substr(unit_end, colon - unit_end));
  param.description = trimmed(line.substr(colon + 1));
  return true;
}

// Moves a window's bytes from keep on to its start, and gives their count. A line longer than
// the window fills it: the window grows to hold it.
std::size_t keep_tail(std::unique_ptr<char[]>& window, std::size_t& capacity, std::size_t size,
                      std::size_t keep)
{
  const std::size_t kept = size - keep;
  if (kept == capacity) {
    std::unique_ptr<char[]> grown(new char[2 * capacity]);
    std::memcpy(grown.get(), window.get() + keep, kept);
    window = std::move(grown);
    capacity *= 2;
  } else {
    std::memmove(window.get(), window.get() + keep, kept);
  }
  return kept;
}

// Where the line from pos ends among bytes: at its CR or LF; npos when they hold neither
// after pos. next_lf keeps the first LF at or after pos between calls (the size when there is
// none), so that a CR-only text is not searched to its end for each line.
std::size_t line_end_in(std::string_view bytes, std::size_t pos, std::size_t& next_lf)
{
  const char* data = bytes.data();
  if (next_lf <= pos) {
    const void* lf = std::memchr(data + pos, '\n', bytes.size() - pos);
    next_lf = lf ? std::size_t(static_cast<const char*>(lf) - data) : bytes.size();
  }
  // A CR before the line feed ends the line first (CRLF and CR-only files).
  if (const void* cr = std::memchr(data + pos, '\r', next_lf - pos))
    return std::size_t(static_cast<const char*>(cr) - data);
  return next_lf < bytes.size() ? next_lf : std::string_view::npos;
}

bool is_skipped_line(std::string_view text)
{
  return text.empty() || text[0] == ';' || text[0] == '#';
}

bool is_section_line(std::string_view text)
{
  return text.size() > 1 && text[0] == '~';
}

// The value, or NaN when it stands for a missing one: within NullTolerance of null.
double or_missing(double value, double null)
{
  return std::fabs(value - null) < NullTolerance ? gx::NaN : value;
}

// Reads the numbers of a data line, as far as there are columns: put(column, value) for each,
// values within NullTolerance of null as NaN. A piece that is no plain number (a sign, a
// letter, another blank) is valued by other(column, piece). The count of pieces; only the
// count matters beyond the columns, as the line is refused then.
template <class Put, class Other>
std::size_t read_line(std::string_view text, std::size_t columns, double null, Put put, Other other)
{
  const char* const end = text.data() + text.size();
  std::size_t count = 0;
  for (const char* p = text.data();;) {
    while (p != end && is_data_separator(*p)) ++p;
    if (p == end) break;
    if (count < columns) {
      double value;
      const auto result = io::read_double(p, end, value);
      const char* last = result.ptr;
      if (result.ec != std::errc() || (last != end && !is_data_separator(*last))) {
        last = p;
        while (last != end && !is_data_separator(*last)) ++last;
        value = other(count, std::string_view(p, std::size_t(last - p)));
      }
      put(count, or_missing(value, null));
      p = last;
    } else {
      while (p != end && !is_data_separator(*p)) ++p;
    }
    ++count;
  }
  return count;
}

// The non-empty lines of a file from a place on, through a window of their own: a core's
// share of a long data section.
class FileLines {
 public:
  // end: the file's size as the reader knows it, read no further.
  FileLines(const io::FileReader& file, std::uint64_t from, std::uint64_t end)
      : m_file(file), m_end(end), m_offset(from), m_window(new char[WindowBytes])
  {
  }

  // Passes over the rest of the line at hand, if the place is inside one.
  void skip_partial_line()
  {
    std::size_t pos = 0;
    m_end_of_line = line_end(pos);
    m_pos = pos;
  }

  // Moves to the next non-empty line that starts before limit; false when there is none.
  bool next(std::uint64_t limit)
  {
    std::size_t pos = m_end_of_line;
    for (;;) {
      while (pos < m_size && is_line_end(m_window[pos])) ++pos;
      if (pos < m_size) break;
      if (!refill(pos)) return false;
    }
    if (m_offset + pos >= limit) return false;
    const std::size_t end = line_end(pos);
    m_pos = pos;
    m_end_of_line = end;
    return true;
  }

  std::string_view line() const { return {m_window.get() + m_pos, m_end_of_line - m_pos}; }
  std::uint64_t place() const { return m_offset + m_pos; }

 private:
  // Lines longer than this grow the window.
  static constexpr std::size_t WindowBytes = std::size_t(64) << 10;

  // The end of the line from pos (moved with the window): its CR or LF, or the end of the file.
  std::size_t line_end(std::size_t& pos)
  {
    for (;;) {
      const std::size_t end = line_end_in({m_window.get(), m_size}, pos, m_next_lf);
      if (end != std::string_view::npos) return end;
      if (!refill(pos)) return m_size;
    }
  }

  // Reads on, keeping the bytes from keep (which moves with them); false at the end.
  bool refill(std::size_t& keep)
  {
    const std::size_t kept = keep_tail(m_window, m_capacity, m_size, keep);
    m_offset += keep;
    const std::uint64_t at = m_offset + kept;
    const std::size_t want =
        std::size_t(std::min<std::uint64_t>(m_capacity - kept, m_end - std::min(m_end, at)));
    const std::size_t n = want ? m_file.read_at(at, m_window.get() + kept, want) : 0;
    m_size = kept + n;
    keep = 0;
    m_next_lf = n > 0 ? 0 : m_size;
    return n > 0;
  }

  const io::FileReader& m_file;
  const std::uint64_t m_end;
  std::uint64_t m_offset;  // of the window's first byte
  std::unique_ptr<char[]> m_window;
  std::size_t m_capacity = WindowBytes;
  std::size_t m_size = 0;  // bytes in the window
  std::size_t m_pos = 0;   // the line at hand: [m_pos, m_end_of_line)
  std::size_t m_end_of_line = 0;
  std::size_t m_next_lf = 0;
};

// A data line that holds a number: no comment, not only blanks.
bool has_numbers(std::string_view text)
{
  if (is_skipped_line(text)) return false;
  for (char c : text)
    if (!is_data_separator(c)) return true;
  return false;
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

LineReader::LineReader(const std::wstring& path, const io::Encoding& encoding,
                       std::uint64_t stretch)
    : m_file(std::make_unique<io::FileReader>(path)),
      m_window(new char[WindowSize]),
      m_window_size(WindowSize),
      m_stretch(std::max<std::uint64_t>(stretch, 1))
{
  m_bytes = {m_window.get(), m_file->read(m_window.get(), m_window_size)};
  start(encoding);
}

void LineReader::start(const io::Encoding& encoding)
{
  std::size_t mark_size;
  Utf16 utf16;
  m_encoding = &text_encoding(m_bytes, encoding, mark_size, utf16, [this] {
    return m_file ? is_utf8_file(*m_file, m_stretch) : is_utf8_text(m_bytes);
  });
  if (utf16 != Utf16::None) {
    if (m_file) {
      // UTF-16 logs are small: the whole file is turned into UTF-8 at once.
      std::string all(m_bytes);
      for (std::size_t n; (n = m_file->read(m_window.get(), m_window_size)) > 0;)
        all.append(m_window.get(), n);
      m_file.reset();
      m_window.reset();
      m_text = std::move(all);
      m_bytes = m_text;
    }
    m_text = utf16_to_utf8(m_bytes.substr(mark_size), utf16);
    m_bytes = m_text;
    mark_size = 0;
  }
  m_end = mark_size;
  advance();
  if (!at_end() && !is_section()) skip_section();
}

bool LineReader::refill(std::size_t& keep_from)
{
  if (!m_file) return false;
  const std::size_t kept = keep_tail(m_window, m_window_size, m_bytes.size(), keep_from);
  m_window_offset += keep_from;
  const std::size_t n = m_file->read(m_window.get() + kept, m_window_size - kept);
  m_bytes = {m_window.get(), kept + n};
  keep_from = 0;
  // At the end, the kept bytes are the last line, which no LF ends.
  m_next_lf = n > 0 ? 0 : m_bytes.size();
  if (n == 0) m_file.reset();
  return n > 0;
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
  std::size_t pos = m_end;
  do {
    while (pos < m_bytes.size() && is_line_end(m_bytes[pos])) ++pos;
  } while (pos == m_bytes.size() && refill(pos));
  if (pos >= m_bytes.size()) {
    m_begin = npos;
    m_end = m_bytes.size();
    return;
  }
  while (true) {
    const std::size_t end = line_end_in(m_bytes, pos, m_next_lf);
    if (end != npos || !refill(pos)) {
      m_begin = pos;
      // Without an end in the text, the line runs to its end (where refill leaves m_next_lf).
      m_end = end != npos ? end : m_next_lf;
      return;
    }
  }
}

std::uint64_t LineReader::bytes_left() const
{
  if (at_end()) return 0;
  if (!m_file) return m_bytes.size() - m_begin;
  return m_file->size() - std::min(m_file->size(), m_window_offset + m_begin);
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
  return is_section_line(line());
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
  return is_skipped_line(line());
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

std::size_t LineReader::read_numbers(DataColumns& data, double null) const
{
  std::vector<std::vector<double>>& columns = data.columns;
  const std::size_t row = columns.empty() ? 0 : columns[0].size();
  return read_line(
      line(), columns.size(), null,
      [&](std::size_t column, double value) { columns[column].push_back(value); },
      [&](std::size_t column, std::string_view bytes) {
        return read_piece(bytes, m_index, row, column, data.unread);
      });
}

double LineReader::read_piece(std::string_view bytes, unsigned line, std::size_t row,
                              std::size_t column, Unread& unread) const
{
  std::wstring piece = decode(bytes);
  const double value = io::Str::to_double(piece, gx::NaN);
  if (std::isnan(value)) unread.add({line, row, static_cast<unsigned>(column), std::move(piece)});
  return value;
}

namespace {

// A piece of a data line that is no plain number, read on a core to be valued afterwards.
struct RawPiece {
  unsigned line;
  std::size_t row;
  unsigned column;
  std::string bytes;
};

// One core's share of a data section: the lines that start in [begin, next stretch's begin).
struct DataStretch {
  // Counted first:
  unsigned lines = 0;  // non-empty lines, up to a section line
  std::size_t rows = 0;
  std::uint64_t section = UINT64_MAX;  // where a section line starts, ending the data
  // Then read:
  unsigned first_line = 0;
  std::size_t first_row = 0;
  unsigned bad_line = UINT_MAX;  // the first line of another count than the columns
  std::size_t bad_count = 0;
  bool changed = false;  // other rows than counted: the file changed in between
  std::vector<RawPiece> pieces;
};

}  // namespace

bool LineReader::read_data_on_every_core(DataColumns& data, double null)
{
  if (!m_file || io::processors() < 2 || bytes_left() < 2 * m_stretch) return false;
  const std::uint64_t first = m_window_offset + m_begin;
  const std::uint64_t end = m_file->size();
  std::vector<DataStretch> stretches(std::size_t((end - first + m_stretch - 1) / m_stretch));
  const auto begin_of = [&](std::size_t k) { return first + k * m_stretch; };
  const auto limit_of = [&](std::size_t k) {
    return k + 1 < stretches.size() ? begin_of(k + 1) : end;
  };
  // Lines of a stretch: those that start inside it; the first one's start may lie before.
  const auto lines_of = [&](std::size_t k) {
    FileLines lines(*m_file, k ? begin_of(k) - 1 : first, end);
    if (k) lines.skip_partial_line();
    return lines;
  };
  gx::parallel_for(stretches.size(), [&](std::size_t k) {
    DataStretch& s = stretches[k];
    FileLines lines = lines_of(k);
    while (lines.next(limit_of(k))) {
      if (is_section_line(lines.line())) {
        s.section = lines.place();
        break;
      }
      ++s.lines;
      if (has_numbers(lines.line())) ++s.rows;
    }
  });
  // The data ends at the first section line.
  std::size_t count = stretches.size();
  for (std::size_t k = 0; k < count; ++k)
    if (stretches[k].section != UINT64_MAX) count = k + 1;
  stretches.resize(count);
  std::size_t rows = 0;
  unsigned index = m_index;
  for (DataStretch& s : stretches) {
    s.first_line = index;
    s.first_row = rows;
    index += s.lines;
    rows += s.rows;
  }
  std::vector<std::vector<double>>& columns = data.columns;
  gx::parallel_for(columns.size(), [&](std::size_t c) {
    io::reserve_mapped(columns[c], rows);
    columns[c].resize(rows);
  });
  gx::parallel_for(stretches.size(), [&](std::size_t k) {
    DataStretch& s = stretches[k];
    FileLines lines = lines_of(k);
    unsigned line = s.first_line;
    std::size_t row = s.first_row;
    const std::uint64_t limit = std::min(limit_of(k), s.section);
    const std::size_t end_row = s.first_row + s.rows;
    for (; lines.next(limit); ++line) {
      if (is_skipped_line(lines.line())) continue;
      if (row == end_row && has_numbers(lines.line())) {
        s.changed = true;
        return;
      }
      const std::size_t n = read_line(
          lines.line(), columns.size(), null,
          [&](std::size_t column, double value) { columns[column][row] = value; },
          [&](std::size_t column, std::string_view bytes) {
            s.pieces.push_back({line, row, unsigned(column), std::string(bytes)});
            return gx::NaN;
          });
      if (n != 0 && n != columns.size()) {
        s.bad_line = line;
        s.bad_count = n;
        return;
      }
      if (n != 0) ++row;
    }
    s.changed = row != end_row;
  });
  for (const DataStretch& s : stretches) {
    if (s.changed) throw io::Error(io::Translator::tr("Can't read file '%s'"), m_file->path());
    if (s.bad_line != UINT_MAX)
      throw ReadError(s.bad_line, io::Str::format(io::Translator::tr("Invalid data count %d"),
                                                  static_cast<long long>(s.bad_count)));
  }
  // The pieces that are no plain numbers, valued here in the order a line at a time meets them.
  for (const DataStretch& s : stretches) {
    for (const RawPiece& p : s.pieces)
      columns[p.column][p.row] =
          or_missing(read_piece(p.bytes, p.line, p.row, p.column, data.unread), null);
  }
  // The reader goes on from the section line that ends the data, or stands past the end.
  m_index = index;
  m_next_lf = 0;
  m_begin = m_end = 0;
  const std::uint64_t section = stretches.empty() ? UINT64_MAX : stretches.back().section;
  if (section == UINT64_MAX) {
    m_file.reset();
    m_bytes = {};
    m_begin = npos;
    return true;
  }
  m_file->seek(section);
  m_window_offset = section;
  m_bytes = {m_window.get(), 0};
  advance();
  return true;
}

DataColumns LineReader::read_data(const Section& well, const Section& curves)
{
  const double null = well.get(L"NULL").as_double();
  DataColumns data;
  data.columns.resize(curves.size());
  const auto columns = static_cast<unsigned>(curves.size());
  bool more = next() && !is_section();
  if (more && read_data_on_every_core(data, null)) return data;
  if (more) {
    // Room for the rows judged from the first data line, with a margin; a data line holds at
    // least a byte and a separator per column, which bounds the guess.
    const std::uint64_t left = bytes_left();
    const std::uint64_t guess = left / (m_end - m_begin + 1);
    const auto rows = static_cast<std::size_t>(std::min<std::uint64_t>(
        {guess + guess / 16, left / (2 * std::uint64_t(std::max(columns, 2u))), MaxReservedRows}));
    for (auto& column : data.columns) io::reserve_mapped(column, rows);  // filled from its start
  }
  // Each line's numbers go straight into their columns; a line of another count is refused,
  // and with it the whole data.
  for (; more; more = next() && !is_section()) {
    const std::size_t count = read_numbers(data, null);
    if (count != 0 && count != columns)
      throw ReadError(m_index, io::Str::format(io::Translator::tr("Invalid data count %d"),
                                               static_cast<long long>(count)));
  }
  return data;
}

}  // namespace krb::fmt::las
