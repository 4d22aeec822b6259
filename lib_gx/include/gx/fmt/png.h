#pragma once
// PNG data and files to and from gx::Bitmap. Read pixels with transparency are laid on white
// (the bitmap has no alpha); written files are 8-bit RGB without alpha. Failures are io::Error;
// images of more than Png::MaxPixels pixels are refused before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/style.h>

namespace gx::fmt {

class Png {
 public:
  static constexpr std::uint64_t MaxPixels = 100'000'000;

  static void read(const void* data, unsigned size, gx::Bitmap& bitmap);
  static void read(const std::vector<unsigned char>& data, gx::Bitmap& bitmap);
  static void read(const std::wstring& path, gx::Bitmap& bitmap);
  // How hard the encoder works. Compact: the library's defaults, for pictures kept in
  // documents. Quick: rows filtered by their left neighbour and a lighter deflate, for a drawn
  // sheet written for the user, whose flat colours and lines take a third of the time for a
  // file about half as large again.
  enum class Effort { Compact, Quick };

  // Appends the encoding to out; on failure out keeps the bytes appended so far.
  static void write(std::vector<unsigned char>& out, const gx::Bitmap& bitmap,
                    Effort effort = Effort::Compact);
  static void write(const std::wstring& path, const gx::Bitmap& bitmap,
                    Effort effort = Effort::Compact);
};

}  // namespace gx::fmt
