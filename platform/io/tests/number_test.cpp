#include <io/number.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

// read_double against std::from_chars on one text: the same bits, end and error.
void expect_as_from_chars(const std::string& text)
{
  double fast = 12345, general = 12345;
  const auto got = io::read_double(text.data(), text.data() + text.size(), fast);
  const auto want = std::from_chars(text.data(), text.data() + text.size(), general);
  EXPECT_EQ(got.ec, want.ec) << text;
  EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << text;
  std::uint64_t fast_bits = 0, general_bits = 0;
  std::memcpy(&fast_bits, &fast, sizeof fast);
  std::memcpy(&general_bits, &general, sizeof general);
  EXPECT_EQ(fast_bits, general_bits) << text;
}

TEST(ReadDouble, ReadsWhatFromCharsReads)
{
  for (const char* text : {"0",
                           "-0",
                           "-0.0",
                           "1520.125",
                           "-999.25",
                           "5.",
                           "-.5",
                           ".5",
                           ".",
                           "-",
                           "",
                           "+5",
                           "5x",
                           "0x1A",
                           "1e3",
                           "1.5E-3",
                           "5.e2",
                           "1.5e",
                           "12 34",
                           "123456789012345",
                           "1234567890123456",
                           "0.000000000000001",
                           "0.0000000000000001",
                           "9007199254740993",
                           "999999999999999.9",
                           "1.7976931348623157e308",
                           "00000000000000001.5",
                           "3.14159265358979"})
    expect_as_from_chars(text);
}

// What from_chars reads as an infinity or NaN is no number, in every spelling, as for
// io::Str::to_double: a file that holds one holds no value there.
TEST(ReadDouble, InfinitiesAndNanAreNoNumbers)
{
  for (const char* text : {"inf", "-inf", "INF", "Infinity", "-infinity", "nan", "-nan", "NaN",
                           "nan(123)", "inf5", "nanx"}) {
    double value = 7;
    const std::size_t size = std::strlen(text);
    const auto got = io::read_double(text, text + size, value);
    EXPECT_EQ(got.ec, std::errc::invalid_argument) << text;
    EXPECT_EQ(got.ptr, text) << text;
    EXPECT_EQ(value, 7) << text;
  }
  // Beyond the range of a double is out of range, as from_chars has it.
  expect_as_from_chars("1e400");
}

TEST(ReadDouble, RandomDecimalsGiveTheBitsOfFromChars)
{
  // Plain decimals of every length around the fast path's bound, signs and points anywhere.
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + int(random() % 18);
    const int point = int(random() % (digits + 2)) - 1;  // -1: no point
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += char('0' + random() % 10);
    }
    expect_as_from_chars(text);
  }
}

}  // namespace
