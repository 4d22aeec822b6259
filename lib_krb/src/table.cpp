#include "krb/table.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include <gx/core/parallel.h>
#include <io/encoding.h>
#include <io/file.h>
#include <io/memory.h>
#include <io/processors.h>
#include <io/str.h>
#include <tbx/csv.h>

#include "krb/sizes.h"

namespace krb {

double ColorCell::to_real(double fallback) const
{
  return text.view([fallback](std::wstring_view t) { return io::Str::to_double(t, fallback); });
}

double ColorCell::to_real() const
{
  return text.view([](std::wstring_view t) { return io::Str::to_double(t); });
}

bool ColorCell::is_real() const
{
  return text.view([](std::wstring_view t) { return io::Str::is_double(t, nullptr); });
}

bool operator==(const ColorCell& a, const ColorCell& b)
{
  return a.text == b.text && a.color == b.color && a.back_color == b.back_color;
}

std::wstring Table::to_str(const std::wstring& separator) const
{
  std::wstring out;
  for (const auto& row : rows) {
    std::size_t count = std::min<std::size_t>(row.size(), col_count());
    for (std::size_t c = 0; c < count; ++c) {
      if (c) out += separator;
      row[c].text.append_to(out);
    }
    out += L'\n';
  }
  return out;
}

namespace {

// Rows a text of these characters will give at most, counted cheaply beforehand so that the
// row list is allocated once: its line feeds, or its carriage returns when it has none.
template <class Char>
std::size_t line_count(const std::basic_string_view<Char> text)
{
  std::size_t lines = std::size_t(std::count(text.begin(), text.end(), Char('\n')));
  if (lines == 0) lines = std::size_t(std::count(text.begin(), text.end(), Char('\r')));
  return lines + 1;
}

// How the bytes of a text become text: UTF-8 checked as it is decoded (the text is code page
// 1251 when a cell is no valid UTF-8), UTF-8 without a check (a text with the UTF-8 mark), or
// code page 1251.
enum class Bytes { Utf8Checked, Utf8, Ansi };

bool is_ascii(const std::string_view cell)
{
  return std::all_of(cell.begin(), cell.end(), [](char c) { return c >= 0; });
}

// One cell's bytes as text into text; false when they are to be checked and are no valid
// UTF-8. raw is the cell as it stands in the text, quotes included: the check is over it, so
// that a sequence a quote cuts is found as it would be in the whole text. ASCII cells (every
// number) widen one to one; UTF-8 cells, cut at ASCII bytes, decode exactly as the whole text.
bool decode_cell(const std::string_view cell, const std::string_view raw, const Bytes bytes,
                 tbx::CellText& text)
{
  if (is_ascii(cell)) {
    text.assign_latin1(cell);
    return true;
  }
  if (bytes == Bytes::Ansi) {
    text = io::Encoding::narrow_to_wide(cell, io::Encoding::Ansi());
    return true;
  }
  if (bytes == Bytes::Utf8Checked && !io::Encoding::is_utf8(raw)) return false;
  text = io::Encoding::utf8_to_wide(cell);
  return true;
}

}  // namespace

void Table::from_str(const std::wstring& text, wchar_t separator, bool merge)
{
  resize(0, 0);
  rows.reserve(line_count(std::wstring_view(text)));
  tbx::CsvReader reader(text, separator, merge);
  unsigned r = 0, c = 0;
  while (!reader.at_end()) {
    set_cell(c, r, ColorCell(reader.read_cell(), gx::Color::BLACK, gx::Color::WHITE));
    if (reader.is_sep()) {
      reader.skip_sep();
      ++c;
    } else if (reader.is_crlf()) {
      reader.skip_crlf();
      ++r;
      c = 0;
    }
  }
}

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Splits the records of bytes, handing each to keep (which takes the row, leaving it empty).
// Unless bytes run to the end of the text (last), a record is kept only once a byte follows its
// line end (a CR may have its LF in the next piece): the rest is left, and where it starts is
// returned; npos when a cell is to be checked as UTF-8 and is not. The split stops after the
// first record that ends at or past until. row is scratch.
constexpr std::size_t NotUtf8 = std::string_view::npos;

template <class Keep>
std::size_t split_until(std::string_view bytes, bool last, std::size_t until, Bytes decoding,
                        char separator, bool merge, std::vector<ColorCell>& row, const Keep& keep)
{
  tbx::CsvByteReader reader(bytes, separator, merge);
  std::string scratch;
  std::size_t kept = 0;
  row.clear();
  while (!reader.at_end()) {
    const char* start = reader.position();
    const std::string_view cell = reader.read_cell(scratch);
    // A cell the bytes end in may go on in the next piece, a character of it cut.
    if (!last && reader.at_end()) break;
    row.emplace_back();
    if (!decode_cell(cell, {start, std::size_t(reader.position() - start)}, decoding,
                     row.back().text))
      return NotUtf8;
    if (reader.is_sep()) {
      reader.skip_sep();
    } else if (reader.is_crlf()) {
      reader.skip_crlf();
      if (!last && reader.at_end()) break;
      keep(row);
      kept = std::size_t(reader.position() - bytes.data());
      if (kept >= until) return kept;
    }
  }
  if (!last) return kept;
  if (!row.empty()) keep(row);
  return bytes.size();
}

// The records of bytes as the table's rows, each record's cells made in a row of its own,
// which joins the table whole.
std::size_t split_records(Table& table, std::string_view bytes, bool last, Bytes decoding,
                          char separator, bool merge, std::vector<ColorCell>& row)
{
  return split_until(bytes, last, NotUtf8, decoding, separator, merge, row,
                     [&table](std::vector<ColorCell>& kept) {
                       if (kept.size() > table.col_count())
                         table.set_col_count(unsigned(kept.size()));
                       kept.resize(table.col_count(), table.default_cell());
                       table.rows.push_back(std::move(kept));
                       kept = {};
                       kept.reserve(table.col_count());
                     });
}

// The start of a file's text: false while it may still be the start of a UTF-8 mark; then
// takes off the mark when there is one, which says the text is UTF-8, and gives true.
bool take_utf8_mark(std::string& text, Bytes& decoding)
{
  if (text.size() < Utf8Mark.size() && Utf8Mark.substr(0, text.size()) == text) return false;
  if (text.compare(0, Utf8Mark.size(), Utf8Mark) == 0) {
    text.erase(0, Utf8Mark.size());
    if (decoding == Bytes::Utf8Checked) decoding = Bytes::Utf8;
  }
  return true;
}

// Rows a text will give, judged from its first bytes (with a margin), so that the row list is
// allocated about once; none when the first bytes hold no line end.
std::size_t rows_judged(std::string_view first, std::uint64_t size)
{
  const auto lines = std::size_t(std::count(first.begin(), first.end(), '\n'));
  if (lines == 0 || first.empty()) return 0;
  const double per_byte = double(lines) / double(first.size());
  return std::size_t(std::min(double(size) * per_byte * 1.05 + 16, double(1u << 26)));
}

// The records of a run of a text's bytes, split on a thread of its own.
struct Run {
  std::size_t start = 0;  // where the split began
  std::size_t end = 0;    // where its last record taken ends
  bool open = false;      // the bytes ran out before a record ended past the run's end
  bool not_utf8 = false;
  std::size_t columns = 0;
  std::vector<Table::Row> rows;
};

Run split_run(std::string_view text, std::size_t start, std::size_t until, bool last,
              Bytes decoding, char separator, bool merge)
{
  Run run;
  run.start = start;
  const std::string_view bytes = text.substr(start);
  const std::size_t lines = std::size_t(std::count(
      bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(until - start, bytes.size())), '\n'));
  run.rows.reserve(lines + 1);
  std::vector<ColorCell> row;
  const std::size_t used = split_until(bytes, last, until - start, decoding, separator, merge, row,
                                       [&run](std::vector<ColorCell>& kept) {
                                         run.columns = std::max(run.columns, kept.size());
                                         run.rows.push_back(std::move(kept));
                                         kept = {};
                                         kept.reserve(run.columns);
                                       });
  if (used == NotUtf8) {
    run.not_utf8 = true;
    return run;
  }
  run.end = start + used;
  run.open = !last && run.end - start < until - start;
  return run;
}

// Splits the records at the start of text on threads, appending them to rows: the text is cut
// into runs of about run bytes, each begun after a line feed as though a record started there
// and split until a record ends in the next run. A run whose split did not begin where the
// records before it end (the line feed was inside quotes, or began an LF CR pair) is split
// again from there, so the records are those of one pass. Returns where the records taken end
// (unless last, the rest waits for more bytes), or NotUtf8.
std::size_t split_on_threads(std::string_view text, bool last, Bytes decoding, char separator,
                             bool merge, std::size_t run, unsigned threads,
                             std::vector<Table::Row>& rows, std::size_t& columns)
{
  std::vector<std::size_t> starts{0};
  for (std::size_t at = run; at < text.size(); at = std::max(at + run, starts.back())) {
    const std::size_t feed = text.find('\n', std::max(at, starts.back()));
    if (feed == std::string_view::npos || feed + 1 >= text.size()) break;
    starts.push_back(feed + 1);
  }
  const auto until = [&starts](std::size_t i) {
    return i + 1 < starts.size() ? starts[i + 1] : std::string_view::npos;
  };
  std::vector<Run> runs(starts.size());
  gx::parallel_for(
      starts.size(),
      [&](std::size_t i) {
        runs[i] = split_run(text, starts[i], until(i), last, decoding, separator, merge);
      },
      threads);
  std::size_t end = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (until(i) <= end) continue;  // the records before took the whole run
    if (runs[i].start != end)
      runs[i] = split_run(text, end, until(i), last, decoding, separator, merge);
    Run& taken = runs[i];
    if (taken.not_utf8) return NotUtf8;
    columns = std::max(columns, taken.columns);
    for (Table::Row& row : taken.rows) rows.push_back(std::move(row));
    taken.rows = {};
    end = taken.end;
    if (taken.open) break;
  }
  return end;
}

// Reads the text file at path in pieces, its UTF-8 mark taken off, and gives the text to split
// (text, last) whenever at least least bytes are in hand: split takes the records from the
// text's front and gives the bytes it used, or NotUtf8. start(text) runs once the mark is past.
// False when split gave NotUtf8.
template <class Start, class Split>
bool read_split(const std::wstring& path, std::size_t piece, std::size_t least, Bytes& decoding,
                Start start, Split split)
{
  std::string text;
  text.reserve(least + piece);
  bool head = true;  // until the UTF-8 mark is passed or known to be absent
  bool not_utf8 = false;
  // A record left unfinished is split again only once the text has doubled, so that a quote
  // never closed does not make every piece scan the whole rest again.
  std::size_t wait_for = least;
  io::File::read_pieces(path, piece, [&](std::string_view bytes) {
    if (not_utf8) return;
    text.append(bytes);
    if (head) {
      if (!take_utf8_mark(text, decoding)) return;
      head = false;
      start(text);
    }
    if (text.size() < wait_for) return;
    const std::size_t used = split(std::string_view(text), false);
    if (used == NotUtf8) {
      not_utf8 = true;
      return;
    }
    text.erase(0, used);
    wait_for = std::max(least, used == 0 ? text.size() * 2 : 0);
  });
  return !not_utf8 && split(std::string_view(text), true) != NotUtf8;
}

// The text file at path into table, split on threads in windows of a few runs a thread; false
// when it is to be checked as UTF-8 and is not.
bool read_on_threads(Table& table, const std::wstring& path, std::uint64_t size, Bytes& decoding,
                     char separator, bool merge, std::size_t run, unsigned threads)
{
  std::size_t columns = 0;
  const bool read = read_split(
      path, run, run * 8 * threads, decoding,
      [&](const std::string& text) { io::reserve_mapped(table.rows, rows_judged(text, size)); },
      [&](std::string_view text, bool last) {
        return split_on_threads(text, last, decoding, separator, merge, run, threads, table.rows,
                                columns);
      });
  if (!read) return false;
  table.set_col_count(unsigned(columns));
  return true;
}

}  // namespace

void Table::from_bytes(std::string_view bytes, wchar_t separator, bool merge)
{
  const bool mark = bytes.substr(0, 3) == Utf8Mark;
  if (mark) bytes.remove_prefix(3);
  if (separator < 1 || separator > 0x7F) {
    // Only an ASCII separator can be found among undecoded bytes.
    from_str(mark || io::Encoding::is_utf8(bytes)
                 ? io::Encoding::utf8_to_wide(bytes)
                 : io::Encoding::narrow_to_wide(bytes, io::Encoding::Ansi()),
             separator, merge);
    return;
  }
  // UTF-8 is checked cell by cell as it is decoded; a text that turns out not to be UTF-8 is
  // read again as code page 1251.
  std::vector<ColorCell> row;
  for (Bytes decoding : {mark ? Bytes::Utf8 : Bytes::Utf8Checked, Bytes::Ansi}) {
    resize(0, 0);
    rows.reserve(line_count(bytes));
    if (split_records(*this, bytes, true, decoding, char(separator), merge, row) != NotUtf8) return;
  }
}

void Table::from_file(const std::wstring& path, wchar_t separator, bool merge, std::size_t piece,
                      unsigned threads)
{
  if (separator < 1 || separator > 0x7F) {
    const std::vector<unsigned char> bytes = io::File::read(path);
    from_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               separator, merge);
    return;
  }
  const std::uint64_t size = io::File::size(path);
  Bytes decoding = Bytes::Utf8Checked;
  // Threads pay for their start from about a megabyte on.
  if (threads == 0) threads = size < (std::uint64_t(1) << 20) ? 1 : io::processors();
  if (threads > 1 && size > 2 * std::uint64_t(piece)) {
    while (true) {
      Table table(default_cell());
      if (read_on_threads(table, path, size, decoding, char(separator), merge, piece, threads)) {
        *this = std::move(table);
        return;
      }
      decoding = Bytes::Ansi;
    }
  }
  // One pass over the pieces, each split and decoded as it comes, UTF-8 checked cell by cell;
  // a file that turns out not to be UTF-8 is read again as code page 1251.
  std::vector<ColorCell> row;
  while (true) {
    Table table(default_cell());
    const bool read = read_split(
        path, piece, 0, decoding,
        [&](const std::string& text) { table.rows.reserve(rows_judged(text, size)); },
        [&](std::string_view text, bool last) {
          return split_records(table, text, last, decoding, char(separator), merge, row);
        });
    if (read) {
      *this = std::move(table);
      return;
    }
    decoding = Bytes::Ansi;
  }
}

void Table::from_str(const std::wstring& text)
{
  std::wstring_view head(text.data(), std::min<std::size_t>(text.size(), 1000));
  wchar_t separator = L' ';
  for (wchar_t candidate : {L'\t', L';', L','}) {
    if (head.find(candidate) != std::wstring_view::npos) {
      separator = candidate;
      break;
    }
  }
  from_str(text, separator, separator == L' ');
}

void Table::parse_row(const wchar_t* first, const wchar_t* last, wchar_t separator, bool merge)
{
  if (first == last) return;
  append_row();
  const unsigned row = row_count() - 1;
  unsigned column = 0;
  const wchar_t* p = first;
  while (p != last) {
    const wchar_t* end = std::find(p, last, separator);
    if (*p == L'"' || *p == L'\'') {
      // A quoted cell runs to its quote that a separator follows, when there is one.
      const wchar_t pair[] = {*p, separator};
      const wchar_t* close = std::search(p + 1, last, pair, pair + 2);
      if (close != last) end = close + 1;
    }
    std::wstring cell(p, end);
    p = end == last ? last : end + 1;
    if (cell.empty() && merge) continue;
    if (cell.size() >= 2 && (cell.front() == L'"' || cell.front() == L'\'') &&
        cell.back() == cell.front())
      cell = cell.substr(1, cell.size() - 2);
    if (column >= col_count()) set_col_count(column + 1);
    rows[row][column].text = std::move(cell);
    ++column;
  }
}

void Table::replace(const std::wstring& old_text, const std::wstring& new_text)
{
  for (auto& row : rows)
    for (auto& cell : row)
      if (cell.text == old_text) cell.text = new_text;
}

double Sizes::get_cell_start(unsigned index) const
{
  assert(index < sizes.size() && "index < size()");
  double sum = 0;
  for (unsigned i = 0; i < index && i < sizes.size(); ++i) sum += sizes[i];
  return sum;
}

double Sizes::get_cell_end(unsigned index) const
{
  assert(index < sizes.size() && "index < size()");
  return get_cell_start(index) + (index < sizes.size() ? sizes[index] : 0.0);
}

void Sizes::set_total_size(double total)
{
  if (sizes.empty()) return;
  default_size = total / double(sizes.size());
  std::fill(sizes.begin(), sizes.end(), default_size);
}

double Sizes::total_size(int last) const
{
  std::size_t count =
      last < 0 ? sizes.size() : std::min<std::size_t>(std::size_t(last) + 1, sizes.size());
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += sizes[i];
  return sum;
}

}  // namespace krb
