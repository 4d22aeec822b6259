// Display texts of numbers under the number formats that the system knows.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string_view>
#include <vector>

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

// 1900-03-01, the first day on which the 1900 count agrees with the calendar.
constexpr double FirstTrueSerial = 61;

bool leap(int year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// How a value counts its days: a serial of either date system, or the calendar's own days
// from 1899-12-30 (earlier days negative), as a date cell's ISO text gives them.
enum class Count { Serial1900, Serial1904, Calendar };

Count serial_count(bool date1904)
{
  return date1904 ? Count::Serial1904 : Count::Serial1900;
}

constexpr double last_serial = 2958466;  // 10000-01-01
constexpr double days_1904 = 1462;       // 1904-01-01 as a day of the 1900 count

// A value as the calendar's days from 1899-12-30; false when it is no date a spreadsheet
// can show (a serial before its day 0; any day after 9999-12-31 or before 0001-01-01).
bool calendar_days(double value, Count count, double& days)
{
  static const double first_day = double(io::Calendar::to_days({1, 1, 1}) + 25569);
  if (!std::isfinite(value) || (count != Count::Calendar && value < 0)) return false;
  days = count == Count::Serial1904 ? value + days_1904 : value;
  // The 1900 count holds a 29 February 1900 that never was: its days before it are one later.
  if (count == Count::Serial1900 && days >= 1 && days < FirstTrueSerial - 1) days += 1;
  return days < last_serial && days >= first_day;
}

// A date broken down, or false when the value is no date a spreadsheet can show.
bool to_time(double value, Count count, std::tm& time)
{
  double serial = 0;
  if (!calendar_days(value, count, serial)) return false;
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

// A date or time code read into its parts, in the order the code gives them.
struct DatePart {
  enum Kind {
    Literal,
    Year,
    Month,
    Minute,
    Day,
    Hour,
    Second,
    ElapsedHour,
    ElapsedMinute,
    ElapsedSecond,
    AmPm,
    Fraction
  };
  Kind kind;
  int count = 0;      // letters (or fraction digits)
  std::wstring text;  // a literal's text, the AM/PM form as written
};

bool is_time(DatePart::Kind kind)
{
  return kind != DatePart::Literal && kind != DatePart::Fraction;
}

// The parts of the code's first section (the one for positive numbers); quoted texts,
// escaped characters, blanks and fills are literals, a bracket holds an elapsed count or
// something that shows nothing (a locale, a colour, a condition).
std::vector<DatePart> date_parts(std::wstring_view code)
{
  std::vector<DatePart> parts;
  const auto literal = [&](std::wstring_view text) {
    if (!parts.empty() && parts.back().kind == DatePart::Literal)
      parts.back().text += text;
    else
      parts.push_back({DatePart::Literal, 0, std::wstring(text)});
  };
  const auto starts = [&](std::size_t at, std::wstring_view word) {
    if (code.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (std::towlower(code[at + i]) != word[i]) return false;
    return true;
  };
  for (std::size_t i = 0; i < code.size();) {
    const wchar_t c = code[i];
    const wchar_t lower = std::towlower(c);
    if (c == L';') break;
    if (c == L'"') {
      const std::size_t end = code.find(L'"', i + 1);
      literal(code.substr(i + 1, end == std::wstring_view::npos ? end : end - i - 1));
      i = end == std::wstring_view::npos ? code.size() : end + 1;
    } else if (c == L'\\' || c == L'_' || c == L'*') {
      if (i + 1 < code.size() && c != L'*') literal(c == L'_' ? L" " : code.substr(i + 1, 1));
      i += 2;
    } else if (c == L'[') {
      const std::size_t end = code.find(L']', i);
      const std::wstring_view inside =
          code.substr(i + 1, end == std::wstring_view::npos ? end : end - i - 1);
      const wchar_t first = inside.empty() ? 0 : std::towlower(inside[0]);
      const bool run = !inside.empty() && inside.find_first_not_of(std::wstring(1, first) +
                                                                   wchar_t(std::towupper(first))) ==
                                              std::wstring_view::npos;
      if (run && (first == L'h' || first == L'm' || first == L's'))
        parts.push_back({first == L'h'   ? DatePart::ElapsedHour
                         : first == L'm' ? DatePart::ElapsedMinute
                                         : DatePart::ElapsedSecond,
                         int(inside.size()),
                         {}});
      i = end == std::wstring_view::npos ? code.size() : end + 1;
    } else if (starts(i, L"am/pm") || starts(i, L"a/p")) {
      const std::size_t size = starts(i, L"am/pm") ? 5 : 3;
      parts.push_back({DatePart::AmPm, int(size), std::wstring(code.substr(i, size))});
      i += size;
    } else if (lower == L'y' || lower == L'm' || lower == L'd' || lower == L'h' || lower == L's') {
      std::size_t end = i;
      while (end < code.size() && std::towlower(code[end]) == lower) ++end;
      const DatePart::Kind kind = lower == L'y'   ? DatePart::Year
                                  : lower == L'm' ? DatePart::Month
                                  : lower == L'd' ? DatePart::Day
                                  : lower == L'h' ? DatePart::Hour
                                                  : DatePart::Second;
      parts.push_back({kind, int(end - i), {}});
      i = end;
    } else if (c == L'.' && !parts.empty() && i + 1 < code.size() && code[i + 1] == L'0' &&
               (parts.back().kind == DatePart::Second ||
                parts.back().kind == DatePart::ElapsedSecond)) {
      std::size_t end = i + 1;
      while (end < code.size() && code[end] == L'0') ++end;
      parts.push_back({DatePart::Fraction, int(std::min<std::size_t>(end - i - 1, 3)), {}});
      i = end;
    } else {
      literal(code.substr(i, 1));
      ++i;
    }
  }
  // "m" after an hour or before a second counts minutes, as spreadsheets read it.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].kind != DatePart::Month || parts[i].count > 2) continue;
    std::size_t before = i, after = i + 1;
    while (before > 0 && !is_time(parts[before - 1].kind)) --before;
    while (after < parts.size() && !is_time(parts[after].kind)) ++after;
    const bool after_hour = before > 0 && (parts[before - 1].kind == DatePart::Hour ||
                                           parts[before - 1].kind == DatePart::ElapsedHour);
    const bool before_second =
        after < parts.size() &&
        (parts[after].kind == DatePart::Second || parts[after].kind == DatePart::ElapsedSecond);
    if (after_hour || before_second) parts[i].kind = DatePart::Minute;
  }
  return parts;
}

bool holds_date(const std::vector<DatePart>& parts)
{
  for (const DatePart& part : parts)
    if (is_time(part.kind)) return true;
  return false;
}

std::wstring padded(long long value, int width)
{
  std::wstring digits = std::to_wstring(value);
  if (int(digits.size()) < width) digits.insert(0, std::size_t(width) - digits.size(), L'0');
  return digits;
}

const wchar_t* const english_months[12] = {L"January",   L"February", L"March",    L"April",
                                           L"May",       L"June",     L"July",     L"August",
                                           L"September", L"October",  L"November", L"December"};
const wchar_t* const english_days[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday"};

long long floor_div(long long a, long long b)
{
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool is_elapsed(DatePart::Kind kind)
{
  return kind == DatePart::ElapsedHour || kind == DatePart::ElapsedMinute ||
         kind == DatePart::ElapsedSecond;
}

// How a serial below zero shows: as no date (empty), or as spreadsheets show it in a section
// chosen by a condition: a date or clock time counted back from day 0 of its count (-0.25 is
// 18:00 of the day before), an elapsed time ([h], [m], [s]) by its magnitude, after a minus
// sign where signed.
struct Negative {
  bool shown = false;
  bool signed_elapsed = false;
};

// The value shown by the parts of a date code, as spreadsheets show it; empty when the value
// is no date the code can show.
std::wstring show_date(const std::vector<DatePart>& parts, double value, Count count,
                       Negative negative = {})
{
  if (!std::isfinite(value)) return {};
  bool minus = false;
  if (count != Count::Calendar && value < 0) {
    if (!negative.shown) return {};
    if (std::any_of(parts.begin(), parts.end(),
                    [](const DatePart& part) { return is_elapsed(part.kind); })) {
      minus = negative.signed_elapsed;
      value = -value;
    } else {
      value += count == Count::Serial1904 ? days_1904 : 0;
      count = Count::Calendar;
    }
  }
  int digits = 0;
  bool twelve = false;
  for (const DatePart& part : parts) {
    if (part.kind == DatePart::Fraction) digits = std::max(digits, part.count);
    if (part.kind == DatePart::AmPm) twelve = true;
  }
  // Rounded to what the code shows of a second, so that 10:29:59.7 is 10:30:00.
  const long long scale = digits == 0 ? 1 : digits == 1 ? 10 : digits == 2 ? 100 : 1000;
  const long long units = std::llround(value * 86400.0 * double(scale));
  // Counted down, so that a calendar day before 1899-12-30 keeps its time of day.
  const long long seconds = floor_div(units, scale);
  const long long fraction = units - seconds * scale;
  const long long whole_days = floor_div(seconds, 86400);
  const long long in_day = seconds - whole_days * 86400;
  double shown_day = 0;
  if (!calendar_days(double(whole_days), count, shown_day)) return {};
  const long long day = static_cast<long long>(shown_day);
  const auto [year, month, month_day] = io::Calendar::from_days(day - 25569);
  const int week_day = int(((day - 25569) % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  const int hour = int(in_day / 3600);

  std::wstring out;
  // Not -0:00.
  if (minus && units != 0) out += L'-';
  for (const DatePart& part : parts) {
    // Elapsed time before 1899-12-30 has no text.
    if (seconds < 0 && is_elapsed(part.kind)) return {};
    switch (part.kind) {
      case DatePart::Literal:
        out += part.text;
        break;
      case DatePart::Year:
        out += part.count <= 2 ? padded(year % 100, 2) : padded(year, 4);
        break;
      case DatePart::Month:
        if (part.count <= 2)
          out += padded(month, part.count);
        else if (part.count == 3)
          out += std::wstring(english_months[month - 1]).substr(0, 3);
        else if (part.count == 4)
          out += english_months[month - 1];
        else
          out += english_months[month - 1][0];
        break;
      case DatePart::Day:
        if (part.count <= 2)
          out += padded(month_day, part.count);
        else
          out += part.count == 3 ? std::wstring(english_days[week_day]).substr(0, 3)
                                 : english_days[week_day];
        break;
      case DatePart::Hour:
        out += padded(twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour, std::min(part.count, 2));
        break;
      case DatePart::Minute:
        out += padded(in_day / 60 % 60, std::min(part.count, 2));
        break;
      case DatePart::Second:
        out += padded(in_day % 60, std::min(part.count, 2));
        break;
      case DatePart::ElapsedHour:
        out += padded(seconds / 3600, part.count);
        break;
      case DatePart::ElapsedMinute:
        out += padded(seconds / 60, part.count);
        break;
      case DatePart::ElapsedSecond:
        out += padded(seconds, part.count);
        break;
      case DatePart::AmPm:
        out += part.count == 5 ? part.text.substr(hour < 12 ? 0 : 3, 2)
                               : part.text.substr(hour < 12 ? 0 : 2, 1);
        break;
      case DatePart::Fraction:
        out += L"." + padded(fraction, digits).substr(0, std::size_t(part.count));
        break;
    }
  }
  return out;
}

// Calls on_char(at) for each character of code outside quotes, escapes and brackets, and
// on_bracket(inside) for the content of each bracket.
template <class OnChar, class OnBracket>
void walk_code(std::wstring_view code, OnChar on_char, OnBracket on_bracket)
{
  for (std::size_t i = 0; i < code.size(); ++i) {
    const wchar_t c = code[i];
    if (c == L'"') {
      const std::size_t end = code.find(L'"', i + 1);
      if (end == std::wstring_view::npos) return;
      i = end;
    } else if (c == L'\\' || c == L'_' || c == L'*') {
      ++i;
    } else if (c == L'[') {
      const std::size_t end = code.find(L']', i);
      if (end == std::wstring_view::npos) return;
      on_bracket(code.substr(i + 1, end - i - 1));
      i = end;
    } else {
      on_char(i);
    }
  }
}

// A section's condition, as "[<1]" or "[>=100]" gives it.
struct Condition {
  enum Op { None, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
  Op op = None;
  double limit = 0;

  bool holds(double value) const
  {
    switch (op) {
      case Less:
        return value < limit;
      case LessEqual:
        return value <= limit;
      case Greater:
        return value > limit;
      case GreaterEqual:
        return value >= limit;
      case Equal:
        return value == limit;
      case NotEqual:
        return value != limit;
      case None:
        break;
    }
    return true;
  }
};

Condition condition_of(std::wstring_view section)
{
  Condition condition;
  walk_code(
      section, [](std::size_t) {},
      [&](std::wstring_view inside) {
        if (condition.op != Condition::None || inside.empty()) return;
        static const std::pair<std::wstring_view, Condition::Op> ops[] = {
            {L"<=", Condition::LessEqual}, {L">=", Condition::GreaterEqual},
            {L"<>", Condition::NotEqual},  {L"<", Condition::Less},
            {L">", Condition::Greater},    {L"=", Condition::Equal}};
        for (const auto& [text, op] : ops) {
          if (inside.substr(0, text.size()) != text) continue;
          const double limit = io::Str::to_double(inside.substr(text.size()), NAN);
          if (!std::isnan(limit)) condition = {op, limit};
          return;
        }
      });
  return condition;
}

// The sections of a code that show numbers: up to three, split at semicolons; a section for
// texts (the fourth, or a last one holding @) is left out, but a code's only section is kept.
std::vector<std::wstring_view> number_sections(std::wstring_view code)
{
  std::vector<std::wstring_view> sections;
  std::size_t start = 0;
  bool text = false;  // the last section holds @
  walk_code(
      code,
      [&](std::size_t at) {
        if (code[at] == L';') {
          sections.push_back(code.substr(start, at - start));
          start = at + 1;
          text = false;
        } else if (code[at] == L'@') {
          text = true;
        }
      },
      [](std::wstring_view) {});
  sections.push_back(code.substr(start));
  const bool drop_text = sections.size() > 1 && sections.size() < 4 && text;
  sections.resize(std::min<std::size_t>(sections.size() - (drop_text ? 1 : 0), 3));
  return sections;
}

// The section of a code that shows a number, the number it shows and how it shows that
// number below zero.
struct Section {
  std::wstring_view code;
  double value = 0;
  bool found = false;
  Negative negative;
};

// The section a number shows in, chosen as spreadsheets choose it. The first two sections may
// each hold a condition; where they hold none, the first takes the numbers above zero (zero
// too when there are only two sections), the second those below zero, and the third what is
// left. A section for texts (the fourth, or a last one holding @) takes no number. A section
// that is there for numbers below zero alone shows them without their sign, as its code
// gives the sign; one whose condition says otherwise ([<1]) shows the number as it is.
Section choose_section(std::wstring_view code, double value)
{
  const std::vector<std::wstring_view> sections = number_sections(code);
  const std::size_t count = sections.size();
  Condition first = condition_of(sections[0]);
  Condition second = count > 1 ? condition_of(sections[1]) : Condition();
  const bool conditional = first.op != Condition::None || second.op != Condition::None;
  if (count > 1 && first.op == Condition::None) first = {Condition::Greater, 0};
  if (count > 2 && second.op == Condition::None) second = {Condition::Less, 0};
  if (count < 3 && first.op == Condition::Greater && first.limit == 0 &&
      second.op == Condition::None)
    first.op = Condition::GreaterEqual;

  const std::size_t index = first.holds(value) ? 0 : second.holds(value) ? 1 : 2;
  const bool zero_limits = first.limit == 0 && second.limit == 0;
  const bool first_negative =
      zero_limits && ((first.op == Condition::Less && second.op != Condition::Less &&
                       second.op != Condition::LessEqual && second.op != Condition::NotEqual) ||
                      (first.op == Condition::LessEqual &&
                       (second.op == Condition::None || second.op == Condition::Greater)));
  const bool second_negative =
      zero_limits && ((first.op == Condition::GreaterEqual && second.op == Condition::None) ||
                      (first.op == Condition::Greater && second.op == Condition::Less));
  if (value < 0 && ((index == 0 && first_negative) || (index == 1 && second_negative)))
    value = -value;
  if (index >= count) return {{}, value, false, {}};
  // A number below zero that conditions sent here is shown by the section as it is; the
  // first section shows the sign of an elapsed time.
  return {sections[index], value, true, {conditional, index == 0}};
}

// The text of value under the parts of the section it falls in, when that section shows a
// date; empty otherwise. The section is chosen by serial, the value a date cell holds.
std::wstring show_section(std::wstring_view code, double serial, double value, Count count)
{
  const Section section = choose_section(code, serial);
  if (!section.found) return {};
  const std::vector<DatePart> parts = date_parts(section.code);
  if (!holds_date(parts)) return {};
  return show_date(parts, count == Count::Calendar ? value : section.value, count,
                   section.negative);
}

}  // namespace

std::wstring Format::apply(double value, bool date1904) const
{
  if (code.empty()) return io::Str::from_double(value, -1, false);
  int decimals = fixed_decimals(code);
  if (decimals >= 0) return io::Str::from_double(value, decimals, true);
  if (const wchar_t* pattern = date_pattern(code)) {
    std::tm time;
    if (to_time(value, serial_count(date1904), time))
      return io::Str::from_time(with_month_names(pattern, time.tm_mon), time);
  } else if (any_date_code) {
    std::wstring shown = show_section(code, value, value, serial_count(date1904));
    if (!shown.empty()) return shown;
  }
  return io::Str::from_double(value, -1, false);
}

std::wstring Format::apply_day(double serial, double days) const
{
  if (const wchar_t* pattern = date_pattern(code)) {
    std::tm time;
    if (!to_time(days, Count::Calendar, time)) return {};
    return io::Str::from_time(with_month_names(pattern, time.tm_mon), time);
  }
  if (!any_date_code) return {};
  return show_section(code, serial, days, Count::Calendar);
}

bool Format::is_date() const
{
  if (date_pattern(code) != nullptr) return true;
  if (!any_date_code) return false;
  for (std::wstring_view section : number_sections(code))
    if (holds_date(date_parts(section))) return true;
  return false;
}

Formats::Formats()
{
  emplace(1, Format(L"0"));
  emplace(2, Format(L"0.00"));
  emplace(14, Format(LR"(d/m/yyyy;@)"));
}

}  // namespace tbx::excel
