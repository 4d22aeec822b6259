#pragma once
// Locale-free number texts through std::to_chars, shared by the formatter and Str.

#include <algorithm>
#include <charconv>
#include <string>

namespace io::detail {

inline std::wstring widen_ascii(const char* first, const char* last)
{
  return std::wstring(first, last);
}

inline std::string chars_of(double x, std::chars_format fmt, int precision)
{
  precision = std::clamp(precision, 0, 1000);
  std::string buf(std::size_t(precision) + 400, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, fmt, precision);
  buf.resize(std::size_t(r.ptr - buf.data()));
  return buf;
}

inline std::string chars_of(double x, std::chars_format fmt)
{
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, fmt);
  return std::string(buf, r.ptr);
}

}  // namespace io::detail
