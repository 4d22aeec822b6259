/*
 * Converts single-byte text with dollar and backslash sequences into wide HTML text. One pass over
 * the bytes emits tags as sequences appear and remembers the closing tags still owed, with styles
 * and colour tracked separately. Ordinary bytes are decoded through the Cyrillic or the symbol
 * table, depending on the current mode.
 */
#include <krb/fmt/krd/text.h>

#include <io/encoding.h>

namespace krb::fmt::krd {

namespace {

// The opening tag of a colour sequence; null for a byte that selects no colour.
const wchar_t* color_tag(char c)
{
  switch (c) {
    case 'a':
      return L"<font color=#000000>";
    case 'b':
      return L"<font color=#0000FF>";
    case 'g':
      return L"<font color=#00FF00>";
    case 'l':
      return L"<font color=#A9A9A9>";
    case 'm':
      return L"<font color=#800000>";
    case 'o':
      return L"<font color=#808000>";
    case 'p':
      return L"<font color=#800080>";
    case 'r':
      return L"<font color=#FF0000>";
    case 'y':
      return L"<font color=#FFFF00>";
    default:
      return nullptr;
  }
}

// The tag name of a style sequence; null for a byte that opens no style.
const wchar_t* style_tag(char c)
{
  switch (c) {
    case 'B':
      return L"b";
    case 'I':
      return L"i";
    case '_':
      return L"u";
    case 'D':
      return L"sub";
    case 'U':
      return L"sup";
    default:
      return nullptr;
  }
}

// A doubled backslash reaches the default and yields one backslash.
wchar_t escaped(char c)
{
  switch (c) {
    case 'n':
      return L'\n';
    case 'r':
      return L'\r';
    case 't':
      return L'\t';
    default:
      return L'\\';
  }
}

}  // namespace

std::wstring Text::to_html(const std::string& text)
{
  std::wstring out;
  out.reserve(text.size());
  std::wstring closers;
  std::wstring font_closer;
  bool symbol = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '$' || c == '\\') {
      // A marker in the last position has nothing to act on and is dropped.
      if (i + 1 == n) break;
      const char next = text[++i];
      if (c == '\\') {
        out += escaped(next);
      } else if (next == '$') {
        out += L'$';
      } else if (const wchar_t* tag = style_tag(next)) {
        out += L'<';
        out += tag;
        out += L'>';
        closers.insert(0, std::wstring(L"</") + tag + L'>');
      } else if (const wchar_t* color = color_tag(next)) {
        // Only one colour is open at a time, so a new one first closes the previous one.
        out += font_closer;
        out += color;
        font_closer = L"</font>";
      } else if (next == 'N') {
        // Ends the styles and the symbol mode together but leaves the colour open until d, another
        // colour or the end of the text.
        out += closers;
        closers.clear();
        symbol = false;
      } else if (next == 'S') {
        symbol = true;
      } else if (next == 'd') {
        out += font_closer;
        font_closer.clear();
      }
      continue;
    }
    if (c == '<') {
      out += L"&lt;";
    } else if (c == '>') {
      out += L"&gt;";
    } else {
      const io::Encoding& table = symbol ? io::Encoding::symbol : io::Encoding::cp1251;
      // The cast matters where char is signed: bytes above 127 would otherwise become negative
      // indexes.
      out += table[static_cast<unsigned char>(c)];
    }
  }
  // Text may end with sequences still open, so the owed closers are written here.
  out += font_closer;
  out += closers;
  return out;
}

}  // namespace krb::fmt::krd
