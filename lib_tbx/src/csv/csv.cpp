#include "tbx/csv.h"

namespace tbx {

CsvReader::CsvReader(const std::wstring& text, wchar_t separator, bool merge)
    : m_pos(text.data()), m_end(text.data() + text.size()), m_separator(separator), m_merge(merge)
{
}

namespace {

// The reading rules, shared by the reader of decoded text and the reader of bytes.

template <class Char>
bool is_break(const Char c)
{
  return c == Char('\r') || c == Char('\n');
}

template <class Char>
void skip_separators(const Char*& pos, const Char* end, const Char separator, const bool merge)
{
  if (pos == end || *pos != separator) return;
  ++pos;
  if (merge)
    while (pos != end && *pos == separator) ++pos;
}

template <class Char>
void skip_line_break(const Char*& pos, const Char* end)
{
  if (pos == end || !is_break(*pos)) return;
  const Char first = *pos++;
  if (pos != end && is_break(*pos) && *pos != first) ++pos;
}

// The end of the unquoted cell at pos.
template <class Char>
const Char* simple_end(const Char* pos, const Char* end, const Char separator)
{
  while (pos != end && *pos != separator && !is_break(*pos)) ++pos;
  return pos;
}

// Appends the quoted cell whose opening quote stands at pos to cell.
template <class Char>
void read_quoted(const Char*& pos, const Char* end, const Char separator,
                 std::basic_string<Char>& cell)
{
  if (pos == end) return;
  ++pos;  // the opening quote
  while (pos != end) {
    // Copy the run up to the next quote in one piece.
    const Char* start = pos;
    while (pos != end && *pos != Char('"')) ++pos;
    cell.append(start, pos);
    if (pos == end) break;                  // never closed: the cell takes the rest of the text
    ++pos;                                  // the quote
    if (pos != end && *pos == Char('"')) {  // a doubled quote
      cell += Char('"');
      ++pos;
      continue;
    }
    // The closing quote. Text after it up to the separator or line end still belongs to
    // the cell, unquoted, as spreadsheet programs read it: reopening the quotes there would
    // swallow every row that follows.
    const Char* rest = simple_end(pos, end, separator);
    cell.append(pos, rest);
    pos = rest;
    break;
  }
}

}  // namespace

void CsvReader::skip_sep()
{
  skip_separators(m_pos, m_end, m_separator, m_merge);
}

void CsvReader::skip_crlf()
{
  skip_line_break(m_pos, m_end);
}

std::wstring CsvReader::read_cell()
{
  if (at_end()) return std::wstring();
  return *m_pos == L'"' ? read_cell_quoted() : read_cell_simple();
}

std::wstring CsvReader::read_cell_simple()
{
  const wchar_t* start = m_pos;
  m_pos = simple_end(m_pos, m_end, m_separator);
  return std::wstring(start, m_pos);
}

std::wstring CsvReader::read_cell_quoted()
{
  std::wstring cell;
  read_quoted(m_pos, m_end, m_separator, cell);
  return cell;
}

CsvByteReader::CsvByteReader(const std::string_view bytes, const char separator, const bool merge)
    : m_pos(bytes.data()),
      m_end(bytes.data() + bytes.size()),
      m_separator(separator),
      m_merge(merge)
{
}

void CsvByteReader::skip_sep()
{
  skip_separators(m_pos, m_end, m_separator, m_merge);
}

void CsvByteReader::skip_crlf()
{
  skip_line_break(m_pos, m_end);
}

std::string_view CsvByteReader::read_cell(std::string& scratch)
{
  if (at_end()) return {};
  if (*m_pos == '"') {
    scratch.clear();
    read_quoted(m_pos, m_end, m_separator, scratch);
    return scratch;
  }
  const char* start = m_pos;
  m_pos = simple_end(m_pos, m_end, m_separator);
  return {start, std::size_t(m_pos - start)};
}

bool CsvReader::has_separator(const std::wstring& text, wchar_t separator)
{
  bool quoted = false;
  for (wchar_t c : text) {
    if (c == L'"')
      quoted = !quoted;
    else if (!quoted && c == separator)
      return true;
    else if (!quoted && (c == L'\r' || c == L'\n'))
      return false;
  }
  return false;
}

bool CsvWriter::is_escaped(const std::wstring& text) const
{
  for (wchar_t c : text)
    if (c == m_separator || c == L'"' || c == L'\r' || c == L'\n') return true;
  return false;
}

std::wstring CsvWriter::cell_escaped(const std::wstring& text) const
{
  std::wstring out;
  out.reserve(text.size() + 2);
  out += L'"';
  for (wchar_t c : text) {
    if (c == L'"') out += L'"';
    out += c;
  }
  out += L'"';
  return out;
}

std::wstring CsvWriter::cell(const std::wstring& text) const
{
  return is_escaped(text) ? cell_escaped(text) : text;
}

}  // namespace tbx
