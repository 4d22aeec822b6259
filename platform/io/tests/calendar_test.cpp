#include <io/calendar.h>

#include <gtest/gtest.h>

// Days and dates convert both ways, across leap days, centuries and before 1970.
TEST(Calendar, DaysAndDatesConvertBothWays)
{
  for (long long days = -800000; days <= 3000000; days += 37) {
    const io::CivilDate date = io::Calendar::from_days(days);
    ASSERT_EQ(io::Calendar::to_days(date), days)
        << date.year << "-" << date.month << "-" << date.day;
  }
  EXPECT_EQ(io::Calendar::to_days({1970, 1, 1}), 0);
  EXPECT_EQ(io::Calendar::to_days({2000, 2, 29}), 11016);
  EXPECT_EQ(io::Calendar::to_days({1899, 12, 30}), -25569);
}
