#include "tbx/csv.h"

namespace tbx {

CsvReader::CsvReader(const std::wstring& text, wchar_t separator, bool merge)
    : pos_(text.data()), end_(text.data() + text.size()), separator_(separator), merge_(merge)
{
}

void CsvReader::skip_sep()
{
  if (!is_sep()) return;
  ++pos_;
  if (merge_)
    while (is_sep()) ++pos_;
}

void CsvReader::skip_crlf()
{
  if (!is_crlf()) return;
  wchar_t first = *pos_++;
  if (is_crlf() && *pos_ != first) ++pos_;
}

std::wstring CsvReader::read_cell()
{
  if (at_end()) return std::wstring();
  return *pos_ == L'"' ? read_cell_quoted() : read_cell_simple();
}

std::wstring CsvReader::read_cell_simple()
{
  const wchar_t* start = pos_;
  while (pos_ != end_ && *pos_ != separator_ && *pos_ != L'\r' && *pos_ != L'\n') ++pos_;
  return std::wstring(start, pos_);
}

std::wstring CsvReader::read_cell_quoted()
{
  std::wstring cell;
  if (at_end()) return cell;
  ++pos_;  // the opening quote
  while (pos_ != end_) {
    // Copy the run up to the next quote in one piece.
    const wchar_t* start = pos_;
    while (pos_ != end_ && *pos_ != L'"') ++pos_;
    cell.append(start, pos_);
    if (pos_ == end_) break;
    ++pos_;                                       // the quote
    if (pos_ == end_ || is_sep_or_crlf()) break;  // a closing quote
    if (*pos_ == L'"') ++pos_;                    // a doubled quote
    // Otherwise a stray quote: it stays in the cell, which goes on.
    cell += L'"';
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
    if (c == separator_ || c == L'"' || c == L'\r' || c == L'\n') return true;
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
