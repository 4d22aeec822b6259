#pragma once
// 8-bit texts of BIFF5 workbooks, in the file's code page, to UTF-8.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace xls {

// 8-bit texts of one code page, made once per read.
class Codepage {
 public:
  explicit Codepage(std::uint16_t codepage);
  ~Codepage();
  Codepage(const Codepage&) = delete;
  Codepage& operator=(const Codepage&) = delete;

  void append(std::string& out, const std::uint8_t* bytes, std::size_t size) const;

 private:
  GIConv m_iconv = reinterpret_cast<GIConv>(-1);  // none: the bytes are read as Latin-1
};

}  // namespace xls
