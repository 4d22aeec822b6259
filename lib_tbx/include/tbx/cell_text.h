#pragma once
// The text of a table cell: a wide string kept in 16 bytes. A text of up to 14 characters below
// U+0100 (a short name or number), up to 28 characters of numbers (digits and . - + e E ,: any
// shortest text of a double) or up to 7 characters below U+10000 (a short Cyrillic word) lives
// inside the value; any other takes one heap block of wide characters. A table of millions of
// cells is then made and freed with one heap block a row, not one a cell.
// Read it whole as a std::wstring (str(), or where a std::wstring is wanted) or a character
// at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tbx {

class CellText {
 public:
  CellText() noexcept { m_bytes[0] = 0; }
  CellText(std::wstring_view text) { set(text); }
  CellText(const std::wstring& text) { set(text); }
  CellText(const wchar_t* text) { set(text); }
  CellText(const CellText& other) { copy(other); }
  CellText(CellText&& other) noexcept { steal(other); }
  ~CellText() { release(); }

  CellText& operator=(const CellText& other)
  {
    if (this != &other) {
      release();
      copy(other);
    }
    return *this;
  }
  CellText& operator=(CellText&& other) noexcept
  {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  CellText& operator=(std::wstring_view text)
  {
    assign(text);
    return *this;
  }
  CellText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
  CellText& operator=(const wchar_t* text) { return *this = std::wstring_view(text); }

  void assign(std::wstring_view text)
  {
    release();
    set(text);
  }
  // The bytes as characters U+0000 to U+00FF, one each (ASCII bytes are their characters).
  void assign_latin1(std::string_view bytes);

  std::size_t size() const { return m_mode == Heap ? heap_size() : m_size; }
  bool empty() const { return size() == 0; }
  wchar_t operator[](std::size_t i) const
  {
    switch (m_mode) {
      case Narrow:
        return wchar_t(m_bytes[i]);
      case Utf16:
        return wchar_t(utf16(i));
      case Digits:
        return wchar_t(DigitChars[(m_bytes[i / 2] >> (i % 2 * 4)) & 0xF]);
      default:
        return heap_data()[i];
    }
  }

  std::wstring str() const;
  operator std::wstring() const { return str(); }
  // Calls read with the text as a view (of a copy on the stack when it is kept inside) and
  // returns what read returns: a look at the text without a heap block.
  template <class Read>
  auto view(const Read& read) const
  {
    if (m_mode == Heap) return read(std::wstring_view(heap_data(), heap_size()));
    wchar_t chars[2 * Room];
    for (std::size_t i = 0; i < m_size; ++i) chars[i] = (*this)[i];
    return read(std::wstring_view(chars, m_size));
  }
  // Appends the text to out.
  void append_to(std::wstring& out) const;

  bool equals(std::wstring_view text) const;
  friend bool operator==(const CellText& a, const CellText& b);
  friend bool operator!=(const CellText& a, const CellText& b) { return !(a == b); }
#define TBX_CELL_TEXT_COMPARED_WITH(Other)           \
  friend bool operator==(const CellText& a, Other b) \
  {                                                  \
    return a.equals(b);                              \
  }                                                  \
  friend bool operator==(Other a, const CellText& b) \
  {                                                  \
    return b.equals(a);                              \
  }                                                  \
  friend bool operator!=(const CellText& a, Other b) \
  {                                                  \
    return !a.equals(b);                             \
  }                                                  \
  friend bool operator!=(Other a, const CellText& b) \
  {                                                  \
    return !b.equals(a);                             \
  }
  TBX_CELL_TEXT_COMPARED_WITH(std::wstring_view)
  TBX_CELL_TEXT_COMPARED_WITH(const std::wstring&)
  TBX_CELL_TEXT_COMPARED_WITH(const wchar_t*)
#undef TBX_CELL_TEXT_COMPARED_WITH

 private:
  enum Mode : std::uint8_t { Narrow, Utf16, Digits, Heap };
  static constexpr std::size_t Room = 14;
  // The characters of numbers, kept four bits each.
  static constexpr char DigitChars[] = "0123456789.-+eE,";
  static int digit_code(wchar_t c);

  void set(std::wstring_view text);
  // Keeps text as number characters when it is one of at most 2 Room of them; false, and
  // nothing changed, otherwise.
  template <class Chars>
  bool set_digits(const Chars& text);
  void copy(const CellText& other);
  void steal(CellText& other) noexcept
  {
    std::memcpy(m_bytes, other.m_bytes, Room);
    m_size = other.m_size;
    m_mode = other.m_mode;
    other.m_mode = Narrow;
    other.m_size = 0;
  }
  void release() noexcept
  {
    if (m_mode == Heap) delete[] heap_data();
    m_mode = Narrow;
    m_size = 0;
  }
  char16_t utf16(std::size_t i) const
  {
    char16_t c;
    std::memcpy(&c, m_bytes + 2 * i, sizeof c);
    return c;
  }
  wchar_t* heap_data() const
  {
    wchar_t* data;
    std::memcpy(&data, m_bytes, sizeof data);
    return data;
  }
  std::size_t heap_size() const
  {
    std::uint32_t size;
    std::memcpy(&size, m_bytes + sizeof(wchar_t*), sizeof size);
    return size;
  }

  // Narrow: m_size bytes; Utf16: m_size units; Digits: m_size codes, two a byte, the first in
  // the low half; Heap: a pointer, then the size.
  alignas(8) unsigned char m_bytes[Room];
  std::uint8_t m_size = 0;
  Mode m_mode = Narrow;
};

static_assert(sizeof(CellText) == 16, "a cell's text stays in 16 bytes");

}  // namespace tbx
