// Str::format: the printf-style engine over captured arguments, locale-free.

#include <io/encoding.h>
#include <io/str.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "chars.h"

namespace io {

namespace {

using detail::chars_of;
using detail::widen_ascii;

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  wchar_t conv = 0;
};

void pad(std::wstring& out, const Spec& spec, std::wstring_view prefix, std::wstring_view body,
         bool numeric)
{
  std::size_t len = prefix.size() + body.size();
  std::size_t width = spec.width > 0 ? std::size_t(spec.width) : 0;
  std::size_t fill = width > len ? width - len : 0;
  if (spec.left) {
    out.append(prefix).append(body).append(fill, L' ');
  } else if (spec.zero && numeric) {
    out.append(prefix).append(fill, L'0').append(body);
  } else {
    out.append(fill, L' ').append(prefix).append(body);
  }
}

long long as_int(const FormatArg& a)
{
  switch (a.kind) {
    case FormatArg::Kind::Int:
      return a.i;
    case FormatArg::Kind::Uint:
    case FormatArg::Kind::Char:
      return static_cast<long long>(a.u);
    case FormatArg::Kind::Double:
      if (!std::isfinite(a.d)) return 0;
      if (a.d >= 9.2e18 || a.d <= -9.2e18)
        return a.d < 0 ? std::numeric_limits<long long>::min()
                       : std::numeric_limits<long long>::max();
      return static_cast<long long>(a.d);
    case FormatArg::Kind::Text:
      return 0;
  }
  return 0;
}

double as_double(const FormatArg& a)
{
  switch (a.kind) {
    case FormatArg::Kind::Int:
      return double(a.i);
    case FormatArg::Kind::Uint:
    case FormatArg::Kind::Char:
      return double(a.u);
    case FormatArg::Kind::Double:
      return a.d;
    case FormatArg::Kind::Text:
      return std::numeric_limits<double>::quiet_NaN();
  }
  return 0;
}

void format_integer(std::wstring& out, const Spec& spec, const FormatArg& a)
{
  bool is_signed = spec.conv == L'd' || spec.conv == L'i';
  unsigned long long magnitude;
  bool negative = false;
  if (is_signed) {
    long long v = as_int(a);
    negative = v < 0;
    magnitude =
        negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  } else {
    magnitude = a.kind == FormatArg::Kind::Double || a.kind == FormatArg::Kind::Text
                    ? static_cast<unsigned long long>(as_int(a))
                    : a.u;
  }
  int base = 10;
  if (spec.conv == L'x' || spec.conv == L'X')
    base = 16;
  else if (spec.conv == L'o')
    base = 8;
  char buf[72];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
  std::wstring digits = widen_ascii(buf, r.ptr);
  if (spec.conv == L'X')
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](wchar_t c) { return Str::to_upper(c); });
  if (spec.precision >= 0) {
    if (spec.precision == 0 && magnitude == 0)
      digits.clear();
    else if (digits.size() < std::size_t(spec.precision))
      digits.insert(0, std::size_t(spec.precision) - digits.size(), L'0');
  }
  std::wstring prefix;
  if (negative)
    prefix = L"-";
  else if (is_signed && spec.plus)
    prefix = L"+";
  else if (is_signed && spec.space)
    prefix = L" ";
  if (spec.alt && magnitude != 0) {
    if (base == 16)
      prefix += spec.conv == L'X' ? L"0X" : L"0x";
    else if (base == 8 && (digits.empty() || digits[0] != L'0'))
      digits.insert(0, 1, L'0');
  }
  Spec s = spec;
  if (spec.precision >= 0) s.zero = false;
  pad(out, s, prefix, digits, true);
}

void format_float(std::wstring& out, const Spec& spec, double v)
{
  wchar_t conv = spec.conv;
  bool upper = conv == L'F' || conv == L'E' || conv == L'G' || conv == L'A';
  std::wstring prefix;
  if (std::signbit(v) && !std::isnan(v))
    prefix = L"-";
  else if (spec.plus)
    prefix = L"+";
  else if (spec.space)
    prefix = L" ";
  double m = std::fabs(v);
  std::string body;
  bool finite = std::isfinite(m);
  if (!finite) {
    body = std::isnan(m) ? "nan" : "inf";
  } else {
    int precision = spec.precision >= 0 ? spec.precision : 6;
    switch (conv) {
      case L'e':
      case L'E':
        body = chars_of(m, std::chars_format::scientific, precision);
        break;
      case L'g':
      case L'G':
        body = chars_of(m, std::chars_format::general, precision == 0 ? 1 : precision);
        break;
      case L'a':
      case L'A':
        body = spec.precision >= 0 ? chars_of(m, std::chars_format::hex, precision)
                                   : chars_of(m, std::chars_format::hex);
        prefix += L"0x";
        break;
      default:
        body = chars_of(m, std::chars_format::fixed, precision);
        break;
    }
    if (spec.alt && body.find('.') == std::string::npos && conv != L'g' && conv != L'G') {
      auto e = body.find_first_of("eEpP");
      body.insert(e == std::string::npos ? body.size() : e, ".");
    }
  }
  std::wstring wbody(body.begin(), body.end());
  if (upper)
    std::transform(wbody.begin(), wbody.end(), wbody.begin(),
                   [](wchar_t c) { return Str::to_upper(c); });
  pad(out, spec, prefix, wbody, finite);
}

}  // namespace

FormatArg::FormatArg(const char* v) : kind(Kind::Text), owned(Encoding::utf8_to_wide(v ? v : ""))
{
  text = owned;
}

FormatArg::FormatArg(const std::string& v) : kind(Kind::Text), owned(Encoding::utf8_to_wide(v))
{
  text = owned;
}

std::wstring Str::format_list(std::wstring_view fmt, const FormatArg* args, std::size_t count)
{
  std::wstring out;
  out.reserve(fmt.size() + 16);
  std::size_t next = 0;
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
  std::size_t i = 0;
  while (i < fmt.size()) {
    wchar_t c = fmt[i++];
    if (c != L'%') {
      out += c;
      continue;
    }
    if (i >= fmt.size()) {
      out += L'%';
      break;
    }
    if (fmt[i] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    std::size_t start = i - 1;
    Spec spec;
    for (; i < fmt.size(); ++i) {
      wchar_t f = fmt[i];
      if (f == L'-')
        spec.left = true;
      else if (f == L'+')
        spec.plus = true;
      else if (f == L' ')
        spec.space = true;
      else if (f == L'#')
        spec.alt = true;
      else if (f == L'0')
        spec.zero = true;
      else
        break;
    }
    auto read_number = [&]() {
      int n = 0;
      while (i < fmt.size() && fmt[i] >= L'0' && fmt[i] <= L'9') {
        n = std::min(n * 10 + int(fmt[i] - L'0'), 100000);
        ++i;
      }
      return n;
    };
    if (i < fmt.size() && fmt[i] == L'*') {
      ++i;
      const FormatArg* a = take();
      long long w = a ? as_int(*a) : 0;
      if (w < 0) {
        spec.left = true;
        w = -w;
      }
      spec.width = int(std::min<long long>(w, 100000));
    } else if (i < fmt.size() && fmt[i] >= L'1' && fmt[i] <= L'9') {
      spec.width = read_number();
    }
    if (i < fmt.size() && fmt[i] == L'.') {
      ++i;
      if (i < fmt.size() && fmt[i] == L'*') {
        ++i;
        const FormatArg* a = take();
        long long p = a ? as_int(*a) : 0;
        spec.precision = p < 0 ? -1 : int(std::min<long long>(p, 1000));
      } else {
        spec.precision = std::min(read_number(), 1000);
      }
    }
    while (i < fmt.size() && std::wstring_view(L"hlLqjztI").find(fmt[i]) != std::wstring_view::npos)
      ++i;
    if (i >= fmt.size()) {
      out.append(fmt.substr(start));
      break;
    }
    spec.conv = fmt[i++];
    switch (spec.conv) {
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o':
        if (const FormatArg* a = take()) format_integer(out, spec, *a);
        break;
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        if (const FormatArg* a = take()) format_float(out, spec, as_double(*a));
        break;
      case L'c':
        if (const FormatArg* a = take()) {
          wchar_t ch = a->kind == FormatArg::Kind::Text ? (a->text.empty() ? 0 : a->text[0])
                                                        : wchar_t(as_int(*a));
          pad(out, spec, {}, std::wstring_view(&ch, ch ? 1 : 0), false);
        }
        break;
      case L's':
      case L'S':
        if (const FormatArg* a = take()) {
          std::wstring number;
          std::wstring_view body;
          if (a->kind == FormatArg::Kind::Text) {
            body = a->text;
          } else if (a->kind == FormatArg::Kind::Char) {
            number.assign(1, wchar_t(a->u));
            body = number;
          } else if (a->kind == FormatArg::Kind::Double) {
            number = from_double(a->d);
            body = number;
          } else {
            number = a->kind == FormatArg::Kind::Int ? from_int(a->i) : std::to_wstring(a->u);
            body = number;
          }
          if (spec.precision >= 0 && body.size() > std::size_t(spec.precision))
            body = body.substr(0, std::size_t(spec.precision));
          pad(out, spec, {}, body, false);
        }
        break;
      case L'p':
      case L'n':
        take();
        break;
      default:
        // Not a conversion: keep the text as written.
        out.append(fmt.substr(start, i - start));
        break;
    }
  }
  return out;
}

}  // namespace io
