/*
 * Checks text helpers: formatting, conversion between numbers and text, letter case, splitting,
 * masks, Base64 and names. Many tests run a table of inputs and wanted results through one loop,
 * so a new case is a new row. Two rules recur: results do not depend on the process locale, and a
 * number written by the shortest form reads back as the same value. The locale is state of the
 * whole process, so the tests that change it do so through a guard object that resets it when the
 * test ends.
 */
#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// NaN differs from itself, so results are tested with std::isnan and not with EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Switches the process to a decimal-comma locale for one test.
class CommaLocale {
 public:
  // setlocale returns null when the locale is not installed, and the process then keeps the one it
  // had.
  CommaLocale() { m_ok = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr; }
  // Goes back to "C", the locale a program starts in, and not to whatever was set before the guard
  // was made.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  // A successful switch is not enough: the decimal point must really be a comma, or the tests
  // would prove nothing.
  bool active() const { return m_ok && std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

 private:
  bool m_ok;
};

// Compares representations, because == holds 0.0 and -0.0 equal and would miss a lost sign.
bool same_bits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(StrFormat, FillsWideTextAndNumbers)
{
  struct Case {
    std::wstring got, want;
  };
  // 1005.25 lies exactly between two results and rounds to the even digit, 1005.2. The size of an
  // integer follows its argument and not the format: long(-16) under a plain %x shows all 64 bits.
  // A lone or unknown percent sequence stays as it is.
  const Case cases[] = {
      {io::Str::format(L"Sheet '%s' not found", L"Лист1"), L"Sheet 'Лист1' not found"},
      {io::Str::format(L"%s и %s", std::wstring(L"Ёж"), "ёлка"), L"Ёж и ёлка"},
      {io::Str::format(L"%d|%5.2f|%-4s|%%|%03d", 42, 3.14159, L"ab", 7), L"42| 3.14|ab  |%|007"},
      {io::Str::format(L"(%.1f - %.1f) %s", 1005.25, 1010.0, L"m"), L"(1005.2 - 1010.0) m"},
      {io::Str::format(L"%u %x %X %#x %o", 7u, 255, 255, 255, 8), L"7 ff FF 0xff 10"},
      {io::Str::format(L"%+d % d %5d|%-5d|", 3, 3, -12, -12), L"+3  3   -12|-12  |"},
      // Negative numbers under unsigned conversions: the bits of their promoted type.
      {io::Str::format(L"%x %X %u %o", -1, short(-2), -1, std::int8_t(-1)),
       L"ffffffff FFFFFFFE 4294967295 37777777777"},
      {io::Str::format(L"%llx %x", -1LL, long(-16)), L"ffffffffffffffff fffffffffffffff0"},
      {io::Str::format(L"%e %g %G %.3g", 12345.678, 0.0001, 1e20, 2.0 / 3),
       L"1.234568e+04 0.0001 1E+20 0.667"},
      {io::Str::format(L"%ld %lld %lu %zu", 5L, -6LL, 7UL, std::size_t(8)), L"5 -6 7 8"},
      {io::Str::format(L"%c%c", L'Ж', 'a'), L"Жa"},
      {io::Str::format(L"%*d|%.*f", 4, 1, 2, 1.0), L"   1|1.00"},
      {io::Str::format(L"%.2s", L"abcdef"), L"ab"},
      {io::Str::format(L"%f %f", NaN, -Inf), L"nan -inf"},
      // Forgiving with callers: missing arguments vanish, numbers go into %s.
      {io::Str::format(L"a%sb%dc"), L"abc"},
      {io::Str::format(L"%s/%s", 2.5, 3), L"2.5/3"},
      {io::Str::format(L"100%"), L"100%"},
      {io::Str::format(L"%q"), L"%q"},
      {io::Str::format(L"xl/worksheets/sheet%d.xml", 3), L"xl/worksheets/sheet3.xml"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StrFormat, IgnoresTheProcessLocale)
{
  CommaLocale comma;
  ASSERT_TRUE(comma.active()) << "ru_RU.UTF-8 is needed (scripts/install-deps.sh installs it)";
  // The C library's own output serves as the control.
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");  // the locale really took effect
  EXPECT_EQ(io::Str::format(L"%.2f %g", 1.5, 0.25), L"1.50 0.25");
  EXPECT_EQ(io::Str::from_double(1.5), L"1.5");
  EXPECT_EQ(io::Str::to_double(L"1.5"), 1.5);
  // The comma is refused even while the locale uses it, so the caller's default comes back.
  EXPECT_EQ(io::Str::to_double(L"1,5", -1.0), -1.0);
}

TEST(StrNumber, FromDouble)
{
  // n is the number of decimals, with -1 for the shortest text that reads back. fixed keeps zeros
  // at the end, so 2.5 with n = 3 gives "2.500", or "2.5" without it.
  struct Case {
    double x;
    int n;
    bool fixed;
    const wchar_t* want;
  };
  // 0.125 is exact in binary, a true tie, and rounds to the even "0.12". With n = -1, plain
  // decimals reach up to 1e16 and down to 2.5e-5, while 1e17 and 1.5e-6 take an exponent. NaN
  // becomes empty text.
  const Case cases[] = {
      {NaN, -1, false, L""},
      {NaN, 2, true, L""},
      {0.1, -1, false, L"0.1"},
      {1005.0, -1, false, L"1005"},
      {-2.5, -1, false, L"-2.5"},
      {2.5, 3, true, L"2.500"},
      {2.5, 3, false, L"2.5"},
      {2.0, 3, false, L"2"},
      {1234.5678, 2, true, L"1234.57"},
      {1234.5678, 0, true, L"1235"},
      {0.125, 2, true, L"0.12"},
      {Inf, -1, false, L"inf"},
      {-Inf, 2, true, L"-inf"},
      {1e21, -1, false, L"1e+21"},
      // Ordinary magnitudes in plain decimals, even where an exponent would be shorter.
      {100000, -1, false, L"100000"},
      {-2e6, -1, false, L"-2000000"},
      {1e16, -1, false, L"10000000000000000"},
      {0.0001, -1, false, L"0.0001"},
      {2.5e-5, -1, false, L"0.000025"},
      {1e17, -1, false, L"1e+17"},
      {1.5e-6, -1, false, L"1.5e-06"},
      {-0.0, -1, false, L"-0"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(io::Str::from_double(c.x, c.n, c.fixed), c.want)
        << c.x << " n=" << c.n << " fixed=" << c.fixed;
    // The narrow form follows the same rule (the access layer's value texts).
    if (c.n < 0 && !std::isnan(c.x)) {
      // Restricted to rows without a number of decimals, as number_text takes none; the NaN row is
      // left out.
      EXPECT_EQ(io::Encoding::utf8_to_wide(io::Str::number_text(c.x)), c.want) << c.x;
    }
  }
  // The longest texts: every integer digit of the largest double and the most decimals
  // (asking for more gives 1000).
  const std::wstring widest = io::Str::from_double(-1.7976931348623157e308, 1000, true);
  // A sign, 309 integer digits, the point and 1000 decimals: 1311 characters.
  EXPECT_EQ(widest.size(), 1u + 309 + 1 + 1000);
  EXPECT_EQ(widest.compare(0, 18, L"-17976931348623157"), 0);
  // "0." and 1000 decimals, although 5000 were asked for.
  EXPECT_EQ(io::Str::from_double(0.5, 5000, true).size(), 2u + 1000);
  // 1e300 has 301 integer digits. With a given number of decimals no exponent is used, and without
  // fixed neither the point nor the zeros after it remain.
  EXPECT_EQ(io::Str::from_double(1e300, 4, false).size(), 301u);
  // A single-precision value gets the fewest digits that read back as that float.
  EXPECT_EQ(io::Str::number_text(0.1f), "0.1");
  EXPECT_EQ(io::Str::number_text(3e20f), "3e+20");
  // Numbers kept as floats show the fewest digits that read back as that float, not the
  // digits of the double it widens to (0.200000002).
  const struct {
    float x;
    const wchar_t* want;
  } floats[] = {
      {0.2f, L"0.2"},
      {0.1f, L"0.1"},
      {1e-7f, L"1e-07"},
      {3.4e38f, L"3.4e+38"},
      // The float nearest 16777217 is 16777216: the text is that of what is kept.
      {16777217.0f, L"16777216"},
      {std::numeric_limits<float>::quiet_NaN(), L""},
      {-std::numeric_limits<float>::infinity(), L"-inf"},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(io::Str::from_float(c.x), c.want) << c.x;
    if (std::isfinite(c.x)) {
      // The text is read as a double and then narrowed, which has to give the same float. NaN and
      // the infinities are skipped because to_double does not accept them as numbers.
      EXPECT_EQ(static_cast<float>(io::Str::to_double(io::Str::from_float(c.x))), c.x);
    }
  }
  // Whole numbers shown by from_double are read back by to_int (option fields).
  for (int v : {0, 7, 100, 100000, 3000000, -50000, 2147483647})
    EXPECT_EQ(io::Str::to_int(io::Str::from_double(v), -1), v) << v;
}

TEST(StrNumber, ToDoubleAndIsDouble)
{
  // value is looked at only when number is true; the zeros in the other rows are fillers.
  struct Case {
    const wchar_t* text;
    bool number;
    double value;
  };
  // Blanks around a number are allowed, blanks inside it are not. Only ASCII digits count, and
  // 1e400 is refused because it exceeds the range of a double, not turned into infinity.
  const Case cases[] = {
      {L"1.5", true, 1.5},
      {L"  -2.25 ", true, -2.25},
      {L"+3", true, 3},
      {L"1e3", true, 1000},
      {L".5", true, 0.5},
      {L"", false, 0},
      {L"   ", false, 0},
      {L"abc", false, 0},
      {L"1.5x", false, 0},
      {L"1,5", false, 0},
      {L"+-1", false, 0},
      {L"1 2", false, 0},
      {L"٣", false, 0},
      {L"1e400", false, 0},
      // infinities and NaN are no numbers, in every spelling
      {L"inf", false, 0},
      {L"-inf", false, 0},
      {L"+INF", false, 0},
      {L"Infinity", false, 0},
      {L"-infinity", false, 0},
      {L"nan", false, 0},
      {L"-NaN", false, 0},
      {L" nan ", false, 0},
      {L"nan(1)", false, 0},
  };
  for (auto& c : cases) {
    double v = 0;
    EXPECT_EQ(io::Str::is_double(c.text, &v), c.number) << "'" << c.text << "'";
    // Narrow text (numbers in XML) reads by the same rule.
    EXPECT_EQ(io::Str::to_double(io::Encoding::wide_to_utf8(c.text), 7.0), c.number ? c.value : 7.0)
        << "'" << c.text << "'";
    if (c.number) {
      EXPECT_EQ(v, c.value);
      // A valid number gives the same result with and without a default.
      EXPECT_EQ(io::Str::to_double(c.text), c.value);
      EXPECT_EQ(io::Str::to_double(c.text, 7.0), c.value);
    } else if (io::Str::trim(c.text).empty()) {
      // The empty text is the unset number; a field left empty keeps the caller's default.
      EXPECT_TRUE(std::isnan(io::Str::to_double(c.text)));
      EXPECT_EQ(io::Str::to_double(c.text, 7.0), 7.0);
      EXPECT_TRUE(std::isnan(io::Str::to_double(c.text, NaN)));
    } else {
      // Text that is neither blank nor a number throws when there is no default, and a default
      // replaces the exception.
      EXPECT_THROW(io::Str::to_double(c.text), io::Error) << "'" << c.text << "'";
      EXPECT_EQ(io::Str::to_double(c.text, 7.0), 7.0);
    }
  }
}

TEST(StrNumber, ToInt)
{
  EXPECT_EQ(io::Str::to_int(L" 42 "), 42);
  EXPECT_EQ(io::Str::to_int(L"-7"), -7);
  EXPECT_EQ(io::Str::to_int(L"+7"), 7);
  // A fraction is not rounded or cut off; the text as a whole counts as no integer.
  EXPECT_EQ(io::Str::to_int(L"2.5", -1), -1);
  // The value does not fit an int, and it yields the default instead of wrapping round.
  EXPECT_EQ(io::Str::to_int(L"99999999999", -1), -1);
  EXPECT_EQ(io::Str::to_int(L"", -1), -1);
  EXPECT_EQ(io::Str::to_int(L"x", -1), -1);
  // Only the absence of an exception is checked here, not the value returned.
  EXPECT_NO_THROW(io::Str::to_int(L"1e3", -1));
  EXPECT_THROW(io::Str::to_int(L"x"), io::Error);
  // The input dialogs catch it as a std::exception.
  EXPECT_THROW(io::Str::to_int(L"99999999999"), std::exception);
  EXPECT_EQ(io::Str::from_int(-123), L"-123");
}

TEST(StrNumber, RandomDoublesReadBackBitExact)
{
  // A fixed seed makes every run test the same numbers, so a failure can be repeated.
  std::mt19937_64 random(20261214);
  CommaLocale comma;
  ASSERT_TRUE(comma.active());
  int checked = 0;
  while (checked < 1000) {
    // Random bits, unlike random values in a range, reach all magnitudes from the tiniest to the
    // largest. Patterns that make NaN or an infinity are passed over without being counted.
    std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ++checked;
    std::wstring text = io::Str::from_double(x, -1, false);
    ASSERT_TRUE(same_bits(io::Str::to_double(text), x))
        << "text " << std::string(text.begin(), text.end());
  }
  // Values of everyday size too.
  std::uniform_real_distribution<double> depth(-5000, 5000);
  for (int i = 0; i < 1000; ++i) {
    double x = depth(random);
    ASSERT_TRUE(same_bits(io::Str::to_double(io::Str::from_double(x)), x));
  }
  // The text "-0" must keep the sign, which only the comparison of bits can see.
  EXPECT_TRUE(same_bits(io::Str::to_double(io::Str::from_double(-0.0)), -0.0));
}

TEST(StrNumber, GetPrecision)
{
  struct Case {
    double x;
    int want;
  };
  // The result is the number of decimals needed to write the value: 1005.25 needs 2 and 1e20 none.
  // NaN and infinity give 0.
  const Case cases[] = {{1000, 0}, {1005.5, 1}, {1005.25, 2}, {0.125, 3},
                        {-0.5, 1}, {NaN, 0},    {Inf, 0},     {1e20, 0}};
  for (auto& c : cases) EXPECT_EQ(io::Str::get_precision(c.x), c.want) << c.x;
}

TEST(StrCase, CyrillicWithoutLocale)
{
  // In the "C" locale the C library's own case functions do not map Cyrillic, so the mapping has
  // to come from elsewhere.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(io::Str::to_lower(L"ЁЛКА Ab ЯЩИК Ї"), L"ёлка ab ящик ї");
  EXPECT_EQ(io::Str::to_upper(L"ёлка ab ящик ї"), L"ЁЛКА AB ЯЩИК Ї");
  // "ÿ" maps to U+0178, outside the Latin-1 block. "ß" has no single capital in the simple mapping
  // and stays as it is.
  EXPECT_EQ(io::Str::to_upper(L"àÿ ß"), L"ÀŸ ß");
  EXPECT_TRUE(io::Str::equal_nocase(L"Ёлка", L"ёЛКА"));
  EXPECT_TRUE(io::Str::equal_nocase(L".KRX", L".krx"));
  // "Ё" and "Е" are different letters; ignoring case does not merge them.
  EXPECT_FALSE(io::Str::equal_nocase(L"Ёлка", L"Елка"));
  EXPECT_FALSE(io::Str::equal_nocase(L"ab", L"abc"));
  // The whole Russian alphabet maps both ways.
  for (wchar_t c = L'А'; c <= L'Я'; ++c) {
    EXPECT_EQ(io::Str::to_upper(io::Str::to_lower(c)), c);
    // Capitals U+0410 to U+042F lie 0x20 below their small letters. "Ё" is U+0401, outside this
    // range, and is covered by the strings above.
    EXPECT_EQ(io::Str::to_lower(c), wchar_t(c + 0x20));
  }
}

TEST(StrText, SplitAndJoin)
{
  using V = std::vector<std::wstring>;
  // The last argument says whether empty pieces are dropped. When they are kept, a separator at
  // the end yields one more empty piece.
  EXPECT_EQ(io::Str::split(L"a,,b,", L',', false), (V{L"a", L"", L"b", L""}));
  EXPECT_EQ(io::Str::split(L"a,,b,", L',', true), (V{L"a", L"b"}));
  EXPECT_EQ(io::Str::split(L"  1  2 ", L' ', true), (V{L"1", L"2"}));
  // Empty text is one empty piece when those are kept, and no piece at all when they are dropped.
  EXPECT_EQ(io::Str::split(L"", L':', false), (V{L""}));
  EXPECT_EQ(io::Str::split(L"", L':', true), V{});
  EXPECT_EQ(io::Str::split(L"x", L':', false), (V{L"x"}));
  EXPECT_EQ(io::Str::join({L"1", L"", L"2.5"}, L":"), L"1::2.5");
  EXPECT_EQ(io::Str::join({}, L","), L"");
  // join and split (keeping pieces) are inverse.
  V pieces{L"", L"a", L"", L"b c"};
  // Holds as long as no piece contains the separator.
  EXPECT_EQ(io::Str::split(io::Str::join(pieces, L","), L',', false), pieces);
}

TEST(StrText, TrimStartsEndsReplace)
{
  EXPECT_EQ(io::Str::trim(L" \t a b \r\n"), L"a b");
  EXPECT_EQ(io::Str::trim(L"   "), L"");
  EXPECT_EQ(io::Str::trim(L"__a_b__", L'_'), L"a_b");
  EXPECT_EQ(io::Str::trim_left(L">>5", L'>'), L"5");
  EXPECT_TRUE(io::Str::starts_with(L"DEPTH (m)", L"DEPTH"));
  EXPECT_FALSE(io::Str::starts_with(L"DEP", L"DEPTH"));
  EXPECT_TRUE(io::Str::ends_with(L"10%", L'%'));
  EXPECT_FALSE(io::Str::ends_with(L"", L'%'));
  EXPECT_TRUE(io::Str::ends_with(L"a.xml", L".xml"));
  EXPECT_EQ(io::Str::replace_any(L"a/b:c*d", L"\\/:*?\"<>|", L'_'), L"a_b_c_d");
  // The result is the index in the list, or -1; the last argument makes the search ignore case.
  EXPECT_EQ(io::Str::find({L"Sand", L"Clay"}, L"clay", true), 1);
  EXPECT_EQ(io::Str::find({L"Sand", L"Clay"}, L"clay", false), -1);
}

TEST(StrText, Match)
{
  struct Case {
    const wchar_t *text, *mask;
    bool want;
  };
  // The mask has to cover the whole text: "*" takes any run, even an empty one, "?" takes exactly
  // one character, and case is ignored. For "abcabd" and "*abd" the first "ab" is a false start,
  // so the matcher must go back and let the star take "abc".
  const Case cases[] = {
      {L"C12RN", L"C*RN", true},
      {L"CRN", L"C*RN", true},
      {L"C12RNx", L"C*RN", false},
      {L"abc", L"*", true},
      {L"", L"*", true},
      {L"", L"", true},
      {L"a", L"", false},
      {L"abc", L"a?c", true},
      {L"ac", L"a?c", false},
      {L"Песок", L"пес*", true},
      {L"aaab", L"*a*b", true},
      {L"abcabd", L"*abd", true},
      {L"mississippi", L"m*iss*ppi", true},
  };
  for (auto& c : cases)
    EXPECT_EQ(io::Str::match(c.text, c.mask), c.want) << "'" << c.text << "' ~ '" << c.mask << "'";
}

TEST(StrText, Base64)
{
  // Three bytes make four characters; one byte left over needs "==" and two need "=".
  struct Case {
    std::string bytes;
    const wchar_t* text;
  };
  const Case cases[] = {
      {"", L""}, {"f", L"Zg=="}, {"fo", L"Zm8="}, {"foo", L"Zm9v"}, {"foobar", L"Zm9vYmFy"}};
  for (auto& c : cases) {
    EXPECT_EQ(io::Str::to_base64(c.bytes.data(), c.bytes.size()), c.text);
    auto back = io::Str::from_base64(c.text);
    EXPECT_EQ(std::string(back.begin(), back.end()), c.bytes);
  }
  std::vector<unsigned char> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(io::Str::from_base64(io::Str::to_base64(all)), all);
  // Line breaks are skipped wherever they stand, as in text wrapped to a width.
  EXPECT_EQ(io::Str::from_base64(L"Zm9v\nYmFy\n"),
            (std::vector<unsigned char>{'f', 'o', 'o', 'b', 'a', 'r'}));
  EXPECT_THROW(io::Str::from_base64(L"Zm9v!"), io::Error);
  // Nothing but skipped characters may follow the padding.
  EXPECT_THROW(io::Str::from_base64(L"Zg==Zg"), io::Error);
  // UTF-8 text, as XML holds it, reads alike, blanks and no-break spaces passed over.
  const std::vector<unsigned char> foobar{'f', 'o', 'o', 'b', 'a', 'r'};
  EXPECT_EQ(io::Str::from_base64(L"Zm9v\u00A0Ym Fy"), foobar);
  EXPECT_EQ(io::Str::from_base64("Zm9v\xC2\xA0Ym Fy\r\n"), foobar);
  EXPECT_EQ(io::Str::from_base64(std::string_view("Zg==")), std::vector<unsigned char>{'f'});
  // C2 alone is the first half of a no-break space and is refused without its second byte. D0 96
  // is a Cyrillic letter, a valid character but not one of the Base64 alphabet.
  for (const char* bad : {"Zm9v!", "Zg==Zg", "Zm9v\xC2", "Zm9v\xD0\x96"})
    EXPECT_THROW(io::Str::from_base64(std::string_view(bad)), io::Error) << bad;
}

TEST(StrText, UniqueNameHexTime)
{
  // The number at the end is raised by one, and a name without one gets 1.
  EXPECT_EQ(io::Str::unique_name(L"Sand"), L"Sand1");
  EXPECT_EQ(io::Str::unique_name(L"Sand1"), L"Sand2");
  EXPECT_EQ(io::Str::unique_name(L"Sand9"), L"Sand10");
  // Twenty nines exceed 64 bits, so the carry must work on the digits and not on an integer.
  EXPECT_EQ(io::Str::unique_name(L"x99999999999999999999"), L"x100000000000000000000");
  EXPECT_EQ(io::Str::unique_name(L""), L"1");
  // 100 successive candidates are all different.
  std::wstring name = L"Glyph";
  std::vector<std::wstring> seen{name};
  for (int i = 0; i < 100; ++i) {
    name = io::Str::unique_name(name);
    // Runs from "Glyph1" to "Glyph100" and ignores case, so the check crosses the steps to two and
    // to three digits.
    EXPECT_EQ(io::Str::find(seen, name, true), -1);
    seen.push_back(name);
  }
  EXPECT_EQ(io::Str::to_hex(L"ff"), 255);
  EXPECT_EQ(io::Str::to_hex(L"1A"), 26);
  // Text that is not hexadecimal gives 0 and does not throw.
  EXPECT_EQ(io::Str::to_hex(L"zz"), 0);
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so tm_mon = 1 is February, and 2024 is a
  // leap year with a 29th.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 1;
  t.tm_mday = 29;
  t.tm_hour = 13;
  t.tm_min = 5;
  EXPECT_EQ(io::Str::from_time(L"%d.%m.%Y %H:%M", t), L"29.02.2024 13:05");
  // Characters outside the % fields, Cyrillic ones included, pass through unchanged.
  EXPECT_EQ(io::Str::from_time(L"Год %Y", t), L"Год 2024");
}
