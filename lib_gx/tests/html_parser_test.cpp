/*
 * Tests a lenient reader of simple markup. HtmlParser cuts text into strings, white space, breaks
 * and raw tags, HtmlTag takes one tag apart and writes it again, and FontStack applies tags to a
 * font.
 */
#include <gx/gui/html_parser.h>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using gx::gui::FontStack;
using gx::gui::HtmlParser;
using gx::gui::HtmlTag;

namespace {

// Collects kind and token after each successful next(), since both describe the current token.
// With split on, white space separates strings and a run of it becomes one space; with split off,
// it stays in the text.
std::vector<std::pair<int, std::wstring>> tokens(std::wstring text, bool split)
{
  HtmlParser p(std::move(text), split);
  std::vector<std::pair<int, std::wstring>> out;
  while (p.next()) out.emplace_back(p.kind, p.token);
  return out;
}

using T = std::vector<std::pair<int, std::wstring>>;

}  // namespace

TEST(HtmlParser, Tokens)
{
  EXPECT_EQ(tokens(L"a  b<i>", true), (T{{HtmlParser::String, L"a"},
                                         {HtmlParser::White, L" "},
                                         {HtmlParser::String, L"b"},
                                         {HtmlParser::TagToken, L"<i>"}}));
  EXPECT_EQ(tokens(L"a  b", false), (T{{HtmlParser::String, L"a  b"}}));
  EXPECT_EQ(tokens(L"x&quot;y", false), (T{{HtmlParser::String, L"x\"y"}}));
  // An entity the parser does not know stays as text, but loses its semicolon.
  EXPECT_EQ(tokens(L"&copy;", false), (T{{HtmlParser::String, L"&copy"}}));
  EXPECT_EQ(tokens(L"&lt;&gt;&amp;", false), (T{{HtmlParser::String, L"<>&"}}));
  // A pair of different line-end characters counts as one break and keeps the first of them as its
  // token. Two equal ones are two breaks.
  EXPECT_EQ(tokens(L"a\r\nb\n\rc\n\nd", false), (T{{HtmlParser::String, L"a"},
                                                   {HtmlParser::Break, L"\r"},
                                                   {HtmlParser::String, L"b"},
                                                   {HtmlParser::Break, L"\n"},
                                                   {HtmlParser::String, L"c"},
                                                   {HtmlParser::Break, L"\n"},
                                                   {HtmlParser::Break, L"\n"},
                                                   {HtmlParser::String, L"d"}}));
  // An entity without its ";" ends the text; the reader stops there.
  EXPECT_EQ(tokens(L"a&amp", false), (T{{HtmlParser::String, L"a&"}}));
  EXPECT_EQ(tokens(L"<b", false), (T{{HtmlParser::TagToken, L"<b"}}));
  EXPECT_TRUE(tokens(L"", true).empty());
}

TEST(HtmlTag, ReadAndWrite)
{
  HtmlTag t;
  t.set(L"</font>");
  EXPECT_EQ(t.kind, HtmlTag::Font);
  EXPECT_TRUE(t.closing);
  EXPECT_EQ(t.name, L"font");

  // The same object is used again, so set has to clear the closing mark left by the previous tag.
  t.set(L"<font color=red size=12>");
  EXPECT_FALSE(t.closing);
  EXPECT_EQ(t.get_value(L"color"), L"red");
  EXPECT_EQ(t.get_value(L"size"), L"12");
  EXPECT_EQ(t.get_value(L"name"), L"");
  EXPECT_EQ(t.str_open(), L"<font color=red size=12>");
  EXPECT_EQ(t.str_close(), L"</font>");

  // The angle brackets may be missing.
  t.set(L"/b");
  EXPECT_TRUE(t.closing);
  EXPECT_EQ(t.kind, HtmlTag::Bold);

  struct Case {
    std::wstring name;
    int kind;
  };
  // Pins the numbers behind the kinds. Names are case-sensitive, so a capital B is unknown and
  // gives 0, like any name outside the list.
  const Case kinds[] = {{L"b", 1},   {L"i", 2},    {L"u", 3}, {L"s", 4}, {L"sub", 5},
                        {L"sup", 6}, {L"font", 7}, {L"B", 0}, {L"p", 0}};
  for (const auto& c : kinds) {
    t.set_name(c.name);
    EXPECT_EQ(t.kind, c.kind) << std::string(c.name.begin(), c.name.end());
  }
  HtmlTag empty;
  EXPECT_EQ(empty.str_open(), L"");
  EXPECT_EQ(empty.str_close(), L"");
}

TEST(FontStack, OnlyBoldActs)
{
  FontStack stack;
  HtmlTag t;
  // An italic tag is accepted without changing the font, which still equals a default one.
  t.set(L"<i>");
  stack.set_tag(t);
  EXPECT_TRUE(stack.font.equal(gx::Font()));
  t.set(L"<b>");
  stack.set_tag(t);
  EXPECT_TRUE(stack.font.bold);
  t.set(L"</b>");
  stack.set_tag(t);
  EXPECT_FALSE(stack.font.bold);
}
