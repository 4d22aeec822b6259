#include <io/encoding.h>
#include <io/error.h>
#include <io/parser.h>
#include <io/translator.h>

#include <gtest/gtest.h>

TEST(Parser, Delimiters)
{
  io::Parser p(L"text<b>bold</b>rest");
  EXPECT_EQ(p.to(L'<'), L"text");
  EXPECT_EQ(p.to(L'>'), L"b");
  EXPECT_EQ(p.to(L"</b>"), L"bold");
  EXPECT_EQ(p.to(L"</i>"), L"rest");  // missing delimiter: the rest
  EXPECT_TRUE(p.at_end());
  EXPECT_EQ(p.to(L'<'), L"");
  io::Parser q(L"ab");
  EXPECT_EQ(q.to(L""), L"");  // an empty delimiter does not move
  EXPECT_EQ(q.pos(), 0u);
  q.skip();
  EXPECT_EQ(q.peek(), L'b');
  q.skip(10);
  EXPECT_TRUE(q.at_end());
  EXPECT_EQ(q.peek(), 0);
  io::Parser r(L"  \tx");
  EXPECT_FALSE(r.at_any(L"x"));
  r.skip(std::wstring_view(L" \t"));
  EXPECT_TRUE(r.at_any(L"yx"));
  EXPECT_EQ(r.rest(), L"x");
}

TEST(Parser, LineBreaks)
{
  io::Parser p(L"one\r\ntwo\nthree\r\rend");
  struct Step {
    const wchar_t* text;
    bool crlf;
  };
  const Step steps[] = {
      {L"one", true}, {L"two", true}, {L"three", true}, {L"", true}, {L"end", false}};
  for (auto& s : steps) {
    EXPECT_EQ(p.to_crlf(), s.text);
    EXPECT_EQ(p.found_crlf(), s.crlf) << s.text;
  }
  io::Parser q(L"last\n");
  EXPECT_EQ(q.to_crlf(), L"last");
  EXPECT_TRUE(q.found_crlf());
  EXPECT_TRUE(q.at_end());
}

namespace {
class Shouting : public io::Translator {
 public:
  std::wstring translate(const char* text) const override
  {
    return L"!" + io::Translator::translate(text);
  }
};
}  // namespace

TEST(Error, MessagesAndTranslation)
{
  struct Case {
    io::Error error;
    std::wstring want;
  };
  const Case cases[] = {
      {io::Error(L"Range is invalid"), L"Range is invalid"},
      {io::Error(L"Can't open document '%s'", L"/д/a.krx"), L"Can't open document '/д/a.krx'"},
      {io::Error(L"Glyph %d not found", 7), L"Glyph 7 not found"},
      {io::FmtError(L"Can't insert range (%.1f - %.1f) in a middle", 1005.0, 1012.5),
       L"Can't insert range (1005.0 - 1012.5) in a middle"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.error.message(), c.want);
    EXPECT_EQ(std::string(c.error.what()), io::Encoding::wide_to_utf8(c.want));
  }
  io::ExpectedColumns columns(6);
  EXPECT_EQ(columns.count(), 6u);
  EXPECT_NE(columns.message().find(L"6"), std::wstring::npos);
  io::ExpectedRows rows(3);
  EXPECT_EQ(rows.count(), 3u);
  io::FormatNotSupported format(L"/a/b.txt");
  EXPECT_EQ(format.path(), L"/a/b.txt");
  EXPECT_NE(format.message().find(L"/a/b.txt"), std::wstring::npos);
  try {
    throw io::ExpectedColumns(2);
  } catch (const std::exception& e) {  // every kind is a standard exception
    EXPECT_NE(std::string(e.what()).find('2'), std::string::npos);
  }

  EXPECT_EQ(io::Translator::get().translate("Depth"), L"Depth");
  Shouting shouting;
  io::Translator::set(&shouting);
  EXPECT_EQ(io::Translator::get().translate("Depth"), L"!Depth");
  EXPECT_EQ(io::FormatNotSupported(L"x").message().substr(0, 1), L"!");  // own texts go through it
  io::Translator::set(nullptr);
  EXPECT_EQ(io::Translator::tr("Depth"), L"Depth");
}
