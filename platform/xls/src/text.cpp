#include "text.h"

#include <cerrno>
#include <string>
#include <vector>

namespace xls {

void append_utf8(std::string& out, char32_t c)
{
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {
constexpr char32_t replacement = 0xFFFD;
}

void Utf16Sink::put(std::uint16_t unit)
{
  if (high_) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      append_utf8(out_, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    append_utf8(out_, replacement);
    high_ = 0;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF)
    high_ = unit;
  else if (unit >= 0xDC00 && unit <= 0xDFFF)
    append_utf8(out_, replacement);
  else if (unit < 0x80)
    out_ += static_cast<char>(unit);
  else
    append_utf8(out_, unit);
}

void Utf16Sink::finish()
{
  if (high_) append_utf8(out_, replacement);
  high_ = 0;
}

namespace {

std::string charset_of(std::uint16_t codepage)
{
  switch (codepage) {
    case 367:
      return "ASCII";
    case 1200:  // UTF-16 declared by a BIFF5 file: its 8-bit texts are Windows Latin
    case 32769:
      return "CP1252";
    case 10000:
    case 32768:
      return "MACINTOSH";
    default:
      return "CP" + std::to_string(codepage);
  }
}

}  // namespace

Codepage::Codepage(std::uint16_t codepage)
{
  iconv_ = g_iconv_open("UTF-8", charset_of(codepage).c_str());
}

Codepage::~Codepage()
{
  if (iconv_ != reinterpret_cast<GIConv>(-1)) g_iconv_close(iconv_);
}

void Codepage::append(std::string& out, const std::uint8_t* bytes, std::size_t size) const
{
  if (iconv_ == reinterpret_cast<GIConv>(-1)) {
    for (std::size_t i = 0; i < size; ++i) append_utf8(out, bytes[i]);
    return;
  }
  g_iconv(iconv_, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
  char buffer[256];
  auto* in = reinterpret_cast<gchar*>(const_cast<std::uint8_t*>(bytes));
  gsize in_left = size;
  while (in_left > 0) {
    gchar* to = buffer;
    gsize to_left = sizeof buffer;
    gsize done = g_iconv(iconv_, &in, &in_left, &to, &to_left);
    out.append(buffer, to - buffer);
    if (done == static_cast<gsize>(-1) && errno != E2BIG) {
      // A byte the code page does not define: show it as unknown and go on.
      append_utf8(out, replacement);
      ++in;
      --in_left;
      g_iconv(iconv_, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

}  // namespace xls
