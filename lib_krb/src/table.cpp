#include "krb/table.h"

#include <algorithm>
#include <cassert>

#include <io/encoding.h>
#include <io/str.h>
#include <tbx/csv.h>

#include "krb/sizes.h"

namespace krb {

double ColorCell::to_real(double fallback) const
{
  return io::Str::to_double(text, fallback);
}

double ColorCell::to_real() const
{
  return io::Str::to_double(text);
}

bool ColorCell::is_real() const
{
  return io::Str::is_double(text, nullptr);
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
      out += row[c].text;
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

// One cell's bytes as text. ASCII cells (every number) widen one to one; cut at ASCII bytes,
// UTF-8 cells decode exactly as the whole text would.
std::wstring decode_cell(const std::string_view cell, const bool utf8)
{
  if (!utf8) return io::Encoding::narrow_to_wide(cell, io::Encoding::Ansi());
  const bool ascii = std::all_of(cell.begin(), cell.end(), [](char c) { return c >= 0; });
  if (!ascii) return io::Encoding::utf8_to_wide(cell);
  std::wstring text(cell.size(), L'\0');
  std::copy(cell.begin(), cell.end(), text.begin());
  return text;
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

void Table::from_bytes(std::string_view bytes, wchar_t separator, bool merge)
{
  const bool mark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (mark) bytes.remove_prefix(3);
  const bool utf8 = mark || io::Encoding::is_utf8(bytes);
  if (separator < 1 || separator > 0x7F) {
    // Only an ASCII separator can be found among undecoded bytes.
    from_str(utf8 ? io::Encoding::utf8_to_wide(bytes)
                  : io::Encoding::narrow_to_wide(bytes, io::Encoding::Ansi()),
             separator, merge);
    return;
  }
  resize(0, 0);
  rows.reserve(line_count(bytes));
  tbx::CsvByteReader reader(bytes, char(separator), merge);
  std::string scratch;
  unsigned r = 0, c = 0;
  while (!reader.at_end()) {
    set_cell(c, r,
             ColorCell(decode_cell(reader.read_cell(scratch), utf8), gx::Color::BLACK,
                       gx::Color::WHITE));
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
