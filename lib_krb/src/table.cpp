#include "krb/table.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include <io/encoding.h>
#include <io/file.h>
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

// Splits the records of bytes into the table's rows. Unless bytes run to the end of the text
// (last), a record is kept only once a byte follows its line end (a CR may have its LF in the
// next piece): the rest is left, and where it starts is returned; npos when a cell is to be
// checked as UTF-8 and is not. Each record's cells are made in a row of their own, which
// joins the table whole; row is scratch.
constexpr std::size_t NotUtf8 = std::string_view::npos;

std::size_t split_records(Table& table, std::string_view bytes, bool last, Bytes decoding,
                          char separator, bool merge, std::vector<ColorCell>& row)
{
  tbx::CsvByteReader reader(bytes, separator, merge);
  std::string scratch;
  std::size_t kept = 0;
  row.clear();
  auto keep = [&] {
    if (row.size() > table.col_count()) table.set_col_count(unsigned(row.size()));
    row.resize(table.col_count(), table.default_cell());
    table.rows.push_back(std::move(row));
    row = {};
    row.reserve(table.col_count());
  };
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
      keep();
      kept = std::size_t(reader.position() - bytes.data());
    }
  }
  if (!last) return kept;
  if (!row.empty()) keep();
  return bytes.size();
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

void Table::from_file(const std::wstring& path, wchar_t separator, bool merge, std::size_t piece)
{
  if (separator < 1 || separator > 0x7F) {
    const std::vector<unsigned char> bytes = io::File::read(path);
    from_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               separator, merge);
    return;
  }
  // One pass over the pieces, each split and decoded as it comes, UTF-8 checked cell by cell;
  // a file that turns out not to be UTF-8 is read again as code page 1251.
  const std::uint64_t size = io::File::size(path);
  std::vector<ColorCell> row;
  Bytes decoding = Bytes::Utf8Checked;
  while (true) {
    Table table(default_cell());
    std::string text;
    bool head = true;  // until the UTF-8 mark is passed or known to be absent
    bool not_utf8 = false;
    // A record left unfinished is split again only once the text has doubled, so that a
    // quote never closed does not make every piece scan the whole rest again.
    std::size_t wait_for = 0;
    io::File::read_pieces(path, piece, [&](std::string_view bytes) {
      if (not_utf8) return;
      text.append(bytes);
      if (head) {
        if (text.size() < Utf8Mark.size() && Utf8Mark.substr(0, text.size()) == text) return;
        head = false;
        if (text.compare(0, Utf8Mark.size(), Utf8Mark) == 0) {
          text.erase(0, Utf8Mark.size());
          if (decoding == Bytes::Utf8Checked) decoding = Bytes::Utf8;
        }
        table.rows.reserve(rows_judged(text, size));
      }
      if (text.size() < wait_for) return;
      const std::size_t used =
          split_records(table, text, false, decoding, char(separator), merge, row);
      if (used == NotUtf8) {
        not_utf8 = true;
        return;
      }
      text.erase(0, used);
      wait_for = used == 0 ? text.size() * 2 : 0;
    });
    if (!not_utf8 &&
        split_records(table, text, true, decoding, char(separator), merge, row) != NotUtf8) {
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
