#pragma once
// A reader of uncompressed 8-bit (palette) and 24-bit Windows bitmaps. Failures are io::Error
// with untranslated texts; a bitmap whose size is zero, negative, past Bmp::MaxPixels or whose
// pixel rows or colour table reach past the data is refused before anything is allocated.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/style.h>

namespace gx::fmt {

class Bmp {
 public:
  static constexpr std::uint64_t MaxPixels = 100'000'000;

  static void read(const void* data, unsigned size, gx::Bitmap& bitmap);
  static void read(const std::vector<unsigned char>& data, gx::Bitmap& bitmap);
  static void read(const std::wstring& path, gx::Bitmap& bitmap);
  // Decodes 24-bit rows (blue, green, red, rows padded to 4 bytes) into a bitmap already
  // sized; the data must hold all of them (read checks that before calling).
  static void read_data_24(const unsigned char* data, gx::Bitmap& bitmap, bool bottom_up);
};

}  // namespace gx::fmt
