/*
 * Decodes BMP images with 8 or 24 bits per pixel into a gx::Bitmap. The overloads for a path and a
 * vector lead to the one for raw memory, which checks the header and the extent of the pixel data
 * before it sizes the bitmap. 24-bit rows then go to read_data_24, while 8-bit pixels are looked
 * up in the colour table.
 */
#include <gx/fmt/bmp.h>

#include <cstdlib>

#include <io/error.h>
#include <io/file.h>

namespace gx::fmt {

namespace {

std::uint32_t u16(const unsigned char* p)
{
  // Put together byte by byte, so neither the alignment of p nor the byte order of the machine
  // matters.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t u32(const unsigned char* p)
{
  return u16(p) | u16(p + 2) << 16;
}
std::int32_t i32(const unsigned char* p)
{
  return static_cast<std::int32_t>(u32(p));
}

// Stored rows are padded to whole 32-bit words.
std::uint64_t row_bytes(std::uint64_t width, unsigned bits)
{
  // Five pixels of 24 bits take 15 bytes and are stored in 16.
  return (width * bits + 31) / 32 * 4;
}

}  // namespace

void Bmp::read(const void* data, unsigned size, gx::Bitmap& bitmap)
{
  const auto* d = static_cast<const unsigned char*>(data);
  if (!d || size < 26) throw io::Error(L"Bitmap file is too small");
  if (u16(d) != 0x4D42) throw io::Error(L"BMP header not valid");
  if (u32(d + 2) != size) throw io::Error(L"Invalid size");

  const std::uint64_t header_size = u32(d + 14);
  std::int64_t width, height;
  unsigned bits;
  std::uint64_t palette, entry;
  if (header_size == 12) {
    width = u16(d + 18);
    height = u16(d + 20);
    bits = u16(d + 24);
    palette = 26;
    entry = 3;
  } else {
    // The bit count of the longer header ends at byte 30, past the 26 checked so far.
    if (size < 30) throw io::Error(L"Bitmap file is too small");
    width = i32(d + 18);
    height = i32(d + 22);
    bits = u16(d + 28);
    palette = 14 + header_size;
    entry = 4;
  }
  if (bits != 8 && bits != 24) throw io::Error(L"This bitmap format supported yet");

  // A negative height means that rows are stored from the top down. In 64 bits even the smallest
  // 32-bit height can be negated.
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
  if (width <= 0 || rows == 0) throw io::Error(L"Invalid bitmap size");
  if (std::uint64_t(width) * rows > MaxPixels) throw io::Error(L"Bitmap is too large");
  const std::uint64_t stride = row_bytes(std::uint64_t(width), bits);
  const std::uint64_t offset = u32(d + 10);
  // The offset is tested first so that size - offset cannot wrap around.
  if (offset > size || stride * rows > size - offset) throw io::Error(L"Bitmap data is cut short");

  const bool bottom_up = height > 0;
  bitmap.set_size(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows));
  const unsigned char* pixels = d + offset;
  if (bits == 24) {
    read_data_24(pixels, bitmap, bottom_up);
    return;
  }
  for (std::uint64_t y = 0; y < rows; ++y) {
    const unsigned char* row = pixels + stride * (bottom_up ? rows - 1 - y : y);
    for (std::uint64_t x = 0; x < std::uint64_t(width); ++x) {
      const std::uint64_t at = palette + row[x] * entry;
      // Tested per pixel, so a short table is accepted as long as no pixel points past the end of
      // the data. On a throw the bitmap is already resized and partly filled.
      if (at + 3 > size) throw io::Error(L"Bitmap colour table is cut short");
      bitmap.set_pixel(std::uint32_t(x), std::uint32_t(y), d[at + 2], d[at + 1], d[at]);
    }
  }
}

// Relies on the caller for the bitmap's size and for data that holds all its padded rows.
void Bmp::read_data_24(const unsigned char* data, gx::Bitmap& bitmap, bool bottom_up)
{
  const std::uint64_t stride = row_bytes(bitmap.width, 24);
  for (std::uint32_t y = 0; y < bitmap.height; ++y) {
    const unsigned char* p = data + stride * (bottom_up ? bitmap.height - 1 - y : y);
    for (std::uint32_t x = 0; x < bitmap.width; ++x, p += 3)
      bitmap.set_pixel(x, y, p[2], p[1], p[0]);
  }
}

void Bmp::read(const std::vector<unsigned char>& data, gx::Bitmap& bitmap)
{
  // A longer length would be cut by the cast to unsigned.
  if (data.size() > 0xFFFFFFFFu) throw io::Error(L"Invalid size");
  read(data.data(), static_cast<unsigned>(data.size()), bitmap);
}

void Bmp::read(const std::wstring& path, gx::Bitmap& bitmap)
{
  read(io::File::read(path), bitmap);
}

}  // namespace gx::fmt
