/*
 * Converts between text and numbers, times and Base64 bytes, and offers case mapping, trimming,
 * splitting, wildcard matching and name counting on wide strings. Number reading runs through
 * parse_double and parse_int, and the public functions differ in whether bad or blank input
 * throws, yields a fallback or returns false. Number writing mostly goes through shortest_chars
 * into a stack buffer and is then widened. The functions keep no state between calls except two
 * locale objects, each created on first use and kept for the life of the process.
 */
#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cwctype>
#include <limits>

#include "chars.h"

namespace io {

namespace {

// Shared by the number parsers, trim and the Base64 decoder, so a character added here changes
// what all three accept.
constexpr std::wstring_view Blanks = L" \t\r\n\v\f\u00A0";

using detail::chars_of;
using detail::widen_ascii;

// The text with its blanks cut off, as ASCII; false when a non-ASCII character remains.
bool ascii_number_text(std::wstring_view text, std::string& out)
{
  auto first = text.find_first_not_of(Blanks);
  if (first == std::wstring_view::npos) {
    out.clear();
    return true;
  }
  auto last = text.find_last_not_of(Blanks);
  text = text.substr(first, last - first + 1);
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Zero is refused along with non-ASCII characters, so an embedded NUL makes the text no number
    // instead of reaching the parser.
    if (text[i] >= 0x80 || text[i] <= 0) return false;
    out[i] = char(text[i]);
  }
  return true;
}

// Parses a whole finite number in ASCII; blanks around it are allowed. "inf", "infinity" and
// "nan" in any spelling are no numbers: a file that holds them holds no value there.
bool parse_double(std::string_view s, double& value, bool& empty)
{
  // Blank text counts as success with empty set and NaN as the value, which lets each caller
  // decide whether a blank is an error. On failure value is left untouched.
  empty = false;
  const auto first_digit = s.find_first_not_of(" \t\r\n\v\f");
  if (first_digit == std::string_view::npos) {
    empty = true;
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  s = s.substr(first_digit, s.find_last_not_of(" \t\r\n\v\f") - first_digit + 1);
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars takes a leading minus but no plus, so the plus is stepped over by hand.
  // Without the second check "+-5" would then be read as -5.
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  double v = 0;
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  // The whole text must be used up, so "12abc" fails, and so does "1e999", which is out of range.
  // std::from_chars itself accepts "inf" and "nan", which is why the isfinite test is needed.
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// The wide form narrows first and leaves the parsing to the narrow overload. Blank text arrives
// there as an empty string and comes back as success with empty set.
bool parse_double(std::wstring_view text, double& value, bool& empty)
{
  std::string s;
  empty = false;
  if (!ascii_number_text(text, s)) return false;
  return parse_double(std::string_view(s), value, empty);
}

// The fewest digits that read back exactly, as plain decimals for every ordinary magnitude
// ("100000", never "1e+05", which to_int and readers cannot take); exponents only where
// plain decimals would run to dozens of zeros.
template <class F>
char* shortest_chars(char* first, char* last, F x)
{
  const F m = std::fabs(x);
  // For example, 0.00001 and 100000 are written out in full, while 1e17 becomes "1e+17". The
  // bounds also keep plain output short enough for the 64-byte buffers of the callers. NaN fails
  // each comparison and takes the general format.
  const bool plain = m == 0 || (m >= F(1e-5) && m < F(1e17));
  return std::to_chars(first, last, x,
                       plain ? std::chars_format::fixed : std::chars_format::general)
      .ptr;
}

template <typename F>
std::string shortest_text(F x)
{
  char buf[64];
  return std::string(buf, shortest_chars(buf, buf + sizeof buf, x));
}

// Unlike parse_double, blank text is a failure here, as is anything after the digits, such as
// "12.0".
bool parse_int(std::wstring_view text, int& value)
{
  std::string s;
  if (!ascii_number_text(text, s) || s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') {
    ++first;
    if (first == last || *first == '-') return false;
  }
  long long v = 0;
  auto r = std::from_chars(first, last, v);
  // Parsing into long long and then checking the range refuses 3000000000 instead of letting the
  // cast to int change it.
  if (r.ec != std::errc() || r.ptr != last || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  value = int(v);
  return true;
}

// Case mapping: a fixed table for Latin and Cyrillic (so results never depend on what
// locales the machine has), the C.UTF-8 rules for the rest.
locale_t utf8_ctype()
{
  // If the locale cannot be created this stays null, and the case functions then return characters
  // outside their fixed ranges unchanged.
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  return loc;
}

wchar_t lower_of(wchar_t c)
{
  if (c < 0x80) return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c;
  // U+00D7, the multiplication sign, sits in the middle of the capital letters but has no lower
  // case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return wchar_t(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return wchar_t(c + 0x20);
  // This Cyrillic block lies 0x50 below its small letters, not 0x20: U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return wchar_t(c + 0x50);
  if (c >= 0x430 && c <= 0x45F) return c;
  if (locale_t loc = utf8_ctype()) return wchar_t(towlower_l(wint_t(c), loc));
  return c;
}

wchar_t upper_of(wchar_t c)
{
  if (c < 0x80) return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c;
  // U+00F7, the division sign, is left out for the same reason as U+00D7 in lower_of. U+00FF is
  // outside the range because its capital, U+0178, is not 0x20 below it.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return wchar_t(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return wchar_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return wchar_t(c - 0x50);
  if (c >= 0x400 && c <= 0x42F) return c;
  if (locale_t loc = utf8_ctype()) return wchar_t(towupper_l(wint_t(c), loc));
  return c;
}

}  // namespace

std::string Str::number_text(double x)
{
  return shortest_text(x);
}

std::string Str::number_text(float x)
{
  return shortest_text(x);
}

// The caller must provide NumberChars bytes at first. The return value is the end of the text, and
// no terminating zero is written.
char* Str::number_chars(char* first, double x)
{
  return shortest_chars(first, first + NumberChars, x);
}

void Str::append_number_text(std::string& out, double x)
{
  char buf[64];
  out.append(buf, shortest_chars(buf, buf + sizeof buf, x));
}

std::wstring Str::from_double(double x, int n, bool fixed)
{
  // NaN becomes empty text, which the throwing to_double reads back as NaN.
  if (std::isnan(x)) return {};
  if (!std::isfinite(x)) return std::signbit(x) ? L"-inf" : L"inf";
  // Readers make one of these per number cell: the digits go to the stack and the text is
  // allocated once at its size. Fixed decimals need room for 309 integer digits.
  char buf[1400];
  char* last;
  if (n < 0) {
    last = shortest_chars(buf, buf + sizeof buf, x);
  } else {
    // The cap of 1000 decimals keeps the longest result, a sign, 309 integer digits, a point and
    // the decimals, at 1311 characters, within the buffer.
    last = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::min(n, 1000)).ptr;
    // With n = 2, 2.5 is first "2.50" and ends as "2.5", and 3 goes from "3.00" to "3". The search
    // for a point protects whole numbers: with n = 0, "100" must not lose its zeros.
    if (!fixed && std::find(buf, last, '.') != last) {
      while (last != buf && last[-1] == '0') --last;
      if (last != buf && last[-1] == '.') --last;
    }
  }
  return widen_ascii(buf, last);
}

std::wstring Str::from_float(float x)
{
  if (std::isnan(x)) return {};
  if (!std::isfinite(x)) return std::signbit(x) ? L"-inf" : L"inf";
  char buf[64];
  // The digits are chosen for float precision, so 0.1f gives "0.1"; passing it on as a double
  // would give 0.10000000149011612.
  return widen_ascii(buf, shortest_chars(buf, buf + sizeof buf, x));
}

int Str::get_precision(double x)
{
  if (!std::isfinite(x)) return 0;
  std::string s = chars_of(x, std::chars_format::fixed);
  auto dot = s.find('.');
  return dot == std::string::npos ? 0 : int(s.size() - dot - 1);
}

std::wstring Str::from_int(long long value)
{
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return widen_ascii(buf, r.ptr);
}

// Throws on malformed text, but blank text returns NaN, so a caller that must have a value has to
// test for it.
double Str::to_double(std::wstring_view text)
{
  double v;
  bool empty;
  if (!parse_double(text, v, empty)) throw Error(Translator::tr("'%s' is not a number"), text);
  return v;
}

double Str::to_double(std::wstring_view text, double fallback)
{
  double v;
  bool empty;
  // Blank text gives the fallback too, not the NaN that parse_double stored.
  return parse_double(text, v, empty) && !empty ? v : fallback;
}

double Str::to_double(std::string_view text, double fallback)
{
  double v;
  bool empty;
  return parse_double(text, v, empty) && !empty ? v : fallback;
}

// Blank text is not a number here. value may be null when only the answer matters, and it is
// written only on success.
bool Str::is_double(std::wstring_view text, double* value)
{
  double v;
  bool empty;
  if (!parse_double(text, v, empty) || empty) return false;
  if (value) *value = v;
  return true;
}

int Str::to_int(std::wstring_view text)
{
  int v;
  if (!parse_int(text, v)) throw Error(Translator::tr("'%s' is not an integer"), text);
  return v;
}

int Str::to_int(std::wstring_view text, int fallback)
{
  int v;
  return parse_int(text, v) ? v : fallback;
}

wchar_t Str::to_lower(wchar_t c)
{
  return lower_of(c);
}
wchar_t Str::to_upper(wchar_t c)
{
  return upper_of(c);
}

std::wstring Str::to_lower(std::wstring_view text)
{
  std::wstring out(text);
  for (auto& c : out) c = lower_of(c);
  return out;
}

std::wstring Str::to_upper(std::wstring_view text)
{
  std::wstring out(text);
  for (auto& c : out) c = upper_of(c);
  return out;
}

bool Str::equal_nocase(std::wstring_view a, std::wstring_view b)
{
  // Lengths can be compared first because lower_of maps one character to exactly one character.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && lower_of(a[i]) != lower_of(b[i])) return false;
  return true;
}

std::vector<std::wstring> Str::split(std::wstring_view text, wchar_t separator, bool skip_empty)
{
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    std::wstring_view piece =
        text.substr(start, end == std::wstring_view::npos ? end : end - start);
    // Without skip_empty there is one more piece than there are separators: "a,,b" gives "a", ""
    // and "b", "a," gives "a" and "", and empty text gives one empty piece.
    if (!skip_empty || !piece.empty()) pieces.emplace_back(piece);
    if (end == std::wstring_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

std::wstring Str::join(const std::vector<std::wstring>& pieces, std::wstring_view separator)
{
  std::wstring out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) out.append(separator);
    out.append(pieces[i]);
  }
  return out;
}

std::wstring Str::trim(std::wstring_view text)
{
  auto first = text.find_first_not_of(Blanks);
  if (first == std::wstring_view::npos) return {};
  auto last = text.find_last_not_of(Blanks);
  return std::wstring(text.substr(first, last - first + 1));
}

std::wstring Str::trim(std::wstring_view text, wchar_t c)
{
  auto first = text.find_first_not_of(c);
  if (first == std::wstring_view::npos) return {};
  auto last = text.find_last_not_of(c);
  return std::wstring(text.substr(first, last - first + 1));
}

std::wstring Str::trim_left(std::wstring_view text, wchar_t c)
{
  auto first = text.find_first_not_of(c);
  return first == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(first));
}

bool Str::starts_with(std::wstring_view text, std::wstring_view prefix)
{
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool Str::ends_with(std::wstring_view text, std::wstring_view suffix)
{
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool Str::ends_with(std::wstring_view text, wchar_t c)
{
  return !text.empty() && text.back() == c;
}

// The mask must cover the whole text, ignoring case; '*' stands for any run of characters,
// including none, and '?' for exactly one.
bool Str::match(std::wstring_view text, std::wstring_view mask)
{
  // Greedy wildcard match with one backtrack point: linear in practice, never recursive.
  std::size_t t = 0, m = 0;
  std::size_t star = std::wstring_view::npos, resume = 0;
  while (t < text.size()) {
    if (m < mask.size() && mask[m] == L'*') {
      // The star first matches nothing; resume marks where the text after it is tried.
      star = m++;
      resume = t;
    } else if (m < mask.size() && (mask[m] == L'?' || lower_of(mask[m]) == lower_of(text[t]))) {
      ++m;
      ++t;
    } else if (star != std::wstring_view::npos) {
      // On a mismatch the latest star swallows one more character and the rest of the mask starts
      // again. For "abcd" against "a*d", the 'd' is tried at b, then c, then d, where it fits.
      // Going back to an earlier star is never needed, since the latest one can absorb whatever
      // that star would.
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == L'*') ++m;
  // Stars left over match nothing; any other leftover mask character means the text was too short.
  return m == mask.size();
}

// Returns the index of the first match, or -1.
int Str::find(const std::vector<std::wstring>& list, std::wstring_view text, bool nocase)
{
  for (std::size_t i = 0; i < list.size(); ++i)
    if (nocase ? equal_nocase(list[i], text) : list[i] == text) return int(i);
  return -1;
}

std::wstring Str::replace_any(std::wstring_view text, std::wstring_view characters, wchar_t c)
{
  std::wstring out(text);
  for (auto& ch : out)
    if (characters.find(ch) != std::wstring_view::npos) ch = c;
  return out;
}

// Characters that are not hex digits, or are absent, count as zero, so "1F" gives 31 and "F" alone
// gives 240. Anything after the second character is ignored.
unsigned char Str::to_hex(std::wstring_view two_digits)
{
  auto digit = [](wchar_t c) -> unsigned {
    if (c >= L'0' && c <= L'9') return unsigned(c - L'0');
    if (c >= L'a' && c <= L'f') return unsigned(c - L'a' + 10);
    if (c >= L'A' && c <= L'F') return unsigned(c - L'A' + 10);
    return 0;
  };
  unsigned hi = two_digits.size() > 0 ? digit(two_digits[0]) : 0;
  unsigned lo = two_digits.size() > 1 ? digit(two_digits[1]) : 0;
  return static_cast<unsigned char>(hi * 16 + lo);
}

std::wstring Str::from_time(std::wstring_view pattern, const std::tm& time)
{
  // A fixed C locale keeps month and day names the same whatever locale the process runs in.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  std::string fmt = Encoding::wide_to_utf8(pattern);
  if (fmt.empty()) return {};
  std::string buf(fmt.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 6; ++attempt) {
    std::size_t n = c_locale ? strftime_l(buf.data(), buf.size(), fmt.c_str(), &time, c_locale)
                             : strftime(buf.data(), buf.size(), fmt.c_str(), &time);
    // strftime returns 0 both when the buffer is too small and when the result is truly empty. The
    // loop therefore enlarges the buffer and retries, but only six times, and then returns empty
    // text.
    if (n > 0) {
      buf.resize(n);
      return Encoding::utf8_to_wide(buf);
    }
    buf.resize(buf.size() * 4);
  }
  return {};
}

namespace {
constexpr char Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::wstring Str::to_base64(const void* data, std::size_t size)
{
  const auto* p = static_cast<const unsigned char*>(data);
  std::wstring out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < size; i += 3) {
    unsigned v = unsigned(p[i]) << 16 | unsigned(p[i + 1]) << 8 | p[i + 2];
    out += wchar_t(Base64Chars[v >> 18 & 63]);
    out += wchar_t(Base64Chars[v >> 12 & 63]);
    out += wchar_t(Base64Chars[v >> 6 & 63]);
    out += wchar_t(Base64Chars[v & 63]);
  }
  if (i < size) {
    // One or two bytes remain, and the missing ones count as zero bits. A single byte 77 gives the
    // digits 19 and 16, hence "TQ==".
    unsigned v = unsigned(p[i]) << 16 | (i + 1 < size ? unsigned(p[i + 1]) << 8 : 0u);
    out += wchar_t(Base64Chars[v >> 18 & 63]);
    out += wchar_t(Base64Chars[v >> 12 & 63]);
    out += i + 1 < size ? wchar_t(Base64Chars[v >> 6 & 63]) : L'=';
    out += L'=';
  }
  return out;
}

std::wstring Str::to_base64(const std::vector<unsigned char>& data)
{
  return to_base64(data.data(), data.size());
}

namespace {

// Base64 of wide or of UTF-8 text; blanks (Str's, no-break space included) are passed over.
template <class Char>
std::vector<unsigned char> decode_base64(std::basic_string_view<Char> text)
{
  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  bool padding = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=') {
      // After the first '=' only blanks and further '=' may follow; a digit there throws.
      padding = true;
      continue;
    } else if (c >= 0 && c < 0x80 && Blanks.find(wchar_t(c)) != std::wstring_view::npos)
      continue;
    else if constexpr (sizeof(Char) == 1) {
      // U+00A0 in UTF-8
      if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() &&
          static_cast<unsigned char>(text[i + 1]) == 0xA0) {
        // Steps over the second byte of the pair; the loop's own increment takes the first.
        ++i;
        continue;
      }
      throw Error(Translator::tr("Invalid Base64 text"));
    } else if (c == L'\u00A0')
      continue;
    else
      throw Error(Translator::tr("Invalid Base64 text"));
    if (padding) throw Error(Translator::tr("Invalid Base64 text"));
    // Fewer than 8 bits are pending before each digit, so 24 bits are ample and older ones can be
    // dropped.
    acc = (acc << 6 | unsigned(v)) & 0xFFFFFF;
    bits += 6;
    // A byte is emitted as soon as 8 bits are there. "TQ" collects 12 bits, emits 77 and drops the
    // last 4, so the text decodes the same with or without its '='.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(acc >> bits & 0xFF));
    }
  }
  return out;
}

}  // namespace

std::vector<unsigned char> Str::from_base64(std::wstring_view text)
{
  return decode_base64(text);
}

std::vector<unsigned char> Str::from_base64(std::string_view text)
{
  return decode_base64(text);
}

// Raises the number at the end of the name by one, or appends 1 when there is none. The result is
// not compared with any existing names.
std::wstring Str::unique_name(std::wstring_view name)
{
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= L'0' && name[digits - 1] <= L'9') --digits;
  if (digits == name.size()) return std::wstring(name) + L"1";
  // Decimal increment of the trailing number as text: no overflow, width kept.
  std::wstring out(name);
  std::size_t i = out.size();
  while (i > digits) {
    --i;
    if (out[i] != L'9') {
      ++out[i];
      return out;
    }
    // A nine becomes zero and the carry moves left: "Item099" turns into "Item100".
    out[i] = L'0';
  }
  // Reached only when all the digits were nines, so the number grows by one place: "Sheet9"
  // becomes "Sheet10".
  out.insert(digits, 1, L'1');
  return out;
}

}  // namespace io
