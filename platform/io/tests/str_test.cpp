#include <io/error.h>
#include <io/str.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(StrFormat, FillsWideTextAndNumbers)
{
  EXPECT_EQ(io::Str::format(L"Sheet '%s' not found", L"Лист1"), L"Sheet 'Лист1' not found");
  EXPECT_EQ(io::Str::format(L"%d|%5.2f|%-4s|%%|%03d", 42, 3.14159, L"ab", 7),
            L"42| 3.14|ab  |%|007");
  EXPECT_EQ(io::Str::format(L"(%.1f - %.1f)", 1005.25, 1010.0), L"(1005.2 - 1010.0)");
}

TEST(StrNumber, RoundTripAndNaN)
{
  EXPECT_EQ(io::Str::from_double(NAN), L"");
  EXPECT_TRUE(std::isnan(io::Str::to_double(L"")));
  EXPECT_EQ(io::Str::from_double(0.1), L"0.1");
  EXPECT_EQ(io::Str::from_double(2.5, 3, true), L"2.500");
  EXPECT_EQ(io::Str::from_double(2.5, 3, false), L"2.5");
  EXPECT_THROW(io::Str::to_double(L"abc"), io::Error);
  EXPECT_EQ(io::Str::to_double(L"abc", 7.0), 7.0);
}
