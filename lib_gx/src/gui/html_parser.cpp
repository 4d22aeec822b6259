/*
 * Splits marked-up text into tokens and takes tags apart. Each call to next() looks at the
 * character at m_pos, picks one of the parse functions, and leaves the result in kind and token;
 * the parse function moves m_pos past what it consumed, so the calls walk the text once from front
 * to back. HtmlTag::set breaks a tag's text, brackets included, into a name, a closing flag and
 * attributes, which the str_ functions turn back into text.
 */
#include <gx/gui/html_parser.h>

#include <io/str.h>

namespace gx::gui {

namespace {

bool is_break(wchar_t c)
{
  return c == L'\r' || c == L'\n';
}
}  // namespace

HtmlParser::HtmlParser(std::wstring text, bool split_words)
    : m_text(std::move(text)), m_split_words(split_words)
{
}

bool HtmlParser::next()
{
  // At the end of the text kind and token keep the values of the previous call, so only the return
  // value tells that there is no new token.
  if (m_pos >= m_text.size()) return false;
  wchar_t c = m_text[m_pos];
  if (c == L'<') {
    kind = TagToken;
    token = parse_tag();
  } else if (is_break(c)) {
    kind = Break;
    token = parse_break();
  } else if (m_split_words && io::Str::is_blank(c)) {
    kind = White;
    token = parse_white();
  } else {
    kind = String;
    token = parse_string();
  }
  if (token.empty()) {
    kind = None;
    return false;
  }
  return kind != None;
}

std::wstring HtmlParser::parse_tag()
{
  std::size_t end = m_text.find(L'>', m_pos);
  // A tag with no closing bracket takes the rest of the text.
  end = end == std::wstring::npos ? m_text.size() : end + 1;
  std::wstring out = m_text.substr(m_pos, end - m_pos);
  m_pos = end;
  return out;
}

std::wstring HtmlParser::parse_break()
{
  wchar_t c = m_text[m_pos++];
  // Two different break characters in a row count as one break, two equal ones as two: "\r\n"
  // gives one token, "\n\n" gives two.
  if (m_pos < m_text.size() && is_break(m_text[m_pos]) && m_text[m_pos] != c) ++m_pos;
  return std::wstring(1, c);
}

std::wstring HtmlParser::parse_white()
{
  while (m_pos < m_text.size() && io::Str::is_blank(m_text[m_pos])) ++m_pos;
  return L" ";
}

std::wstring HtmlParser::parse_string()
{
  std::wstring out;
  while (m_pos < m_text.size()) {
    wchar_t c = m_text[m_pos];
    if (c == L'<' || is_break(c) || (m_split_words && io::Str::is_blank(c))) break;
    if (c == L'&') {
      // The decoded text is appended without being scanned again, so "&lt;b" yields the string
      // "<b" and not a tag.
      out += parse_special();
      if (m_pos < m_text.size())  // step over the ";" unless the entity ran to the end
        ++m_pos;
    } else {
      out += c;
      ++m_pos;
    }
  }
  return out;
}

std::wstring HtmlParser::parse_special()
{
  std::size_t end = m_text.find(L';', m_pos);
  if (end == std::wstring::npos) end = m_text.size();
  std::wstring entity = m_text.substr(m_pos, end - m_pos);
  // Leaves m_pos on the ";" itself, which parse_string then steps over.
  m_pos = end;
  if (entity == L"&lt") return L"<";
  if (entity == L"&gt") return L">";
  if (entity == L"&amp") return L"&";
  if (entity == L"&quot") return L"\"";
  return entity;
}

void HtmlTag::set(const std::wstring& text)
{
  std::size_t pos = 0, n = text.size();
  // Stops on the delimiter without consuming it, so the code after each call can test or skip it.
  auto read_until = [&](auto stop) {
    std::size_t start = pos;
    while (pos < n && !stop(text[pos])) ++pos;
    return text.substr(start, pos - start);
  };
  if (pos < n && text[pos] == L'<') ++pos;
  closing = pos < n && text[pos] == L'/';
  if (closing) ++pos;
  set_name(read_until([](wchar_t c) { return c == L' ' || c == L'>'; }));
  attributes.clear();
  // For "<font color=red>" the name ends at the space, the key "color" at "=", and the value "red"
  // at ">", which ends the loop.
  while (pos < n && text[pos] == L' ') {
    ++pos;
    std::wstring key = read_until([](wchar_t c) { return c == L'='; });
    if (pos < n) ++pos;
    attributes[key] = read_until([](wchar_t c) { return c == L' ' || c == L'>'; });
  }
}

void HtmlTag::set_name(const std::wstring& value)
{
  static const std::map<std::wstring, std::int32_t> kinds = {
      {L"b", Bold},  {L"i", Italic}, {L"u", Underline}, {L"s", Strike},
      {L"sub", Sub}, {L"sup", Sup},  {L"font", Font}};
  name = value;
  auto it = kinds.find(value);
  // The lookup is case-sensitive, so "B" becomes Other.
  kind = it == kinds.end() ? Other : it->second;
}

std::wstring HtmlTag::str_open() const
{
  if (name.empty()) return {};
  std::wstring out = L"<" + name;
  for (const auto& [key, val] : attributes) out += L" " + key + L"=" + val;
  return out + L">";
}

std::wstring HtmlTag::str_close() const
{
  return name.empty() ? std::wstring() : L"</" + name + L">";
}

std::wstring HtmlTag::get_value(const std::wstring& key) const
{
  auto it = attributes.find(key);
  // A missing key and a key with an empty value look the same to the caller.
  return it == attributes.end() ? std::wstring() : it->second;
}

void FontStack::set_tag(const HtmlTag& tag)
{
  if (tag.kind == HtmlTag::Bold) font.bold = !tag.closing;
}

}  // namespace gx::gui
