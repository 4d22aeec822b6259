#include <krb/options/options.h>

#include <algorithm>

#include <io/str.h>

namespace krb {

namespace {

// The place of a character in UTF-16 code-unit order: characters beyond the basic plane are
// written with a leading surrogate (0xD800...), so they sort after U+D7FF and before U+E000.
std::uint32_t utf16_rank(wchar_t c)
{
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0xD800) return u;
  if (u >= 0x10000) return 0xD800 + (u - 0x10000);
  return u + 0x100000;
}

}  // namespace

bool NameOrder::operator()(std::wstring_view a, std::wstring_view b) const
{
  const std::wstring la = io::Str::to_lower(a);
  const std::wstring lb = io::Str::to_lower(b);
  return std::lexicographical_compare(
      la.begin(), la.end(), lb.begin(), lb.end(),
      [](wchar_t x, wchar_t y) { return utf16_rank(x) < utf16_rank(y); });
}

Options& options()
{
  static Options instance;
  return instance;
}

}  // namespace krb
