#pragma once

namespace io {

// A day of the proleptic Gregorian calendar; month 1 to 12, day 1 to 31.
struct CivilDate {
  int year;
  int month;
  int day;
};

// Dates without the process's time zone or the C library's range limits.
class Calendar {
 public:
  // The date days after 1970-01-01 (before it when negative).
  static CivilDate from_days(long long days);
  // The inverse: the days from 1970-01-01 to date (negative before it).
  static long long to_days(const CivilDate& date);
};

}  // namespace io
