#pragma once
// PNG data and files to and from gx::Bitmap. Read pixels keep the image's alpha in their
// fourth byte; written files are 8-bit RGB without alpha. Failures are io::Error; images of
// more than Png::MaxPixels pixels are refused before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/style.h>

namespace gx::fmt {

class Png {
 public:
  static constexpr std::uint64_t MaxPixels = 100'000'000;

  static void read(void const* data, unsigned size, gx::Bitmap& bitmap);
  static void read(std::vector<unsigned char> const& data, gx::Bitmap& bitmap);
  static void read(std::wstring const& path, gx::Bitmap& bitmap);
  // Appends the encoding to out; on failure out keeps the bytes appended so far.
  static void write(std::vector<unsigned char>& out, gx::Bitmap const& bitmap);
  static void write(std::wstring const& path, gx::Bitmap const& bitmap);
};

}  // namespace gx::fmt
