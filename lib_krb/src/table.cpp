#include "krb/table.h"

#include <algorithm>
#include <cassert>

#include <io/encoding.h>
#include <io/file.h>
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

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Splits the records of bytes into the table from row on. Unless bytes run to the end of the
// text (last), a record is kept only once a byte follows its line end (a CR may have its LF
// in the next piece): the rest is left, and where it starts is returned. cells is scratch.
std::size_t split_records(Table& table, std::string_view bytes, bool last, bool utf8,
                          char separator, bool merge, unsigned& row,
                          std::vector<std::wstring>& cells)
{
  tbx::CsvByteReader reader(bytes, separator, merge);
  std::string scratch;
  std::size_t kept = 0;
  cells.clear();
  auto keep = [&] {
    for (unsigned c = 0; c < cells.size(); ++c)
      table.set_cell(c, row, ColorCell(std::move(cells[c]), gx::Color::BLACK, gx::Color::WHITE));
    ++row;
    cells.clear();
  };
  while (!reader.at_end()) {
    cells.push_back(decode_cell(reader.read_cell(scratch), utf8));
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
  if (!cells.empty()) keep();
  return bytes.size();
}

// What the first pass over a file's pieces learns: whether it starts with the UTF-8 mark,
// whether the rest is valid UTF-8, and its line ends.
class TextSurvey {
 public:
  void add(std::string_view piece)
  {
    m_line_feeds += std::size_t(std::count(piece.begin(), piece.end(), '\n'));
    m_returns += std::size_t(std::count(piece.begin(), piece.end(), '\r'));
    if (m_head.size() < Utf8Mark.size())
      m_head.append(piece.substr(0, Utf8Mark.size() - m_head.size()));
    if (!m_utf8) return;
    // A character the last piece cut is finished from this one; the rest is checked in place.
    if (!m_tail.empty()) {
      const std::size_t length = lead_length(static_cast<unsigned char>(m_tail[0]));
      const std::size_t take = std::min(length - m_tail.size(), piece.size());
      m_tail.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (m_tail.size() < length) return;
      m_utf8 = io::Encoding::is_utf8(m_tail);
      m_tail.clear();
      if (!m_utf8) return;
    }
    const std::size_t cut = complete_end(piece);
    m_utf8 = io::Encoding::is_utf8(piece.substr(0, cut));
    m_tail.assign(piece.substr(cut));
  }

  bool mark() const { return m_head == Utf8Mark; }
  bool utf8() const { return mark() || (m_utf8 && io::Encoding::is_utf8(m_tail)); }
  std::size_t lines() const { return (m_line_feeds ? m_line_feeds : m_returns) + 1; }

 private:
  // The bytes of a character its first byte announces; 0 for a byte no character starts.
  static std::size_t lead_length(unsigned char b)
  {
    return b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
  }

  // The end of bytes without a last character that a lead byte announces longer than the
  // bytes left.
  static std::size_t complete_end(std::string_view bytes)
  {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if (b < 0x80) break;
      const std::size_t length = lead_length(b);
      if (length == 0) continue;
      return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
  }

  std::string m_head;
  std::string m_tail;
  bool m_utf8 = true;
  std::size_t m_line_feeds = 0;
  std::size_t m_returns = 0;
};

}  // namespace

void Table::from_bytes(std::string_view bytes, wchar_t separator, bool merge)
{
  const bool mark = bytes.substr(0, 3) == Utf8Mark;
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
  unsigned row = 0;
  std::vector<std::wstring> cells;
  split_records(*this, bytes, true, utf8, char(separator), merge, row, cells);
}

void Table::from_file(const std::wstring& path, wchar_t separator, bool merge, std::size_t piece)
{
  if (separator < 1 || separator > 0x7F) {
    const std::vector<unsigned char> bytes = io::File::read(path);
    from_bytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
               separator, merge);
    return;
  }
  // The code page is known only once every byte was seen: a first pass decides it.
  TextSurvey survey;
  io::File::read_pieces(path, piece, [&](std::string_view bytes) { survey.add(bytes); });
  const bool utf8 = survey.utf8();
  std::size_t mark = survey.mark() ? Utf8Mark.size() : 0;

  Table table(default_cell());
  table.rows.reserve(survey.lines());
  unsigned row = 0;
  std::vector<std::wstring> cells;
  std::string text;
  // A record left unfinished is split again only once the text has doubled, so that a
  // quote never closed does not make every piece scan the whole rest again.
  std::size_t wait_for = 0;
  io::File::read_pieces(path, piece, [&](std::string_view bytes) {
    const std::size_t skip = std::min(mark, bytes.size());
    mark -= skip;
    text.append(bytes.substr(skip));
    if (text.size() < wait_for) return;
    const std::size_t used =
        split_records(table, text, false, utf8, char(separator), merge, row, cells);
    text.erase(0, used);
    wait_for = used == 0 ? text.size() * 2 : 0;
  });
  split_records(table, text, true, utf8, char(separator), merge, row, cells);
  *this = std::move(table);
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
