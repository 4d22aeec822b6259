#include <io/encoding.h>

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// The character iconv gives for one byte of a code page; -1 when iconv rejects it.
long iconv_char(const char* code_page, unsigned char byte)
{
  iconv_t cd = iconv_open("UTF-32LE", code_page);
  if (cd == iconv_t(-1)) return -2;
  char in[1] = {char(byte)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inleft = 1, outleft = sizeof out;
  size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  if (r == size_t(-1) || outleft != 4) return -1;
  return long(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

}  // namespace

TEST(Encoding, CodePagesMatchIconvForAllBytes)
{
  struct Page {
    const io::Encoding& encoding;
    const char* iconv_name;
  };
  const Page pages[] = {{io::Encoding::cp1251, "CP1251"}, {io::Encoding::cp866, "CP866"}};
  for (auto& p : pages) {
    ASSERT_NE(iconv_char(p.iconv_name, 'A'), -2) << p.iconv_name;
    for (int b = 0; b < 256; ++b) {
      long want = iconv_char(p.iconv_name, static_cast<unsigned char>(b));
      if (want < 0) {
        // Only 0x98 of 1251 is unassigned; Windows maps it to U+0098.
        EXPECT_EQ(&p.encoding, &io::Encoding::cp1251);
        EXPECT_EQ(b, 0x98);
        want = 0x98;
      }
      EXPECT_EQ(long(p.encoding[static_cast<unsigned char>(b)]), want)
          << p.iconv_name << " byte " << b;
      std::string one(1, char(b));
      std::wstring wide = io::Encoding::narrow_to_wide(one, p.encoding);
      ASSERT_EQ(wide.size(), 1u);
      EXPECT_EQ(io::Encoding::wide_to_narrow(wide, p.encoding), one)
          << p.iconv_name << " byte " << b;
    }
  }
}

TEST(Encoding, NarrowConversions)
{
  EXPECT_EQ(io::Encoding::narrow_to_wide("\xcf\xf0\xe8\xe2\xe5\xf2 \xa8\xb8", io::Encoding::cp1251),
            L"Привет Ёё");
  EXPECT_EQ(io::Encoding::narrow_to_wide("\x8f\xe0\xa8\xa2\xa5\xe2 \xf0\xf1", io::Encoding::cp866),
            L"Привет Ёё");
  EXPECT_EQ(io::Encoding::wide_to_narrow(L"Ёж", io::Encoding::cp1251), "\xa8\xe6");
  // What a code page cannot hold becomes '?'.
  EXPECT_EQ(io::Encoding::wide_to_narrow(L"a€中😀", io::Encoding::cp866), "a???");
  EXPECT_EQ(io::Encoding::wide_to_narrow(L"a€", io::Encoding::cp1251), "a\x88");
  EXPECT_EQ(&io::Encoding::Ansi(), &io::Encoding::cp1251);
  EXPECT_EQ(&io::Encoding::Oem(), &io::Encoding::cp866);
  // Symbol: Greek letters at Latin places; unassigned codes stay themselves.
  EXPECT_EQ(io::Encoding::symbol['a'], L'α');
  EXPECT_EQ(io::Encoding::symbol['W'], L'Ω');
  EXPECT_EQ(io::Encoding::symbol[0xB0], L'°');
  EXPECT_EQ(io::Encoding::symbol[0xA3], L'≤');
  EXPECT_EQ(io::Encoding::symbol['1'], L'1');
  EXPECT_EQ(io::Encoding::symbol[0x80], wchar_t(0x80));
}

TEST(Encoding, Unicode)
{
  std::wstring text = L"Лист1 ё € 中 😀";
  EXPECT_EQ(io::Encoding::utf8_to_wide(io::Encoding::wide_to_utf8(text)), text);
  EXPECT_EQ(io::Encoding::utf16_to_wide(io::Encoding::wide_to_utf16(text)), text);
  EXPECT_EQ(io::Encoding::wide_to_utf16(L"😀"), std::u16string(u"\xD83D\xDE00"));
  EXPECT_EQ(io::Encoding::narrow_to_wide(io::Encoding::wide_to_narrow(text, io::Encoding::utf8),
                                         io::Encoding::utf8),
            text);
  // Malformed input becomes U+FFFD, never a crash or a read past the end.
  struct Case {
    std::string bytes;
    std::wstring want;
  };
  const Case cases[] = {{"a\xff", L"a\uFFFD"},
                        {"\xd0", L"\uFFFD"},
                        {"\xe2\x82", L"\uFFFD\uFFFD"},
                        {"\xc0\xaf", L"\uFFFD\uFFFD"},
                        {"\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"}};
  for (auto& c : cases) {
    EXPECT_EQ(io::Encoding::utf8_to_wide(c.bytes), c.want);
    EXPECT_FALSE(io::Encoding::is_utf8(c.bytes));
  }
  EXPECT_TRUE(io::Encoding::is_utf8("Лист"));
  EXPECT_EQ(io::Encoding::utf16_to_wide(u"\xD800x"), L"\uFFFDx");
  EXPECT_EQ(io::Encoding::wide_to_utf8(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
}

TEST(Encoding, SymbolReadsBack)
{
  // Every character of the Symbol table writes back to a byte that reads as it again.
  for (int b = 0; b < 256; ++b) {
    std::wstring c(1, io::Encoding::symbol[static_cast<unsigned char>(b)]);
    EXPECT_EQ(io::Encoding::narrow_to_wide(io::Encoding::wide_to_narrow(c, io::Encoding::symbol),
                                           io::Encoding::symbol),
              c)
        << b;
  }
  EXPECT_EQ(io::Encoding::wide_to_narrow(L"♦∑", io::Encoding::symbol), "\xa8\xe5");
}
