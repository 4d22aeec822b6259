#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace io {

// A cursor over a wide text.
class Parser {
 public:
  explicit Parser(std::wstring text) : m_text(std::move(text)) {}

  // The text before the next c, stepping past c; the rest of the text when c is absent.
  std::wstring to(wchar_t c);
  // The same with a delimiter text; an empty delimiter gives the empty text and does
  // not move.
  std::wstring to(std::wstring_view delimiter);
  // The text before the next line break ("\r\n", "\n" or "\r"), stepping past it, or
  // the rest; found_crlf() tells which.
  std::wstring to_crlf();
  bool found_crlf() const { return m_found_crlf; }

  // Steps over n characters (at most to the end).
  void skip(std::size_t n = 1);
  // Steps over every character found in characters.
  void skip(std::wstring_view characters);
  // Whether the current character is one of characters (false at the end).
  bool at_any(std::wstring_view characters) const;
  bool at_end() const { return m_pos >= m_text.size(); }
  // The current character, 0 at the end.
  wchar_t peek() const { return at_end() ? 0 : m_text[m_pos]; }
  std::size_t pos() const { return m_pos; }
  std::wstring rest() const { return m_text.substr(m_pos < m_text.size() ? m_pos : m_text.size()); }

 private:
  std::wstring m_text;
  std::size_t m_pos = 0;
  bool m_found_crlf = false;
};

}  // namespace io
