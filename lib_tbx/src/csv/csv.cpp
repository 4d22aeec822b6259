#include "tbx/csv.h"

namespace tbx {

CsvReader::CsvReader(const std::wstring& text, wchar_t separator, bool merge)
    : m_pos(text.data()), m_end(text.data() + text.size()), m_separator(separator), m_merge(merge)
{
}

void CsvReader::skip_sep()
{
  if (!is_sep()) return;
  ++m_pos;
  if (m_merge)
    while (is_sep()) ++m_pos;
}

void CsvReader::skip_crlf()
{
  if (!is_crlf()) return;
  wchar_t first = *m_pos++;
  if (is_crlf() && *m_pos != first) ++m_pos;
}

std::wstring CsvReader::read_cell()
{
  if (at_end()) return std::wstring();
  return *m_pos == L'"' ? read_cell_quoted() : read_cell_simple();
}

std::wstring CsvReader::read_cell_simple()
{
  const wchar_t* start = m_pos;
  while (m_pos != m_end && *m_pos != m_separator && *m_pos != L'\r' && *m_pos != L'\n') ++m_pos;
  return std::wstring(start, m_pos);
}

std::wstring CsvReader::read_cell_quoted()
{
  std::wstring cell;
  if (at_end()) return cell;
  ++m_pos;  // the opening quote
  while (m_pos != m_end) {
    // Copy the run up to the next quote in one piece.
    const wchar_t* start = m_pos;
    while (m_pos != m_end && *m_pos != L'"') ++m_pos;
    cell.append(start, m_pos);
    if (m_pos == m_end) break;               // never closed: the cell takes the rest of the text
    ++m_pos;                                 // the quote
    if (m_pos != m_end && *m_pos == L'"') {  // a doubled quote
      cell += L'"';
      ++m_pos;
      continue;
    }
    // The closing quote. Text after it up to the separator or line end still belongs to
    // the cell, unquoted, as spreadsheet programs read it: reopening the quotes there would
    // swallow every row that follows.
    cell += read_cell_simple();
    break;
  }
  return cell;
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
