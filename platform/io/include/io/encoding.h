#pragma once

#include <string>
#include <string_view>

namespace io {

// A code page: a single-byte table of 256 characters, or UTF-8. Values are constants
// made at compile time, so they can be used during static initialisation.
class Encoding {
 public:
  enum class Kind { SingleByte, Utf8 };

  constexpr Encoding(Kind kind, const char16_t* table, const char* name)
      : m_kind(kind), m_table(table), m_name(name)
  {
  }

  // Windows-1251 (Cyrillic ANSI); byte 0x98 maps to U+0098 as Windows does.
  static const Encoding cp1251;
  // Code page 866 (Cyrillic OEM).
  static const Encoding cp866;
  // The Symbol font's codes mapped to Unicode characters (Greek letters, math signs).
  static const Encoding symbol;
  static const Encoding utf8;
  // The system's ANSI and OEM code pages of the documents' home: 1251 and 866.
  static const Encoding& Ansi() { return cp1251; }
  static const Encoding& Oem() { return cp866; }

  Kind kind() const { return m_kind; }
  const char* name() const { return m_name; }
  // The character of byte b (a single-byte code page; UTF-8 gives b itself).
  wchar_t operator[](unsigned char b) const { return m_table ? wchar_t(m_table[b]) : wchar_t(b); }

  // Characters that the code page cannot hold become '?'.
  static std::string wide_to_narrow(std::wstring_view text, const Encoding& encoding);
  // Invalid UTF-8 sequences become U+FFFD.
  static std::wstring narrow_to_wide(std::string_view text, const Encoding& encoding);
  static std::wstring utf8_to_wide(std::string_view text);
  static std::string wide_to_utf8(std::wstring_view text);
  // UTF-16 of byte formats (clipboard, compound files): the one place that converts.
  static std::wstring utf16_to_wide(std::u16string_view text);
  static std::u16string wide_to_utf16(std::wstring_view text);
  // Whether bytes are well-formed UTF-8.
  static bool is_utf8(std::string_view bytes);

 private:
  Kind m_kind;
  const char16_t* m_table;
  const char* m_name;
};

}  // namespace io
