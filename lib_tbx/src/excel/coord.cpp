#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

#include "tbx/excel/workbook.h"

namespace tbx::excel {

namespace {
bool is_digit(wchar_t c)
{
  return c >= L'0' && c <= L'9';
}
}  // namespace

Coord::Coord(const std::wstring& text)
{
  std::size_t digit = 0;
  while (digit < text.size() && !is_digit(text[digit])) ++digit;
  if (digit == text.size()) throw io::Error(io::Translator::tr("Wrong cell address '%s'"), text);
  column = a2i(text.substr(0, digit));
  row = static_cast<std::uint32_t>(io::Str::to_int(text.substr(digit)) - 1);
}

std::uint32_t Coord::a2i(const std::wstring& letters)
{
  // Bijective base 26: A..Z are 1..26, so AA follows Z; the sum is one above the index.
  std::uint32_t value = 0;
  for (wchar_t c : letters) {
    if (c < L'A' || c > L'Z') throw io::Error(io::Translator::tr("Wrong address"));
    value = value * 26 + static_cast<std::uint32_t>(c - L'A' + 1);
  }
  return value - 1;
}

std::wstring Coord::i2a(std::uint32_t index)
{
  if (index & 0x80000000u) return {};
  std::wstring letters;
  std::uint32_t n = index + 1;
  while (n > 0) {
    letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return letters;
}

std::wstring Coord::as_string() const
{
  return i2a(column) + io::Str::from_int(row + 1LL);
}

}  // namespace tbx::excel
