#pragma once
// Numbers read straight from bytes, as std::from_chars reads a double, but with the common
// case of a log's data inline: a plain decimal ("-999.25", "1520.125") of at most 15 digits.
// Such a number is the exact quotient or product of two doubles (its digits as an integer
// and a power of ten up to 1e22), so one rounded division or product gives the correctly
// rounded value, the same bits from_chars gives. Anything else goes to from_chars. Infinities
// and NaN are no numbers here, as io::Str::to_double reads none.

#include <charconv>
#include <cmath>
#include <cstdint>

namespace io {

namespace detail {

// 1e0 ... 1e22: every one exact in a double.
inline constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool is_digit(const char c)
{
  return static_cast<unsigned char>(c - '0') < 10;
}

}  // namespace detail

// The general reading of read_double, out of line: the inline part stays small enough to be
// inlined into loops over millions of numbers.
std::from_chars_result read_double_general(const char* first, const char* last, double& value);

// As std::from_chars(first, last, value) with the general format: the same value, the same
// end and the same error, except that "inf", "infinity" and "nan" (any spelling) fail with
// std::errc::invalid_argument at first and leave value as it was.
[[gnu::always_inline]] inline std::from_chars_result read_double(const char* first,
                                                                 const char* last, double& value)
{
  // Up to 15 digits the integer of the digits stays below 2^53, exact in a double.
  constexpr int MaxDigits = 15;
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  const char* const whole = p;
  for (; p != last && detail::is_digit(*p) && count <= MaxDigits; ++p, ++count)
    digits = digits * 10 + std::uint64_t(*p - '0');
  int decimals = 0;
  bool any = p != whole;
  if (p != last && *p == '.') {
    const char* const fraction = ++p;
    for (; p != last && detail::is_digit(*p) && count <= MaxDigits; ++p, ++count)
      digits = digits * 10 + std::uint64_t(*p - '0');
    decimals = int(p - fraction);
    any = any || decimals > 0;
  }
  // More digits, an exponent or no digit at all: the general reading decides.
  const bool plain =
      any && count <= MaxDigits && (p == last || (!detail::is_digit(*p) && *p != 'e' && *p != 'E'));
  if (!plain) return read_double_general(first, last, value);
  double number = double(digits);
  if (decimals > 0) number /= detail::ExactPowersOfTen[decimals];
  value = negative ? -number : number;
  return {p, std::errc()};
}

}  // namespace io
