#pragma once
// The rich texts of krd documents: code page 1251 bytes with two-byte control sequences
// ("$B" bold, "$r" red, "$S" symbol font, "\n" line feed ...), turned into the mini-HTML that
// gx::fmt::Html reads.

#include <string>

namespace krb::fmt::krd {

class Text {
 public:
  // Never throws for any bytes. Styles left open are closed at the end, innermost first,
  // after the colour; a lone "$" or "\" at the end is dropped.
  static std::wstring to_html(const std::string& text);
};

}  // namespace krb::fmt::krd
