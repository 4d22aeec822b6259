/*
 * Keeps a cell's text in a small fixed buffer where it fits and in a heap block where it does not.
 * set() tries the forms in turn: a byte per character, two packed codes per byte, 16-bit units,
 * then the heap. m_mode records the choice, and the reading functions decode by it. set() and
 * copy() overwrite the buffer without freeing a heap block, so a block held before must be
 * released first.
 */
#include "tbx/cell_text.h"

#include <algorithm>
#include <stdexcept>

namespace tbx {

namespace {

// The code of each character below U+0100 among the number characters; -1 for the others.
struct DigitCodes {
  signed char of[256];
  constexpr explicit DigitCodes(const char* chars) : of()
  {
    for (int c = 0; c < 256; ++c) of[c] = -1;
    for (int code = 0; code < 16; ++code) of[static_cast<unsigned char>(chars[code])] = char(code);
  }
};

}  // namespace

int CellText::digit_code(wchar_t c)
{
  static constexpr DigitCodes codes(DigitChars);
  // The unsigned cast sends a negative wchar_t past the end of the table, not before its start.
  return std::uint32_t(c) < 256 ? codes.of[std::uint32_t(c)] : -1;
}

template <class Chars>
bool CellText::set_digits(const Chars& text)
{
  if (text.size() > 2 * Room) return false;
  // Packed aside, so that a failure halfway leaves the object unchanged for the next form to be
  // tried. Codes 1, 2, 3 give the bytes 0x21 and 0x03; the unused upper half reads like code 0, so
  // only m_size marks the end.
  unsigned char packed[Room] = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int code = digit_code(wchar_t(text[i]));
    if (code < 0) return false;
    packed[i / 2] |= static_cast<unsigned char>(code << (i % 2 * 4));
  }
  std::memcpy(m_bytes, packed, Room);
  m_size = std::uint8_t(text.size());
  m_mode = Digits;
  return true;
}

void CellText::set(std::wstring_view text)
{
  const std::size_t n = text.size();
  const auto below = [&text](wchar_t limit) {
    return std::all_of(text.begin(), text.end(),
                       [limit](wchar_t c) { return std::uint32_t(c) < std::uint32_t(limit); });
  };
  if (n <= Room && below(0x100)) {
    for (std::size_t i = 0; i < n; ++i) m_bytes[i] = static_cast<unsigned char>(text[i]);
    m_size = std::uint8_t(n);
    m_mode = Narrow;
  } else if (set_digits(text)) {
  } else if (n <= Room / 2 && below(0x10000)) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto unit = static_cast<char16_t>(text[i]);
      std::memcpy(m_bytes + 2 * i, &unit, sizeof unit);
    }
    m_size = std::uint8_t(n);
    m_mode = Utf16;
  } else {
    const auto size = static_cast<std::uint32_t>(n);
    if (size != n) throw std::length_error("a cell's text is too long");
    wchar_t* data = new wchar_t[n];
    std::copy(text.begin(), text.end(), data);
    std::memcpy(m_bytes, &data, sizeof data);
    std::memcpy(m_bytes + sizeof data, &size, sizeof size);
    // The length of a heap text stands behind the pointer in m_bytes, not here.
    m_size = 0;
    m_mode = Heap;
  }
}

void CellText::assign_latin1(std::string_view bytes)
{
  release();
  if (bytes.size() <= Room) {
    // m_mode is not set on this path, which counts on release() having left Narrow.
    std::memcpy(m_bytes, bytes.data(), bytes.size());
    m_size = std::uint8_t(bytes.size());
    return;
  }
  if (set_digits(bytes)) return;
  std::wstring wide(bytes.size(), L'\0');
  std::transform(bytes.begin(), bytes.end(), wide.begin(),
                 [](char c) { return wchar_t(static_cast<unsigned char>(c)); });
  set(wide);
}

void CellText::copy(const CellText& other)
{
  // A heap text gets a block of its own, since a copied pointer would give two cells the same
  // block.
  if (other.m_mode == Heap) {
    set(std::wstring_view(other.heap_data(), other.heap_size()));
    return;
  }
  std::memcpy(m_bytes, other.m_bytes, Room);
  m_size = other.m_size;
  m_mode = other.m_mode;
}

std::wstring CellText::str() const
{
  std::wstring out;
  append_to(out);
  return out;
}

void CellText::append_to(std::wstring& out) const
{
  if (m_mode == Heap) {
    out.append(heap_data(), heap_size());
    return;
  }
  // Writers join millions of cells: one loop a form, not a form test a character.
  const std::size_t start = out.size();
  out.resize(start + m_size);
  // For an empty text this is the address of the terminator, which is valid, and no loop runs.
  wchar_t* to = &out[start];
  if (m_mode == Narrow)
    for (std::size_t i = 0; i < m_size; ++i) to[i] = wchar_t(m_bytes[i]);
  else if (m_mode == Utf16)
    for (std::size_t i = 0; i < m_size; ++i) to[i] = wchar_t(utf16(i));
  else
    for (std::size_t i = 0; i < m_size; ++i) to[i] = (*this)[i];
}

bool CellText::equals(std::wstring_view text) const
{
  // Heap texts are compared first: their m_size is 0, so the length test below would not fit them.
  if (m_mode == Heap) return std::wstring_view(heap_data(), heap_size()) == text;
  if (text.size() != m_size) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((*this)[i] != text[i]) return false;
  return true;
}

bool operator==(const CellText& a, const CellText& b)
{
  if (a.m_mode == CellText::Heap) return b.equals(std::wstring_view(a.heap_data(), a.heap_size()));
  if (b.m_mode == CellText::Heap) return a.equals(std::wstring_view(b.heap_data(), b.heap_size()));
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace tbx
