#pragma once
// The mini-HTML form of rich text: a tree of nodes, each with a tag, a text and children.
// Six style tags (b, i, u, s, sub, sup) and "font" (color, size, name) change fonts; any other
// tag is carried through the tree without effect. Reading never fails: malformed markup is
// read as far as it goes.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gx/core/style.h>

namespace gx::fmt {

class FormatedChain;

class Html {
 public:
  struct Tag {
    std::wstring name;  // case-sensitive; empty: no tag
    std::map<std::wstring, std::wstring> attributes;

    // "<name key=value ...>" with values quoted only when they need it; empty without a name.
    std::wstring open() const;
    // "</name>"; empty without a name.
    std::wstring close() const;
    // The attribute's value, or an empty text.
    std::wstring value(const std::wstring& key) const;

    static Tag parse(const std::wstring& text);
  };

  // Markup nested deeper than this is read as plain text of the enclosing node, so that hostile
  // input cannot exhaust the stack.
  static constexpr int MaxDepth = 256;

  std::vector<Html> children;
  std::wstring text;  // always unescaped
  Tag tag;

  Html() = default;
  // The tree of a chain relative to a base font: one child per run, tags only where the run
  // differs from the base in a way the markup can say.
  Html(const FormatedChain& chain, const gx::Font& base);

  static Html parse(const std::wstring& text, const Tag& tag = Tag());

  std::wstring as_html() const;
  // Adds one more tag: nests inside the tags the node already has.
  void add_tag(const Tag& t);

  // Replaces "<", ">" and "&" by their entities; nothing else.
  static std::wstring make_escaped(const std::wstring& text);
  // "&lt;", "&gt;", "&amp;" back to characters; any other entity becomes its bare name.
  static std::wstring make_unescaped(const std::wstring& text);

 private:
  static Html parse(std::wstring_view text, const Tag& tag, int depth);
  void write(std::wstring& out) const;
};

}  // namespace gx::fmt
