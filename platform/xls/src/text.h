#pragma once
// Texts of the workbook stream to UTF-8: UTF-16 characters of BIFF8 and 8-bit
// characters in the file's code page of BIFF5.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace xls {

// Collects UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
class Utf16Sink {
 public:
  explicit Utf16Sink(std::string& out) : out_(out) {}
  ~Utf16Sink() { finish(); }
  void put(std::uint16_t unit);
  void finish();

 private:
  std::string& out_;
  std::uint16_t high_ = 0;  // pending high surrogate
};

void append_utf8(std::string& out, char32_t code_point);

// 8-bit texts of one code page, made once per read.
class Codepage {
 public:
  explicit Codepage(std::uint16_t codepage);
  ~Codepage();
  Codepage(const Codepage&) = delete;
  Codepage& operator=(const Codepage&) = delete;

  void append(std::string& out, const std::uint8_t* bytes, std::size_t size) const;

 private:
  GIConv iconv_ = reinterpret_cast<GIConv>(-1);  // none: the bytes are read as Latin-1
};

}  // namespace xls
