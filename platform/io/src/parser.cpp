#include <io/parser.h>

#include <algorithm>

namespace io {

std::wstring Parser::to(wchar_t c)
{
  if (at_end()) return {};
  auto end = m_text.find(c, m_pos);
  if (end == std::wstring::npos) end = m_text.size();
  std::wstring piece = m_text.substr(m_pos, end - m_pos);
  m_pos = end < m_text.size() ? end + 1 : end;
  return piece;
}

std::wstring Parser::to(std::wstring_view delimiter)
{
  if (delimiter.empty() || at_end()) return {};
  auto end = m_text.find(delimiter, m_pos);
  std::size_t next = end == std::wstring::npos ? m_text.size() : end + delimiter.size();
  if (end == std::wstring::npos) end = m_text.size();
  std::wstring piece = m_text.substr(m_pos, end - m_pos);
  m_pos = next;
  return piece;
}

std::wstring Parser::to_crlf()
{
  m_found_crlf = false;
  if (at_end()) return {};
  auto end = m_text.find_first_of(L"\r\n", m_pos);
  if (end == std::wstring::npos) {
    std::wstring piece = m_text.substr(m_pos);
    m_pos = m_text.size();
    return piece;
  }
  std::wstring piece = m_text.substr(m_pos, end - m_pos);
  m_found_crlf = true;
  m_pos = end + 1;
  if (m_text[end] == L'\r' && m_pos < m_text.size() && m_text[m_pos] == L'\n') ++m_pos;
  return piece;
}

void Parser::skip(std::size_t n)
{
  m_pos = n > m_text.size() - std::min(m_pos, m_text.size()) ? m_text.size() : m_pos + n;
}

void Parser::skip(std::wstring_view characters)
{
  while (at_any(characters)) ++m_pos;
}

bool Parser::at_any(std::wstring_view characters) const
{
  return !at_end() && characters.find(m_text[m_pos]) != std::wstring_view::npos;
}

}  // namespace io
