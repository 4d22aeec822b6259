#pragma once

#include <string>

namespace gx::fmt::detail {

// The text with everything from each "<" to the next ">" removed, brackets included.
inline std::wstring strip_tags(const std::wstring& text)
{
  std::wstring out;
  bool in_tag = false;
  for (wchar_t c : text) {
    if (in_tag)
      in_tag = c != L'>';
    else if (c == L'<')
      in_tag = true;
    else
      out += c;
  }
  return out;
}

}  // namespace gx::fmt::detail
