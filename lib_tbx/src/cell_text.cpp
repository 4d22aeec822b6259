#include "tbx/cell_text.h"

#include <algorithm>

namespace tbx {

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
  } else if (n <= Room / 2 && below(0x10000)) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto unit = static_cast<char16_t>(text[i]);
      std::memcpy(m_bytes + 2 * i, &unit, sizeof unit);
    }
    m_size = std::uint8_t(n);
    m_mode = Utf16;
  } else {
    wchar_t* data = new wchar_t[n];
    std::copy(text.begin(), text.end(), data);
    std::memcpy(m_bytes, &data, sizeof data);
    std::memcpy(m_bytes + sizeof data, &n, sizeof n);
    m_size = 0;
    m_mode = Heap;
  }
}

void CellText::assign_latin1(std::string_view bytes)
{
  if (bytes.size() > Room) {
    std::wstring wide(bytes.size(), L'\0');
    std::transform(bytes.begin(), bytes.end(), wide.begin(),
                   [](char c) { return wchar_t(static_cast<unsigned char>(c)); });
    assign(wide);
    return;
  }
  release();
  std::memcpy(m_bytes, bytes.data(), bytes.size());
  m_size = std::uint8_t(bytes.size());
}

void CellText::copy(const CellText& other)
{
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
  wchar_t* to = &out[start];
  if (m_mode == Narrow)
    for (std::size_t i = 0; i < m_size; ++i) to[i] = wchar_t(m_bytes[i]);
  else
    for (std::size_t i = 0; i < m_size; ++i) to[i] = wchar_t(utf16(i));
}

bool CellText::equals(std::wstring_view text) const
{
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
