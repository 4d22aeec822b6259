#include "text.h"

#include <cerrno>
#include <string>
#include <vector>

#include <io/encoding.h>

namespace xls {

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
  m_iconv = g_iconv_open("UTF-8", charset_of(codepage).c_str());
}

Codepage::~Codepage()
{
  if (m_iconv != reinterpret_cast<GIConv>(-1)) g_iconv_close(m_iconv);
}

void Codepage::append(std::string& out, const std::uint8_t* bytes, std::size_t size) const
{
  if (m_iconv == reinterpret_cast<GIConv>(-1)) {
    out += io::Encoding::wide_to_utf8(std::wstring(bytes, bytes + size));
    return;
  }
  g_iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
  char buffer[256];
  auto* in = reinterpret_cast<gchar*>(const_cast<std::uint8_t*>(bytes));
  gsize in_left = size;
  while (in_left > 0) {
    gchar* to = buffer;
    gsize to_left = sizeof buffer;
    gsize done = g_iconv(m_iconv, &in, &in_left, &to, &to_left);
    out.append(buffer, to - buffer);
    if (done == static_cast<gsize>(-1) && errno != E2BIG) {
      // A byte the code page does not define: show it as unknown and go on.
      out += io::Encoding::wide_to_utf8(L"\uFFFD");
      ++in;
      --in_left;
      g_iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

}  // namespace xls
