/*
 * Turns runs of text with fonts into markup and back. One way, the Html constructor makes a child
 * node for each run, tagged with what its font adds to a base font, and as_html writes the tree
 * out with its text escaped. The other way, Html::parse cuts markup into a tree and
 * FormatedChain::add_html walks it, changing a copy of the base font at each tag and adding a run
 * for each piece of text. Fonts come back as they were only if both ways are given the same base.
 */
#include <gx/fmt/formated_chain.h>
#include <gx/fmt/html.h>

#include <cmath>
#include <limits>
#include <string_view>

#include <io/parser.h>
#include <io/str.h>

#include "fmt/strip_tags.h"

namespace gx::fmt {

namespace {

// Both directions share these names, and add_html compares them exactly: a tag B in capitals
// leaves the font as it is.
const std::wstring Bold = L"b", Italic = L"i", Underline = L"u", Strike = L"s", Sub = L"sub",
                   Sup = L"sup", FontTag = L"font";

Html::Tag named(const std::wstring& name)
{
  Html::Tag t;
  t.name = name;
  return t;
}

// A cursor over a view of the markup with the rules of io::Parser::to: the text before the next
// delimiter, stepping past it, or the rest; an empty delimiter gives nothing and does not move.
// Nested bodies stay views of the one text, so deep markup costs no copy per level.
struct Cursor {
  std::wstring_view text;
  std::size_t pos = 0;

  bool at_end() const { return pos >= text.size(); }
  std::wstring_view to(std::wstring_view delimiter)
  {
    if (delimiter.empty() || at_end()) return {};
    std::size_t end = text.find(delimiter, pos);
    // Taken before end is clamped: adding the delimiter's length to npos would wrap round to a
    // small position.
    std::size_t next = end == std::wstring_view::npos ? text.size() : end + delimiter.size();
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view piece = text.substr(pos, end - pos);
    pos = next;
    return piece;
  }
};

// Font sizes closer than this are the same.
constexpr double SameSize = 0.001;

}  // namespace

// --- Tag ---------------------------------------------------------------------------------------

std::wstring Html::Tag::open() const
{
  if (name.empty()) return {};
  std::wstring out = L"<" + name;
  for (const auto& [key, val] : attributes) {
    out += L' ';
    out += key;
    out += L'=';
    // Tag::parse ends a bare value at the first space, so a font name such as Liberation Sans must
    // be quoted to come back whole.
    if (val.find(L'"') != std::wstring::npos)
      out += L'\'' + val + L'\'';
    else if (val.find(L'\'') != std::wstring::npos || val.find(L' ') != std::wstring::npos)
      out += L'"' + val + L'"';
    else
      out += val;
  }
  out += L'>';
  return out;
}

std::wstring Html::Tag::close() const
{
  // A nameless node is plain text and gets no tags. Html::parse also relies on the empty result:
  // Cursor::to then returns nothing and stays where it is.
  if (name.empty()) return {};
  return L"</" + name + L">";
}

std::wstring Html::Tag::value(const std::wstring& key) const
{
  auto it = attributes.find(key);
  return it == attributes.end() ? std::wstring() : it->second;
}

Html::Tag Html::Tag::parse(const std::wstring& text)
{
  Tag t;
  if (text.empty()) return t;
  // The first and last characters differ, so there are at least two of them and size() - 2 cannot
  // wrap.
  if (text.front() == L'<' && text.back() == L'>') return parse(text.substr(1, text.size() - 2));
  io::Parser p(text);
  t.name = p.to(L' ');
  while (!p.at_end()) {
    std::wstring key = p.to(L'=');
    std::wstring val;
    if (!p.at_end() && (p.peek() == L'"' || p.peek() == L'\'')) {
      wchar_t quote = p.peek();
      p.skip(1);
      val = p.to(quote);
      // Steps over the space after the closing quote, which would otherwise become part of the
      // next key.
      p.to(L' ');
    } else {
      val = p.to(L' ');
    }
    // An attribute without a key or a value is dropped, so value() returning an empty string means
    // not set. Of repeated keys the last one counts.
    if (!key.empty() && !val.empty()) t.attributes[key] = val;
  }
  return t;
}

// --- Html --------------------------------------------------------------------------------------

Html::Html(const FormatedChain& chain, const gx::Font& base)
{
  for (const auto& run : chain) {
    Html child;
    child.text = run.text;
    const gx::Font& f = run.font;
    if (f.bold && !base.bold) child.add_tag(named(Bold));
    if (f.italic && !base.italic) child.add_tag(named(Italic));
    if (f.underline && !base.underline) child.add_tag(named(Underline));
    if (f.strikeout && !base.strikeout) child.add_tag(named(Strike));
    if (f.script == 1 && base.script != 1) child.add_tag(named(Sub));
    if (f.script == 2 && base.script != 2) child.add_tag(named(Sup));
    bool color_differs = f.color != base.color;
    bool size_differs = !gx::same(f.size, base.size, SameSize);
    // An empty name in the run's font counts as no change from the base.
    bool name_differs = !f.name.empty() && f.name != base.name;
    if (color_differs || size_differs || name_differs) {
      Tag t = named(FontTag);
      if (color_differs) t.attributes[L"color"] = L"#" + f.color.to_string();
      if (size_differs) t.attributes[L"size"] = io::Str::from_double(f.size, -1, false);
      if (name_differs) t.attributes[L"name"] = f.name;
      child.add_tag(t);
    }
    children.push_back(std::move(child));
  }
}

Html Html::parse(const std::wstring& text, const Tag& tag)
{
  return parse(std::wstring_view(text), tag, 0);
}

Html Html::parse(std::wstring_view text, const Tag& tag, int depth)
{
  Html node;
  node.tag = tag;
  if (text.find(L'<') == std::wstring_view::npos) {
    node.text = make_unescaped(std::wstring(text));
    return node;
  }
  Cursor p{text};
  while (!p.at_end()) {
    std::wstring_view before = p.to(L"<");
    Tag t = Tag::parse(std::wstring(p.to(L">")));
    // For "a<b>c</b>d" the first round gives the leaf a and the body c. In the second, d is the
    // text before, the tag is nameless and the body empty, so the tail still becomes a leaf. A tag
    // that is never closed takes the rest of the text as its body.
    std::wstring_view body = p.to(t.close());
    if (!before.empty()) {
      Html leaf;
      leaf.text = make_unescaped(std::wstring(before));
      node.children.push_back(std::move(leaf));
    }
    if (body.empty()) continue;
    if (body.find(L'<') == std::wstring_view::npos) {
      Html leaf;
      leaf.text = make_unescaped(std::wstring(body));
      leaf.tag = t;
      node.children.push_back(std::move(leaf));
    } else if (depth + 1 >= MaxDepth) {
      // At the depth limit the recursion ends: the text is kept under this tag, the tags inside it
      // are not. Stripping comes before unescaping, so that a < written as &lt; never reaches
      // strip_tags.
      Html leaf;
      leaf.text = make_unescaped(detail::strip_tags(std::wstring(body)));
      leaf.tag = t;
      node.children.push_back(std::move(leaf));
    } else {
      node.children.push_back(parse(body, t, depth + 1));
    }
  }
  return node;
}

std::wstring Html::as_html() const
{
  std::wstring out;
  write(out);
  return out;
}

void Html::write(std::wstring& out) const
{
  out += tag.open();
  out += make_escaped(text);
  for (const auto& child : children) child.write(out);
  out += tag.close();
}

// Puts the tag innermost, around the text only: b and then font on the text x give
// <b><font>x</font></b>. Later tags go down through the last child.
void Html::add_tag(const Tag& t)
{
  if (tag.name.empty()) {
    tag = t;
  } else if (!children.empty()) {
    children.back().add_tag(t);
  } else {
    Html child;
    child.text = std::move(text);
    child.tag = t;
    // A moved-from string may still hold characters, which write would put out a second time
    // before the child.
    text.clear();
    children.push_back(std::move(child));
  }
}

std::wstring Html::make_escaped(const std::wstring& text)
{
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'&':
        out += L"&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Reads once from left to right and never looks again at what it has put out: &amp;lt; becomes
// &lt; and not <, which undoes make_escaped exactly.
std::wstring Html::make_unescaped(const std::wstring& text)
{
  if (text.find(L'&') == std::wstring::npos) return text;
  std::wstring out;
  io::Parser p(text);
  while (!p.at_end()) {
    out += p.to(L'&');
    if (p.at_end()) break;
    std::wstring name = p.to(L';');
    if (name == L"lt")
      out += L'<';
    else if (name == L"gt")
      out += L'>';
    else if (name == L"amp")
      out += L'&';
    else
      out += name;
  }
  return out;
}

// --- FormatedChain -----------------------------------------------------------------------------

void FormatedChain::add_char(wchar_t c, const gx::Font& font)
{
  // Only the last run is compared, so characters of one font added in a row share a run, and later
  // one node in Html.
  if (!m_runs.empty() && m_runs.back().font.equal(font))
    m_runs.back().text += c;
  else
    m_runs.push_back(Run{std::wstring(1, c), font});
}

// The font is a copy, so a tag acts on its own text and children but not on its siblings. An
// unknown tag changes nothing, yet its text is kept.
void FormatedChain::add_html(const Html& html, const gx::Font& base)
{
  gx::Font f = base;
  const std::wstring& name = html.tag.name;
  if (name == Bold) {
    f.bold = true;
  } else if (name == Italic) {
    f.italic = true;
  } else if (name == Underline) {
    f.underline = true;
  } else if (name == Strike) {
    f.strikeout = true;
  } else if (name == Sub) {
    // One field holds both scripts, so where sub and sup are nested the inner one wins.
    f.script = 1;
  } else if (name == Sup) {
    f.script = 2;
  } else if (name == FontTag) {
    std::wstring v = html.tag.value(L"color");
    if (!v.empty()) f.color = gx::Color::from_string(v, gx::Color::BLACK);
    v = html.tag.value(L"size");
    if (!v.empty()) {
      // NaN marks a size that could not be read; the enclosing font's size then stays.
      double size = io::Str::to_double(v, gx::NaN);
      if (!std::isnan(size)) f.size = size;
    }
    v = html.tag.value(L"name");
    if (!v.empty()) f.name = v;
  }
  // Own text comes before the children, in the order Html::write uses.
  if (!html.text.empty()) m_runs.push_back(Run{html.text, f});
  for (const auto& child : html.children) add_html(child, f);
}

}  // namespace gx::fmt
