#pragma once
// The glyph text: the XML text of a document whose root "glyph" holds one glyph element. The
// clipboard and drag format "kerrin2_glyph" carries it unchanged.

#include <memory>
#include <string>

namespace krb::rock {
class Glyph;
}

namespace krb::fmt {

struct Serialize {
  static std::wstring glyph(const rock::Glyph& glyph);
};

struct Unserialize {
  // A new glyph, or null when the root's "type" names no glyph kind; the root's own name is
  // not looked at, so a glyph stream (root "g") reads as well. Text that is not XML throws
  // io::Error.
  static std::unique_ptr<rock::Glyph> glyph(const std::wstring& text);
  // The root's "name", even when it names no glyph kind. Text that is not XML throws io::Error.
  static std::wstring glyph_name(const std::wstring& text);
};

}  // namespace krb::fmt
