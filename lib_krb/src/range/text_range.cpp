/*
 * Lays out the texts of a text track and measures the depth each needs. SmartTextRange first
 * composes its string from options, depths and lines, then relies on TextRange for the layout.
 * SmartTextParser cuts a string into words and bracketed fields, one piece per call of next().
 */
#include <krb/range/text_range.h>

#include <io/str.h>
#include <io/translator.h>

#include <krb/block/body_text.h>

namespace krb {

namespace {

// Lays text out again only when the font or the width it was laid out with changed.
void follow(gx::gui::FormatedText& text, const gx::Font& font, double width)
{
  if (text.font.equal(font) && text.width == width) return;
  text.font = font;
  text.width = width;
  text.update();
}

}  // namespace

std::vector<std::wstring> TextRange::to_strings() const
{
  return {m_text.text};
}

void TextRange::update(const BodyText& track)
{
  follow(m_text, track.font(), track.wrap_width());
  m_min_size = m_text.size.y * track.scaler().scale() / 1000;
}

void TextRange::set_text(const std::wstring& text)
{
  m_text.text = text;
  m_text.update();
}

SmartTextRange::SmartTextRange(std::vector<std::wstring> lines, bool /*flag*/)
    : m_lines(std::move(lines))
{
}

std::vector<std::wstring> SmartTextRange::to_strings() const
{
  return {text().text};
}

std::wstring SmartTextRange::remove_brackets(const std::wstring& text)
{
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text)
    if (c != SmartTextParser::OpenBracket && c != SmartTextParser::CloseBracket) out += c;
  return out;
}

void SmartTextRange::update_text(const gx::Range& depths)
{
  std::wstring s = m_options.prefix;
  if (m_options.show_range && depths.valid()) {
    // Prefix "Clay" and depths 10 to 12.5 give "Clay 10.0 - 12.5 m" where the unit is not
    // translated. The delimiter below also separates this head from the first line.
    if (!s.empty()) s += L' ';
    s += io::Str::format(L"%.1f - %.1f %s", depths.min, depths.max, io::Translator::tr("m"));
  }
  for (const std::wstring& line : m_lines) {
    if (!s.empty()) s += m_options.delimiter;
    s += remove_brackets(line);
  }
  s += m_options.suffix;
  // An unchanged string keeps its layout, as set_text lays out without comparing.
  if (s != text().text) set_text(s);
}

void SmartTextRange::update(const BodyText& track)
{
  const gx::floating::Range* owner = range();
  update_text(owner ? gx::Range(owner->min(), owner->max()) : gx::Range::EMPTY);
  // Comes last because the minimum size is measured from the text just composed.
  TextRange::update(track);
}

void TextEdge::update(const gx::Font& font, double width)
{
  follow(m_text, font, width);
}

void TextEdge::update(const BodyText& track)
{
  update(track.font(), track.wrap_width());
}

void TextEdge::set_text(const std::wstring& text)
{
  m_text.text = text;
  m_text.update();
}

bool SmartTextParser::next()
{
  // With ( and ) as the brackets, "ab (c) d" yields "ab ", the field "c", " " and "d". A word
  // keeps its trailing space, while spaces inside a field do not split it. The bracket that ends a
  // piece stays for the next call, which skips it.
  if (m_end >= m_text.size()) return false;
  m_begin = m_end;
  const wchar_t first = m_text[m_begin];
  m_field = first == OpenBracket;
  if (first == OpenBracket || first == CloseBracket) ++m_begin;
  for (std::size_t i = m_begin;; ++i) {
    if (i >= m_text.size() || m_text[i] == OpenBracket || m_text[i] == CloseBracket) {
      m_end = i;
      return true;
    }
    if (m_text[i] == L' ' && !m_field) {
      m_end = i + 1;
      return true;
    }
  }
}

}  // namespace krb
