// Display texts of numbers under the number formats that the system knows.

#include <cmath>
#include <cstring>
#include <ctime>

#include <io/calendar.h>
#include <io/str.h>

#include "tbx/excel/workbook.h"

namespace tbx::excel {

namespace {

struct DateCode {
  const wchar_t* code;
  const wchar_t* pattern;
};

// The date codes of the spreadsheets the system is used with, and how each shows.
const DateCode date_codes[] = {
    {LR"([$-F800]dddd\,\ mmmm\ dd\,\ yyyy)", L"%d %B %Y г."},
    {LR"(d/m;@)", L"%d.%m"},
    {LR"(d/m/yyyy;@)", L"%d.%m.%Y"},
    {LR"(d/m/yy;@)", L"%d.%m.%y"},
    {LR"(dd/mm/yy;@)", L"%d.%m.%y"},
    {LR"([$-419]d\ mmm;@)", L"%d %b"},
    {LR"([$-419]d\ mmm\ yy;@)", L"%d %b %y"},
    {LR"([$-419]dd\ mmm\ yy;@)", L"%d %b %y"},
    {LR"([$-F419]yyyy\,\ mmmm;@)", L"%Y, %B"},
    {LR"([$-419]mmmm\ yyyy;@)", L"%B %Y"},
    {LR"([$-FC19]dd\ mmmm\ yyyy\ \г/;@)", L"%d %B %Y г."},
    {LR"([$-409]dd/mm/yy\ h:mm\ AM/PM;@)", L"%d.%m.%y %H:%M"},
    {LR"(dd/mm/yy\ h:mm;@)", L"%d.%m.%y %H:%M"},
    {LR"([$-419]mmmm;@)", L"%B"},
    {LR"([$-FC19]yyyy\,\ dd\ mmmm;@)", L"%Y, %d %B"},
    {LR"([$-419]d\-mmm\-yyyy;@)", L"%d-%b-%Y"},
};

const wchar_t* date_pattern(const std::wstring& code)
{
  for (const DateCode& date : date_codes)
    if (code == date.code) return date.pattern;
  return nullptr;
}

// Month names are the system's own, never the process locale's. After a day number a
// month takes the genitive ("15 марта"), as the formats' own language writes dates.
const wchar_t* const month_names[12] = {L"январь",   L"февраль", L"март",   L"апрель",
                                        L"май",      L"июнь",    L"июль",   L"август",
                                        L"сентябрь", L"октябрь", L"ноябрь", L"декабрь"};
const wchar_t* const month_names_of_day[12] = {L"января",   L"февраля", L"марта",  L"апреля",
                                               L"мая",      L"июня",    L"июля",   L"августа",
                                               L"сентября", L"октября", L"ноября", L"декабря"};
const wchar_t* const month_abbreviations[12] = {L"янв", L"фев", L"мар", L"апр", L"май", L"июн",
                                                L"июл", L"авг", L"сен", L"окт", L"ноя", L"дек"};

// Puts the month names into the pattern, so that strftime sees no %B or %b.
std::wstring with_month_names(const wchar_t* pattern, int month)
{
  std::wstring out;
  for (const wchar_t* p = pattern; *p; ++p) {
    if (p[0] == L'%' && (p[1] == L'B' || p[1] == L'b')) {
      bool after_day = out.size() >= 3 && out.compare(out.size() - 3, 3, L"%d ") == 0;
      out += p[1] == L'b' ? month_abbreviations[month]
                          : (after_day ? month_names_of_day[month] : month_names[month]);
      ++p;
    } else {
      out += *p;
      if (p[0] == L'%' && p[1]) out += *++p;
    }
  }
  return out;
}

bool leap(int year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A serial date (days since 1899-12-30, the fraction the time of day) broken down, or
// false when the value is no date a spreadsheet can show (before its day 0 or after
// 9999-12-31).
bool to_time(double serial, bool date1904, std::tm& time)
{
  constexpr double days_1904 = 1462;       // 1904-01-01 as a day of the 1900 count
  constexpr double last_serial = 2958466;  // 10000-01-01
  if (!std::isfinite(serial) || serial < 0) return false;
  if (date1904) serial += days_1904;
  if (serial >= last_serial) return false;
  // Whole milliseconds first, so that 11:30 stored as 0.479166666664 is not 11:29:59.
  long long ms = std::llround((serial - 25569) * 86400000.0);
  long long seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  long long in_day = seconds - days * 86400;
  const auto [year, month, day] = io::Calendar::from_days(days);
  static const int month_starts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  time = std::tm{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = static_cast<int>(in_day / 3600);
  time.tm_min = static_cast<int>(in_day / 60 % 60);
  time.tm_sec = static_cast<int>(in_day % 60);
  time.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  time.tm_yday = month_starts[month - 1] + day - 1 + (month > 2 && leap(year));
  time.tm_isdst = 0;
  return true;
}

// "0.0" to "0.000000000": the number of zeros after the point, else -1.
int fixed_decimals(const std::wstring& code)
{
  if (code == L"0") return 0;
  if (code.size() < 3 || code.size() > 11 || code.compare(0, 2, L"0.") != 0) return -1;
  for (std::size_t i = 2; i < code.size(); ++i)
    if (code[i] != L'0') return -1;
  return static_cast<int>(code.size() - 2);
}

}  // namespace

std::wstring Format::apply(double value, bool date1904) const
{
  if (code.empty()) return io::Str::from_double(value, -1, false);
  int decimals = fixed_decimals(code);
  if (decimals >= 0) return io::Str::from_double(value, decimals, true);
  if (const wchar_t* pattern = date_pattern(code)) {
    std::tm time;
    if (to_time(value, date1904, time))
      return io::Str::from_time(with_month_names(pattern, time.tm_mon), time);
  }
  return io::Str::from_double(value, -1, false);
}

bool Format::is_date() const
{
  return date_pattern(code) != nullptr;
}

Formats::Formats()
{
  emplace(1, Format(L"0"));
  emplace(2, Format(L"0.00"));
  emplace(14, Format(LR"(d/m/yyyy;@)"));
}

}  // namespace tbx::excel
