#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace io {

// One argument of Str::format, captured by value so the formatter itself is no template.
struct FormatArg {
  enum class Kind { Int, Uint, Double, Text, Char };
  Kind kind = Kind::Int;
  long long i = 0;
  // Uint and Char: the value; Int: the value as the unsigned form of its promoted type,
  // which %u %x %o print as printf does (-1 of an int is ffffffff).
  unsigned long long u = 0;
  double d = 0;
  std::wstring_view text;
  std::wstring owned;  // narrow (UTF-8) arguments, converted

  FormatArg(bool v) : kind(Kind::Int), i(v ? 1 : 0), u(v ? 1 : 0) {}
  FormatArg(wchar_t v) : kind(Kind::Char), u(static_cast<unsigned long long>(v)) {}
  FormatArg(char v) : kind(Kind::Char), u(static_cast<unsigned char>(v)) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
  FormatArg(T v) : kind(Kind::Int), i(v), u(static_cast<std::make_unsigned_t<decltype(+v)>>(v))
  {
  }
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
  FormatArg(T v) : kind(Kind::Uint), u(v)
  {
  }
  template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  FormatArg(T v)
      : kind(Kind::Int),
        i(static_cast<long long>(v)),
        u(static_cast<std::make_unsigned_t<decltype(+std::underlying_type_t<T>())>>(v))
  {
  }
  FormatArg(double v) : kind(Kind::Double), d(v) {}
  FormatArg(float v) : kind(Kind::Double), d(v) {}
  FormatArg(const wchar_t* v) : kind(Kind::Text), text(v ? v : L"") {}
  FormatArg(const std::wstring& v) : kind(Kind::Text), text(v) {}
  FormatArg(std::wstring_view v) : kind(Kind::Text), text(v) {}
  FormatArg(const char* v);
  FormatArg(const std::string& v);
  FormatArg(const FormatArg&) = delete;
  FormatArg& operator=(const FormatArg&) = delete;
};

// Wide-string helpers. Nothing here depends on the process locale: numbers always use
// '.' as the decimal separator, case mapping covers Latin and Cyrillic (Ё/ё included).
class Str {
 public:
  // printf-style formatting: %s takes wide text (narrow text is read as UTF-8), %d %i
  // %u %x %X %o %c %f %F %e %E %g %G %% with flags, width and precision ('*' too).
  // A missing argument formats as nothing; a number given to %s formats as by %g.
  template <class... Args>
  static std::wstring format(std::wstring_view fmt, const Args&... args)
  {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return format_list(fmt, list, sizeof...(Args));
  }
  static std::wstring format_list(std::wstring_view fmt, const FormatArg* args, std::size_t count);

  // The text of x: the empty text for NaN; n = -1 gives the shortest text that reads
  // back as exactly x, in plain decimals when 1e-5 <= |x| < 1e17 (with an exponent
  // outside); n >= 0 gives n decimals when fixed, else at most n (trailing zeros
  // dropped). Infinities are "inf" and "-inf".
  static std::wstring from_double(double x, int n = -1, bool fixed = false);
  // The shortest text of a number kept in single precision: the fewest digits that read back
  // as exactly x as a float (0.2, where the double of 0.2f would show 0.200000002), by the
  // rule of from_double(x) otherwise.
  static std::wstring from_float(float x);
  // The rule of from_double(x) as narrow text, the fewest digits that read back as exactly x
  // (as a float for a float); NaN and the infinities as to_chars writes them ("nan", "inf").
  static std::string number_text(double x);
  static std::string number_text(float x);
  // The same text of a double appended to out, for writers of long number lists.
  static void append_number_text(std::string& out, double x);
  // The same text written at first, which has room for NumberChars characters; returns its
  // end.
  static constexpr std::size_t NumberChars = 32;
  static char* number_chars(char* first, double x);
  // Decimals the shortest exact text of x has (0 for integers and non-finite values).
  static int get_precision(double x);
  static std::wstring from_int(long long value);

  // Reads a finite number; blanks around it are allowed, the decimal separator is '.'. The
  // empty (or blank) text is NaN. Throws io::Error for any other text, "inf", "infinity" and
  // "nan" in every spelling among them: the one rule of what reads as a number.
  static double to_double(std::wstring_view text);
  // As above, but the fallback for a text that is not a number, the empty (or blank)
  // text included: fields left empty keep the caller's value.
  static double to_double(std::wstring_view text, double fallback);
  // The same for narrow (ASCII) text, such as numbers in XML files.
  static double to_double(std::string_view text, double fallback);
  // Whether text is a number (the empty text is not); stores it in value when given.
  static bool is_double(std::wstring_view text, double* value = nullptr);
  // Reads a whole decimal integer (blanks around it allowed); throws io::Error otherwise.
  static int to_int(std::wstring_view text);
  static int to_int(std::wstring_view text, int fallback);

  static std::wstring to_lower(std::wstring_view text);
  static std::wstring to_upper(std::wstring_view text);
  static wchar_t to_lower(wchar_t c);
  static wchar_t to_upper(wchar_t c);
  static bool equal_nocase(std::wstring_view a, std::wstring_view b);

  // split(text, sep, true): runs of separators give no empty piece (and an empty text
  // gives none); split(text, sep, false): every piece keeps its place, so n separators
  // always give n + 1 pieces.
  static std::vector<std::wstring> split(std::wstring_view text, wchar_t separator,
                                         bool skip_empty = false);
  static std::wstring join(const std::vector<std::wstring>& pieces, std::wstring_view separator);

  // A blank within a line: space or tab.
  static constexpr bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }
  // White space as XML and statements take it: space, tab and line breaks.
  static constexpr bool is_space(wchar_t c) { return is_blank(c) || c == L'\r' || c == L'\n'; }

  // Blanks (space, tab, line breaks) removed at both ends / at the start.
  static std::wstring trim(std::wstring_view text);
  // Every copy of c removed at both ends / at the start.
  static std::wstring trim(std::wstring_view text, wchar_t c);
  static std::wstring trim_left(std::wstring_view text, wchar_t c);

  static bool starts_with(std::wstring_view text, std::wstring_view prefix);
  static bool ends_with(std::wstring_view text, std::wstring_view suffix);
  static bool ends_with(std::wstring_view text, wchar_t c);

  // Wildcard match of the whole text, without regard to case: '*' any run, '?' one char.
  static bool match(std::wstring_view text, std::wstring_view mask);
  // Index of text in list (without regard to case when nocase), -1 when absent.
  static int find(const std::vector<std::wstring>& list, std::wstring_view text, bool nocase);
  // Every character of text found in characters becomes c.
  static std::wstring replace_any(std::wstring_view text, std::wstring_view characters, wchar_t c);

  // The byte that the first two characters (hexadecimal digits) give; a character that
  // is no hexadecimal digit counts as 0.
  static unsigned char to_hex(std::wstring_view two_digits);

  // strftime-style formatting in the "C" locale.
  static std::wstring from_time(std::wstring_view pattern, const std::tm& time);

  // Standard Base64 with padding. from_base64 ignores blanks; other stray characters
  // throw io::Error.
  static std::wstring to_base64(const void* data, std::size_t size);
  static std::wstring to_base64(const std::vector<unsigned char>& data);
  static std::vector<unsigned char> from_base64(std::wstring_view text);
  // The same from narrow text, as XML holds it.
  static std::vector<unsigned char> from_base64(std::string_view text);

  // The next candidate in the sequence "name", "name1", "name2", ...: a trailing number
  // is incremented, otherwise "1" is appended.
  static std::wstring unique_name(std::wstring_view name);
};

}  // namespace io
