#pragma once
// Delimiter-separated text, one cell at a time. The reader knows nothing of rows and
// columns: after read_cell the caller asks whether a separator (next column) or a line
// break (next row) follows and skips it. Code pages are the caller's business.

#include <string>
#include <string_view>

namespace tbx {

class CsvReader {
 public:
  // The reader points into text and copies nothing: keep text alive and unchanged while
  // the reader is used. merge makes a run of separators count as one.
  CsvReader(const std::wstring& text, wchar_t separator, bool merge);
  CsvReader(std::wstring&&, wchar_t, bool) = delete;

  bool at_end() const { return m_pos == m_end; }
  bool is_sep() const { return m_pos != m_end && *m_pos == m_separator; }
  bool is_crlf() const { return m_pos != m_end && (*m_pos == L'\r' || *m_pos == L'\n'); }
  bool is_sep_or_crlf() const { return is_sep() || is_crlf(); }

  // Steps past the separator (with merge, past the whole run); nothing elsewhere.
  void skip_sep();
  // Steps past CR, LF, CR LF or LF CR; nothing elsewhere.
  void skip_crlf();

  // One cell, quoted or not; the empty text at end. Afterwards the reader stands on a
  // separator, a line break or the end.
  std::wstring read_cell();
  std::wstring read_cell_simple();
  // The current character is taken as the opening quote. Text between the closing quote
  // and the next separator or line end joins the cell ("a"b gives ab); a quote never closed
  // takes the rest of the text.
  std::wstring read_cell_quoted();

  // Whether separator occurs outside quotes in the first line of text.
  static bool has_separator(const std::wstring& text, wchar_t separator);

 private:
  const wchar_t* m_pos;
  const wchar_t* m_end;
  wchar_t m_separator;
  bool m_merge;
};

// The same cursor over the undecoded bytes of a text in UTF-8 or a single-byte code page,
// where the separator, the quote and the line breaks are ASCII bytes that never occur inside
// another character: cells come out as their bytes, for the caller to decode one by one, so
// no decoded copy of the whole text is needed. Same rules as CsvReader, byte for character.
class CsvByteReader {
 public:
  // Points into bytes, which must outlive the reader; separator must be ASCII.
  CsvByteReader(std::string_view bytes, char separator, bool merge);

  bool at_end() const { return m_pos == m_end; }
  bool is_sep() const { return m_pos != m_end && *m_pos == m_separator; }
  bool is_crlf() const { return m_pos != m_end && (*m_pos == '\r' || *m_pos == '\n'); }
  void skip_sep();
  void skip_crlf();

  // One cell's bytes: an unquoted cell in place, a quoted one (quotes removed, doubled
  // quotes single) in scratch; valid until the next read.
  std::string_view read_cell(std::string& scratch);
  // Where the next read starts, inside the bytes given.
  const char* position() const { return m_pos; }

 private:
  const char* m_pos;
  const char* m_end;
  char m_separator;
  bool m_merge;
};

// Quotes one cell when its text would otherwise break the line structure; read_cell gives
// it back unchanged when a separator, a line break or the end follows it.
class CsvWriter {
 public:
  explicit CsvWriter(wchar_t separator) : m_separator(separator) {}

  // Whether text holds the separator, a double quote, CR or LF.
  bool is_escaped(const std::wstring& text) const;
  // The text in double quotes, its double quotes doubled.
  std::wstring cell_escaped(const std::wstring& text) const;
  std::wstring cell(const std::wstring& text) const;

 private:
  wchar_t m_separator;
};

}  // namespace tbx
