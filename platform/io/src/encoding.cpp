#include <io/encoding.h>

#include "encoding_tables.h"

#include <algorithm>
#include <vector>

namespace io {

// Constant-initialised (constexpr constructor over static tables): usable from any
// static initialiser.
const Encoding Encoding::cp1251(Encoding::Kind::SingleByte, detail::cp1251_table, "CP1251");
const Encoding Encoding::cp866(Encoding::Kind::SingleByte, detail::cp866_table, "CP866");
const Encoding Encoding::symbol(Encoding::Kind::SingleByte, detail::symbol_table, "Symbol");
const Encoding Encoding::utf8(Encoding::Kind::Utf8, nullptr, "UTF-8");

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool valid_scalar(char32_t c)
{
  return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

void append_utf8(std::string& out, char32_t c)
{
  if (!valid_scalar(c)) c = Replacement;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; false (and one byte consumed) when malformed.
bool decode_utf8(std::string_view text, std::size_t& i, char32_t& c)
{
  auto b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) {
    c = b;
    ++i;
    return true;
  }
  int extra;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    c = b & 0x1F;
    min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    c = b & 0x0F;
    min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    c = b & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + std::size_t(extra) >= text.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (n & 0x3F);
  }
  if (c < min || !valid_scalar(c)) {
    ++i;
    return false;
  }
  i += std::size_t(extra) + 1;
  return true;
}

// Character -> byte + 1 (0: the code page has no such character), up to the table's
// largest character. The first byte of a character wins.
using ReverseTable = std::vector<unsigned short>;

ReverseTable make_reverse(const char16_t* table)
{
  ReverseTable reverse(std::size_t(*std::max_element(table, table + 256)) + 1, 0);
  for (unsigned b = 0; b < 256; ++b)
    if (!reverse[table[b]]) reverse[table[b]] = static_cast<unsigned short>(b + 1);
  return reverse;
}

const ReverseTable& reverse_of(const char16_t* table)
{
  static const ReverseTable cp1251 = make_reverse(detail::cp1251_table);
  static const ReverseTable cp866 = make_reverse(detail::cp866_table);
  static const ReverseTable symbol = make_reverse(detail::symbol_table);
  if (table == detail::cp1251_table) return cp1251;
  if (table == detail::cp866_table) return cp866;
  return symbol;
}

}  // namespace

std::wstring Encoding::utf8_to_wide(std::string_view text)
{
  // Counted first, so that the text is allocated at its size: a table of many short
  // non-ASCII cells would otherwise hold about twice the room it needs.
  std::size_t count = 0;
  char32_t c;
  for (std::size_t i = 0; i < text.size(); ++count) decode_utf8(text, i, c);
  std::wstring out(count, L'\0');
  std::size_t i = 0;
  for (wchar_t& unit : out) unit = decode_utf8(text, i, c) ? wchar_t(c) : wchar_t(Replacement);
  return out;
}

std::string Encoding::wide_to_utf8(std::wstring_view text)
{
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) append_utf8(out, static_cast<char32_t>(c));
  return out;
}

bool Encoding::is_utf8(std::string_view bytes)
{
  std::size_t i = 0;
  char32_t c;
  while (i < bytes.size())
    if (!decode_utf8(bytes, i, c)) return false;
  return true;
}

std::wstring Encoding::utf16_to_wide(std::u16string_view text)
{
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = Replacement;
    }
    out += wchar_t(c);
  }
  return out;
}

std::u16string Encoding::wide_to_utf16(std::wstring_view text)
{
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    if (!valid_scalar(c)) c = Replacement;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::string Encoding::wide_to_narrow(std::wstring_view text, const Encoding& encoding)
{
  if (encoding.m_kind == Kind::Utf8) return wide_to_utf8(text);
  const ReverseTable& reverse = reverse_of(encoding.m_table);
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    out += c < reverse.size() && reverse[c] ? char(reverse[c] - 1) : '?';
  }
  return out;
}

std::wstring Encoding::narrow_to_wide(std::string_view text, const Encoding& encoding)
{
  if (encoding.m_kind == Kind::Utf8) return utf8_to_wide(text);
  std::wstring out;
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = wchar_t(encoding.m_table[static_cast<unsigned char>(text[i])]);
  return out;
}

}  // namespace io
