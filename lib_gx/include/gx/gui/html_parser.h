#pragma once
// A token-by-token reader of the mini-HTML: tags, line breaks, white space and strings. It
// differs from gx::fmt::Html: it knows "&quot;", reports white space and line breaks as tokens
// of their own and reads attribute values without quotes.

#include <cstdint>
#include <map>
#include <string>

#include <gx/core/style.h>

namespace gx::gui {

class HtmlParser {
 public:
  enum Kind : std::int32_t { None = 0, TagToken = 1, Break = 2, White = 3, String = 4 };

  std::int32_t kind = None;  // kind of the last token
  std::wstring token;        // the last token

  // Reads over its own copy of text; with split_words, spaces and tabs end strings and make
  // white-space tokens.
  explicit HtmlParser(std::wstring text, bool split_words = false);

  // Reads the next token; true while a token of a known kind was read.
  bool next();

  std::wstring parse_tag();
  std::wstring parse_break();
  std::wstring parse_white();
  std::wstring parse_string();
  std::wstring parse_special();

 private:
  std::wstring m_text;
  std::size_t m_pos = 0;
  bool m_split_words;
};

class HtmlTag {
 public:
  enum Kind : std::int32_t {
    Other = 0,
    Bold = 1,
    Italic = 2,
    Underline = 3,
    Strike = 4,
    Sub = 5,
    Sup = 6,
    Font = 7
  };

  std::int32_t kind = Other;
  std::wstring name;
  bool closing = false;
  std::map<std::wstring, std::wstring> attributes;

  void set(const std::wstring& text);
  void set_name(const std::wstring& name);
  std::wstring str_open() const;
  std::wstring str_close() const;
  std::wstring get_value(const std::wstring& key) const;
};

class FontStack {
 public:
  gx::Font font;

  // Only "b" has an effect: an opening tag sets bold, a closing one clears it.
  void set_tag(const HtmlTag& tag);
};

}  // namespace gx::gui
