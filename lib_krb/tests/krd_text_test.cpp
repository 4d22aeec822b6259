/*
 * Compares what Text::to_html makes of 8-bit krd text with the expected wide markup. A table fixes
 * the output for control sequences and escapes, a second test covers Cyrillic bytes and the symbol
 * mode, and a third asks only that random bytes throw nothing. The tests share no state.
 */
#include <krb/fmt/krd/text.h>

#include <gtest/gtest.h>

#include <io/encoding.h>

#include <random>
#include <string>

using krb::fmt::krd::Text;

TEST(KrdText, ConvertsControlSequencesAndEscapes)
{
  struct Case {
    std::string in;
    std::wstring out;
  };
  // $N ends the styles but not the colour: in "$B$rtext$Nmore" the bold closes before "more" while
  // the font element runs on to the end.
  const Case cases[] = {
      {"", L""},
      {"$BBold$N plain", L"<b>Bold</b> plain"},
      {"$B$Itext", L"<b><i>text</i></b>"},
      {"$_u$Dd$Uu", L"<u>u<sub>d<sup>u</sup></sub></u>"},
      {"$B$Bx", L"<b><b>x</b></b>"},
      {"$rx$by", L"<font color=#FF0000>x</font><font color=#0000FF>y</font>"},
      {"$B$rtext$Nmore", L"<b><font color=#FF0000>text</b>more</font>"},
      {"$rred$dblack", L"<font color=#FF0000>red</font>black"},
      {"$a$g$l$m$o$p$y",
       L"<font color=#000000></font><font color=#00FF00></font><font color=#A9A9A9></font>"
       L"<font color=#800000></font><font color=#808000></font><font color=#800080></font>"
       L"<font color=#FFFF00></font>"},
      {"5$$", L"5$"},
      {"a$Zb", L"ab"},
      {"a\\nb", L"a\nb"},
      {"a\\rb\\tc", L"a\rb\tc"},
      {"a\\\\b", L"a\\b"},
      {"a\\xb", L"a\\b"},
      {"x<y>z & w", L"x&lt;y&gt;z & w"},
      {"$Btext$", L"<b>text</b>"},
      {"text\\", L"text"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Text::to_html(c.in), c.out) << c.in;
}

TEST(KrdText, ReadsCyrillicAndTheSymbolFont)
{
  std::string upper;
  for (int b = 0xC0; b <= 0xFF; ++b) upper += static_cast<char>(b);
  std::wstring expected;
  // 64 code points for the 64 bytes above: 0xC0 gives U+0410, 0xFF gives U+044F.
  for (wchar_t c = L'\u0410'; c <= L'\u044F'; ++c) expected += c;
  EXPECT_EQ(Text::to_html(upper), expected);

  // Symbol mode maps ordinary bytes through the Symbol table until $N; sequences and the
  // escapes of < and > still work there.
  const std::string in = "a$Sab<$Bc$Na";
  const std::wstring out = Text::to_html(in);
  std::wstring want = L"a";
  want += io::Encoding::symbol['a'];
  want += io::Encoding::symbol['b'];
  want += L"&lt;<b>";
  want += io::Encoding::symbol['c'];
  want += L"</b>a";
  EXPECT_EQ(out, want);
  // Without this difference the checks above would pass even if nothing were mapped.
  EXPECT_NE(io::Encoding::symbol['a'], L'a');
}

TEST(KrdText, NeverFailsOnAnyBytes)
{
  // The fixed seed repeats the same strings on each run.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, '\0');
    // 13 characters and the literal's terminator, so % 14 also yields NUL bytes.
    for (char& b : bytes) b = "$\\<>BINSrdx\xC0\xFF"[random() % 14];
    EXPECT_NO_THROW(Text::to_html(bytes));
  }
}
