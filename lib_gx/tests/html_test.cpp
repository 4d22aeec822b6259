/*
 * Exercises the mini-HTML reader and writer together with the chain of formatted runs between
 * them. Reading goes from markup through Html::parse to a tree of tags and text, which add_html
 * flattens over a base font into runs. Writing goes the other way: Html(chain, base).as_html()
 * puts tags only around what differs from the base, so the same base is needed to read the markup
 * back. The cases check each stage alone, then malformed and very deep markup, and finally random
 * chains sent both ways.
 */
#include <gx/fmt/formated_chain.h>
#include <gx/fmt/html.h>

#include <random>

#include <gtest/gtest.h>
#include <testing/peak_memory.h>

using gx::fmt::FormatedChain;
using gx::fmt::Html;

namespace {

// Builds a tag without the parser, so open() and close() are tested on their own. The attributes
// arrive in a std::map and are therefore ordered by key, not in the order written here.
Html::Tag tag(std::wstring name, std::map<std::wstring, std::wstring> attributes = {})
{
  Html::Tag t;
  t.name = std::move(name);
  t.attributes = std::move(attributes);
  return t;
}

// Whatever the markup does not set comes from the base, so tests that omit it see the default
// font's values.
FormatedChain read(const std::wstring& markup, const gx::Font& base = gx::Font())
{
  FormatedChain chain;
  chain.add_html(Html::parse(markup), base);
  return chain;
}

}  // namespace

TEST(Html, Escaping)
{
  EXPECT_EQ(Html::make_escaped(L"a<b & c>"), L"a&lt;b &amp; c&gt;");
  // Quotes stay as they are in text; they matter only inside attribute values, where open() picks
  // the kind of quote.
  EXPECT_EQ(Html::make_escaped(L"\"quoted\" 'x'"), L"\"quoted\" 'x'");
  struct Case {
    std::wstring in, out;
  };
  // An entity that is not known loses its "&" and ";" but keeps its name, so "&nbsp;" leaves
  // "nbsp"; with no name between them, as in "a&;b", nothing is left.
  const Case cases[] = {
      {L"a&lt;b &amp; c&gt;", L"a<b & c>"},
      {L"x&nbsp;y", L"xnbspy"},
      {L"a & b", L"a  b"},  // a lone "&" disappears, the text after it remains
      {L"a&;b", L"ab"},
      {L"plain", L"plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(Html::make_unescaped(c.in), c.out) << c.in;
}

TEST(Html, TagText)
{
  // The key order puts color before name. A value is quoted only when it needs to be: "#FF0000"
  // stays bare, the name with blanks does not.
  EXPECT_EQ(tag(L"font", {{L"name", L"Times New Roman"}, {L"color", L"#FF0000"}}).open(),
            L"<font color=#FF0000 name=\"Times New Roman\">");
  // A value that holds double quotes is wrapped in single ones; an apostrophe alone keeps the
  // double quotes.
  EXPECT_EQ(tag(L"font", {{L"name", L"say \"hi\""}}).open(), L"<font name='say \"hi\"'>");
  EXPECT_EQ(tag(L"font", {{L"name", L"it's"}}).open(), L"<font name=\"it's\">");
  EXPECT_EQ(tag(L"b").close(), L"</b>");
  // Plain text nodes carry such a nameless tag, so it has to write nothing.
  EXPECT_EQ(Html::Tag().open(), L"");
  EXPECT_EQ(Html::Tag().close(), L"");

  // The tag is accepted with or without its angle brackets, and values may be bare or in either
  // kind of quote.
  auto t = Html::Tag::parse(L"font color=#00FF00 size='14'");
  EXPECT_EQ(t.name, L"font");
  EXPECT_EQ(t.value(L"color"), L"#00FF00");
  EXPECT_EQ(t.value(L"size"), L"14");
  EXPECT_EQ(t.attributes.size(), 2u);

  t = Html::Tag::parse(L"<font name=\"Times New Roman\" size=9>");
  EXPECT_EQ(t.value(L"name"), L"Times New Roman");
  EXPECT_EQ(t.value(L"size"), L"9");

  // A key with nothing after "=" is dropped, not stored with an empty value.
  EXPECT_TRUE(Html::Tag::parse(L"font color=").attributes.empty());
  // Two spaces: the key keeps its leading space and is not "color".
  t = Html::Tag::parse(L"font  color=red");
  // value() gives an empty string for a key that is absent.
  EXPECT_EQ(t.value(L"color"), L"");
  EXPECT_EQ(t.value(L" color"), L"red");
  // A repeated key keeps the later value.
  EXPECT_EQ(Html::Tag::parse(L"font size=1 size=2").value(L"size"), L"2");
}

TEST(Html, ParseTree)
{
  // Markup without tags needs no children: the root itself is the text node.
  Html leaf = Html::parse(L"plain");
  EXPECT_EQ(leaf.text, L"plain");
  EXPECT_TRUE(leaf.children.empty());
  EXPECT_TRUE(leaf.tag.name.empty());

  Html two = Html::parse(L"<b>x</b>y");
  ASSERT_EQ(two.children.size(), 2u);
  // An element that holds only text keeps it directly, without a text child of its own.
  EXPECT_EQ(two.children[0].text, L"x");
  EXPECT_EQ(two.children[0].tag.name, L"b");
  EXPECT_EQ(two.children[1].text, L"y");
  EXPECT_TRUE(two.children[1].tag.name.empty());

  Html nested = Html::parse(L"<b>a<i>c</i></b>");
  ASSERT_EQ(nested.children.size(), 1u);
  const auto& b = nested.children[0];
  EXPECT_EQ(b.tag.name, L"b");
  // Mixed content is split into children, and the loose "a" becomes a child with no tag name.
  ASSERT_EQ(b.children.size(), 2u);
  EXPECT_EQ(b.children[0].text, L"a");
  EXPECT_TRUE(b.children[0].tag.name.empty());
  EXPECT_EQ(b.children[1].text, L"c");
  EXPECT_EQ(b.children[1].tag.name, L"i");

  auto chain = read(L"<b>a<i>c</i></b>");
  // Each piece of text becomes one run whose font gathers every enclosing tag, so "c" is bold from
  // the outer tag and italic from its own.
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain.runs()[0].text, L"a");
  EXPECT_TRUE(chain.runs()[0].font.bold);
  EXPECT_FALSE(chain.runs()[0].font.italic);
  EXPECT_TRUE(chain.runs()[1].font.bold);
  EXPECT_TRUE(chain.runs()[1].font.italic);
}

TEST(Html, MalformedMarkup)
{
  // No depth count: the first closing tag ends the outer one.
  auto chain = read(L"<b>a<b>c</b>d</b>");
  // The outer tag's content is "a<b>c". The inner tag finds no closing tag there and runs to the
  // end, so "c" is bold too, yet stays a run apart from "a".
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain.runs()[0].text, L"a");
  EXPECT_EQ(chain.runs()[1].text, L"c");
  EXPECT_EQ(chain.runs()[2].text, L"d");
  EXPECT_TRUE(chain.runs()[1].font.bold);
  // "d" follows the stray "</b>": an unknown tag "/b" keeps the surrounding font.
  EXPECT_FALSE(chain.runs()[2].font.bold);

  chain = read(L"<i>open to the end");
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_TRUE(chain.runs()[0].font.italic);

  chain = read(L"a > b <B>c</B>");
  // A ">" with no "<" before it is ordinary text. Both runs have the same font but are not joined:
  // add_html, unlike add_char, keeps each piece of text separate.
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain.runs()[0].text, L"a > b ");
  EXPECT_FALSE(chain.runs()[1].font.bold);  // tags are case-sensitive
}

TEST(Html, FontTag)
{
  auto chain = read(L"<font size=abc color=red>x</font>");
  ASSERT_EQ(chain.size(), 1u);
  // Neither "abc" nor the colour word "red" can be read, which leaves 12 points and black instead
  // of an error.
  EXPECT_EQ(chain.runs()[0].font.size, 12);
  EXPECT_EQ(chain.runs()[0].font.color, gx::Color::BLACK);

  chain = read(L"<font size=9.5 color=#00FF00 name=\"Times New Roman\">x</font>");
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain.runs()[0].font.size, 9.5);
  EXPECT_EQ(chain.runs()[0].font.color, gx::Color::GREEN);
  EXPECT_EQ(chain.runs()[0].font.name, L"Times New Roman");

  chain = read(L"<sub>2</sub><sup>3</sup>");
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain.runs()[0].font.script, 1);
  EXPECT_EQ(chain.runs()[1].font.script, 2);
}

TEST(Html, FromChain)
{
  gx::Font base;
  gx::Font bold_red = base;
  bold_red.bold = true;
  bold_red.color = gx::Color::RED;
  FormatedChain chain;
  // add_char joins characters of equal font, so the two loops leave just two runs.
  for (wchar_t c : std::wstring(L"Hello ")) chain.add_char(c, base);
  for (wchar_t c : std::wstring(L"world")) chain.add_char(c, bold_red);
  // Only the colour differs within the font tag, so size and name are not written.
  EXPECT_EQ(Html(chain, base).as_html(), L"Hello <b><font color=#FF0000>world</font></b>");

  gx::Font biu = base;
  biu.bold = biu.italic = biu.underline = true;
  FormatedChain one;
  one.add_char(L'x', biu);
  std::wstring markup = Html(one, base).as_html();
  // The nesting order is fixed, bold outside italic outside underline, so the exact string can be
  // compared.
  EXPECT_EQ(markup, L"<b><i><u>x</u></i></b>");
  auto back = read(markup, base);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back.runs()[0].font.equal(biu));

  // Text is escaped; a run in the base font has no tags.
  FormatedChain esc;
  for (wchar_t c : std::wstring(L"a<b&c")) esc.add_char(c, base);
  EXPECT_EQ(Html(esc, base).as_html(), L"a&lt;b&amp;c");
}

TEST(FormatedChain, AddChar)
{
  gx::Font a, b;
  b.charset = 0;  // not compared
  FormatedChain chain;
  chain.add_char(L'a', a);
  chain.add_char(L'b', b);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain.runs()[0].text, L"ab");
  gx::Font c = a;
  // A difference of 0.0001 points is already another font and starts a new run.
  c.size = 12.0001;
  chain.add_char(L'c', c);
  EXPECT_EQ(chain.size(), 2u);
}

TEST(Html, DeepNestingStaysOnTheStack)
{
  std::wstring markup;
  // No tag is ever closed, so a reader that recursed once for each would go 20,000 calls deep.
  for (int i = 0; i < 20000; ++i) markup += i % 2 ? L"<i>" : L"<u>";
  markup += L"deep &amp; text";
  auto chain = read(markup);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.runs().back().text, L"deep & text");
  EXPECT_TRUE(chain.runs().back().font.italic);
  EXPECT_TRUE(chain.runs().back().font.underline);

  // Up to the limit nothing changes.
  std::wstring shallow;
  for (int i = 0; i < 200; ++i) shallow += L"<b>";
  shallow += L"x";
  Html tree = Html::parse(shallow);
  int depth = 0;
  // Counts the steps from the root down to the text. The innermost tag holds "x" itself, so 200
  // tags give 200 steps, not 201.
  for (const Html* n = &tree; !n->children.empty(); n = &n->children.back()) ++depth;
  EXPECT_EQ(depth, 200);
}

// Markup nested to the limit costs memory in proportion to its length, not to length times
// depth.
TEST(Html, DeepMarkupIsReadWithoutACopyPerLevel)
{
  std::wstring markup;
  // Ten levels more than the limit, so the handling beyond it is measured as well.
  for (int i = 0; i < Html::MaxDepth + 10; ++i) markup += L"<b>";
  markup += std::wstring(250000, L'x');  // 1 MB of text under every level
  // The peak is reset after the markup is built, so only what parsing adds is counted.
  testing_support::reset_peak();
  double before = testing_support::peak_mb();
  Html tree = Html::parse(markup);
  // Copying the remaining text at each level would cost about 1 MB a level; 64 MB leaves room for
  // a few copies only.
  EXPECT_LT(testing_support::peak_mb() - before, 64) << "MB to read 1 MB of markup";
  const Html* n = &tree;
  while (!n->children.empty()) n = &n->children.back();
  EXPECT_EQ(n->text.size(), 250000u);
}

// A chain written as mini-HTML and read back is the same chain, for every property the
// markup can express (runs differ from their neighbours, sizes are finite, face names hold
// no quotes or angle brackets).
TEST(Html, RoundTripProperty)
{
  // The fixed seed makes a failing chain come up again on the next run.
  std::mt19937 rng(20261214);
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  // Holds the characters that escaping must handle, along with quotes, white space and letters
  // outside ASCII.
  const std::wstring alphabet = L"ab <>&;=\"'\tЖжé-\n";
  // Names with blanks, "=" or blanks at the ends come back whole only if open() quotes them and
  // the parser leaves the quoted part alone.
  const std::wstring names[] = {L"Arial", L"Times New Roman", L"Liberation Sans", L"a=b", L"Ж",
                                L" x ",   L"Courier"};
  for (int iteration = 0; iteration < 500; ++iteration) {
    gx::Font base;
    base.bold = chance(20);
    base.italic = chance(20);
    base.script = std::uniform_int_distribution<int>(0, 2)(rng);
    base.size = std::uniform_real_distribution<double>(1, 72)(rng);
    FormatedChain chain;
    int runs = std::uniform_int_distribution<int>(1, 8)(rng);
    gx::Font previous;
    for (int r = 0; r < runs; ++r) {
      gx::Font f;
      // Drawn again until it differs from the run before: two neighbours in the base font would be
      // written without tags and read back as one run.
      do {
        f = base;
        // No tag turns bold or italic off, so a run may add them to the base but never remove
        // them.
        f.bold = base.bold || chance(40);
        f.italic = base.italic || chance(40);
        f.underline = chance(30);
        f.strikeout = chance(30);
        // The tags can set script 1 or 2 but not return to 0, so 0 occurs only where the base has
        // it.
        if (chance(40)) f.script = std::uniform_int_distribution<int>(1, 2)(rng);
        if (chance(30)) f.color = gx::Color(std::uint32_t(rng()));
        if (chance(30)) f.size = std::uniform_real_distribution<double>(0.5, 200)(rng);
        if (chance(30)) f.name = names[rng() % std::size(names)];
      } while (r > 0 && f.equal(previous));
      previous = f;
      int length = std::uniform_int_distribution<int>(1, 6)(rng);
      for (int k = 0; k < length; ++k) {
        wchar_t c = alphabet[rng() % alphabet.size()];
        if (k == 0)
          chain.runs().push_back({std::wstring(1, c), f});
        else
          chain.runs().back().text += c;
      }
    }
    std::wstring markup = Html(chain, base).as_html();
    FormatedChain back = read(markup, base);
    // Stops here on a mismatch, since the loop below indexes both chains by the same number.
    ASSERT_EQ(back.size(), chain.size()) << "markup: " << std::string(markup.begin(), markup.end());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(back.runs()[i].text, chain.runs()[i].text);
      EXPECT_TRUE(back.runs()[i].font.equal(chain.runs()[i].font)) << "run " << i;
    }
  }
}
