#include <gx/fmt/png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/translator.h>

namespace gx::fmt {

namespace {

// The simplified reader releases itself on failure; this frees it on every other path.
struct Image {
  png_image image{};
  Image() { image.version = PNG_IMAGE_VERSION; }
  ~Image() { png_image_free(&image); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
};

// Decodes an opened image; false when libpng fails after the header.
bool finish(Image& png, gx::Bitmap& bitmap)
{
  png.image.format = PNG_FORMAT_BGRA;  // the bitmap's byte order
  // 16-bit files without gamma information hold sRGB values like every other file;
  // libpng would take them as linear and brighten them.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  if (std::uint64_t(png.image.width) * png.image.height > Png::MaxPixels)
    throw io::Error(io::Translator::tr("Image is too large: %d pixels"),
                    static_cast<long long>(std::uint64_t(png.image.width) * png.image.height));
  bitmap.set_size(png.image.width, png.image.height, gx::Bitmap::Pixel());
  if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), 0, nullptr)) return false;
  // The fourth byte holds the alpha now; the bitmap has none (back-ends draw it as RGB), so
  // what is transparent becomes the paper's white instead of the colour stored under it.
  for (gx::Bitmap::Pixel& p : bitmap.pixels)
    p = gx::Bitmap::Pixel::on_white(p.r, p.g, p.b, p.reserved);
  return true;
}

// libpng reports errors through a long jump; the state it needs is plain data, and no C++
// object lives in a frame that the jump crosses.
struct WriteState {
  std::vector<unsigned char>* out;
  bool out_of_memory;
  char message[256];
};

void on_error(png_structp png, png_const_charp message)
{
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length)
{
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  try {
    state->out->insert(state->out->end(), data, data + length);
  } catch (...) {
    state->out_of_memory = true;
  }
  if (state->out_of_memory) png_error(png, "Out of memory");
}

enum class Encoded { Ok, NoWriter, Failed };

Encoded encode(WriteState* state, const gx::Bitmap& bitmap, unsigned char* row, Png::Effort effort)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, on_error, on_warning);
  if (!png) return Encoded::NoWriter;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Encoded::NoWriter;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Encoded::Failed;
  }
  png_set_write_fn(png, state, on_write, nullptr);
  png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (effort == Png::Effort::Quick) {
    // Choosing a filter for each row costs more than the deflate of a drawing.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 3);
  }
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < bitmap.height; ++y) {
    const gx::Bitmap::Pixel* p = bitmap.pixels.data() + std::size_t(y) * bitmap.width;
    for (std::uint32_t x = 0; x < bitmap.width; ++x) {
      row[3 * x] = p[x].r;
      row[3 * x + 1] = p[x].g;
      row[3 * x + 2] = p[x].b;
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return Encoded::Ok;
}

}  // namespace

void Png::read(const void* data, unsigned size, gx::Bitmap& bitmap)
{
  Image png;
  if (!data || !png_image_begin_read_from_memory(&png.image, data, size))
    throw io::Error(io::Translator::tr("Can't read PNG"));
  if (!finish(png, bitmap)) throw io::Error(io::Translator::tr("Can't finish reading PNG"));
}

void Png::read(const std::vector<unsigned char>& data, gx::Bitmap& bitmap)
{
  if (data.size() > 0xFFFFFFFFu) throw io::Error(io::Translator::tr("Can't read PNG"));
  read(data.data(), static_cast<unsigned>(data.size()), bitmap);
}

void Png::read(const std::wstring& path, gx::Bitmap& bitmap)
{
  Image png;
  const std::string name = io::Encoding::wide_to_utf8(path);  // paths are UTF-8 here
  if (!png_image_begin_read_from_file(&png.image, name.c_str()))
    throw io::Error(io::Translator::tr("Can't open %s"), path);
  if (!finish(png, bitmap)) throw io::Error(io::Translator::tr("Can't finish reading %s"), path);
}

void Png::write(std::vector<unsigned char>& out, const gx::Bitmap& bitmap, Effort effort)
{
  if (bitmap.pixels.size() < std::size_t(bitmap.width) * bitmap.height)
    throw io::Error(io::Translator::tr("Can't save PNG"));
  std::vector<unsigned char> row(std::size_t(bitmap.width) * 3, 0);
  WriteState state{&out, false, {}};
  switch (encode(&state, bitmap, row.data(), effort)) {
    case Encoded::Ok:
      return;
    case Encoded::NoWriter:
      throw io::Error(io::Translator::tr("Can't save PNG"));
    case Encoded::Failed:
      throw io::Error(io::Encoding::utf8_to_wide(state.message));
  }
}

void Png::write(const std::wstring& path, const gx::Bitmap& bitmap, Effort effort)
{
  std::vector<unsigned char> bytes;
  write(bytes, bitmap, effort);
  io::File::write(path, bytes);
}

}  // namespace gx::fmt
