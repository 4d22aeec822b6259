/*
 * Checks that PNG and BMP pictures decode into the right Bitmap pixels, and that broken or
 * oversized input is refused with the expected message. The PNG tests start from pictures written
 * by Png::write, from fixture files, or from a fixture whose bytes are changed in memory. BMP
 * input is put together byte by byte, so a test can spoil one header field and leave the rest
 * valid. Refusals go through error_of, which turns a thrown io::Error into text to compare. Pixels
 * are compared as packed 0xRRGGBB values, with row 0 at the top.
 */
#include <gx/fmt/bmp.h>
#include <gx/fmt/png.h>

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <io/error.h>
#include <io/file.h>

#include <testing/testdata.h>

namespace {

using gx::Bitmap;
using gx::fmt::Bmp;
using gx::fmt::Png;

std::wstring fixture(const char* name)
{
  return (testing_support::source_dir() / "lib_gx/tests/fixtures" / name).wstring();
}

// The CRC of PNG chunks, so a test can change a header and keep it readable.
std::uint32_t png_crc(const unsigned char* p, std::size_t n)
{
  // CRC-32 taken bit by bit: it starts from all ones, handles the low bit of a byte first and is
  // inverted at the end, as the PNG standard asks. An empty range gives 0.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Runs f and returns the message of the io::Error it throws. Other exception types are not caught
// here, so they fail the test instead of passing for a message. A quiet return gives a text that
// none of the expected messages match.
std::string error_of(const std::function<void()>& f)
{
  try {
    f();
  } catch (const io::Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(Png, WriteThenReadKeepsTheColours)
{
  Bitmap bitmap(2, 1);
  bitmap.pixels[0] = Bitmap::Pixel(255, 0, 0);
  bitmap.pixels[1] = Bitmap::Pixel(0, 0, 255);
  bitmap.pixels[1].reserved = 9;  // dropped: files are RGB
  std::vector<unsigned char> bytes;
  Png::write(bytes, bitmap);
  // The PNG signature is 8 bytes long. Stopping here on a shorter buffer also keeps the memcmp
  // below inside the data.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG", 4), 0);

  Bitmap back;
  Png::read(bytes, back);
  ASSERT_EQ(back.width, 2u);
  ASSERT_EQ(back.height, 1u);
  EXPECT_EQ(back.pixels[0].value(), 0xFF0000u);
  EXPECT_EQ(back.pixels[1].value(), 0x0000FFu);
  EXPECT_EQ(back.pixels[0].reserved, 0);
  EXPECT_EQ(back.pixels[1].reserved, 0);
}

// Both efforts give back every pixel, here of a picture whose rows differ from their
// neighbours (the quick filter works on differences).
TEST(Png, BothEffortsKeepEveryPixel)
{
  Bitmap bitmap(37, 23);
  // The casts wrap modulo 256: at x = 36, y = 22 the red sum 274 becomes 18 and the green 255 -
  // 792 becomes 231, so the rows hold jumps as well as smooth runs.
  for (std::uint32_t y = 0; y < bitmap.height; ++y)
    for (std::uint32_t x = 0; x < bitmap.width; ++x)
      bitmap.pixels[y * bitmap.width + x] =
          Bitmap::Pixel(std::uint8_t(x * 7 + y), std::uint8_t(255 - x * y), std::uint8_t(y * 11));
  for (const Png::Effort effort : {Png::Effort::Compact, Png::Effort::Quick}) {
    std::vector<unsigned char> bytes;
    Png::write(bytes, bitmap, effort);
    Bitmap back;
    Png::read(bytes, back);
    ASSERT_EQ(back.pixels.size(), bitmap.pixels.size());
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
      ASSERT_EQ(back.pixels[i].value(), bitmap.pixels[i].value()) << "pixel " << i;
  }
}

TEST(Png, FileRoundTrip)
{
  const auto dir = testing_support::scratch_dir("png_file");
  const std::wstring path = (dir / L"picture.png").wstring();
  Bitmap bitmap(3, 2, Bitmap::Pixel(1, 2, 3));
  Png::write(path, bitmap);
  Bitmap back;
  Png::read(path, back);
  EXPECT_EQ(back.width, 3u);
  // (2, 1) is the last pixel of the 3 x 2 picture, so a lost row or column would show here.
  EXPECT_EQ(back.get_pixel(2, 1).value(), 0x010203u);
  EXPECT_NE(error_of([&] { Png::read(path + L".missing", back); }).find("Can't open"),
            std::string::npos);
}

TEST(Png, ReadsEveryVariant)
{
  // The fixtures hold one 4 x 3 picture (see make_png_variants.py).
  auto rgb = [](unsigned x, unsigned y) {
    // Pixel (1, 2) is 60, 200, 195, or 0x3CC8C3. With x up to 3 and y up to 2 no channel passes
    // 255, so none spills into its neighbour.
    return std::uint32_t(x * 60) << 16 | std::uint32_t(y * 100) << 8 | (255 - x * 60);
  };
  auto grey = [](unsigned x, unsigned y) {
    // The largest value is 3 * 60 + 2 * 10 = 200, which fits one channel.
    const std::uint32_t v = x * 60 + y * 10;
    return v << 16 | v << 8 | v;
  };
  struct Case {
    const char* file;
    bool is_grey;
    bool has_alpha;
  };
  const Case cases[] = {{"grey8.png", true, false},
                        {"palette.png", false, false},
                        {"rgb16.png", false, false},
                        {"rgba.png", false, true},
                        {"interlaced.png", false, false}};
  // The alpha form (alpha 255 - y * 100) lies on white: each channel c becomes
  // (c * a + 255 * (255 - a)) / 255, rounded.
  const auto on_white = [](std::uint32_t colour, unsigned y) {
    const std::uint32_t a = 255 - y * 100;
    // Adding 127, half of 255, before the integer division rounds to nearest. For y = 1, a is 155
    // and a channel of 60 becomes (9300 + 25500 + 127) / 255 = 136. For y = 0, a is 255 and the
    // colour comes back unchanged.
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0})
      out |= (((colour >> shift & 0xFF) * a + 255 * (255 - a) + 127) / 255) << shift;
    return out;
  };
  for (const auto& c : cases) {
    Bitmap b;
    Png::read(io::File::read(fixture(c.file)), b);
    ASSERT_EQ(b.width, 4u) << c.file;
    ASSERT_EQ(b.height, 3u) << c.file;
    for (unsigned y = 0; y < 3; ++y)
      for (unsigned x = 0; x < 4; ++x) {
        // The grey fixture needs its own formula because its three channels are equal; the other
        // fixtures share the rgb one.
        const std::uint32_t stored = c.is_grey ? grey(x, y) : rgb(x, y);
        EXPECT_EQ(b.get_pixel(x, y).value(), c.has_alpha ? on_white(stored, y) : stored)
            << c.file << " at " << x << ", " << y;
        EXPECT_EQ(b.get_pixel(x, y).reserved, 0) << c.file;
      }
  }
}

TEST(Png, TransparentPixelsReadAsWhite)
{
  // Row 0 opaque, row 1 half transparent, row 2 fully transparent over stored black: what
  // shows is the colour, a mix with white, and white.
  Bitmap b;
  Png::read(io::File::read(fixture("transparent.png")), b);
  ASSERT_EQ(b.width, 2u);
  ASSERT_EQ(b.height, 3u);
  EXPECT_EQ(b.get_pixel(0, 0).value(), 0xFF0000u);
  EXPECT_EQ(b.get_pixel(1, 0).value(), 0x000000u);
  // By the mixing formula of the test above, a stored 0 turns into 255 - a, so 0x7F stands for an
  // alpha of 128, while a full 255 stays 255 over white.
  EXPECT_EQ(b.get_pixel(0, 1).value(), 0xFF7F7Fu);
  EXPECT_EQ(b.get_pixel(1, 1).value(), 0x7F7F7Fu);
  EXPECT_EQ(b.get_pixel(0, 2).value(), 0xFFFFFFu);
  EXPECT_EQ(b.get_pixel(1, 2).value(), 0xFFFFFFu);
}

TEST(Png, RefusesWhatIsNoPngOrTooLarge)
{
  Bitmap b;
  EXPECT_EQ(error_of([&] { Png::read(std::vector<unsigned char>{1, 2, 3}, b); }), "Can't read PNG");
  EXPECT_EQ(error_of([&] { Png::read(nullptr, 0, b); }), "Can't read PNG");

  auto bytes = io::File::read(fixture("rgba.png"));
  auto cut = bytes;
  // The closing IEND chunk takes 12 bytes, so a cut of 30 reaches 18 bytes further back. The
  // header is still whole, which is why the message differs from that for data which is no PNG.
  cut.resize(bytes.size() - 30);  // the image data is cut
  EXPECT_EQ(error_of([&] { Png::read(cut, b); }), "Can't finish reading PNG");

  // A header claiming 20000 x 20000 pixels (CRC fixed so the header itself reads).
  auto big = bytes;
  // PNG stores numbers with the high byte first: 20000 is written as 00 00 4E 20.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) big[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
  };
  // The 8-byte signature and the 4-byte chunk length put the IHDR type at 12, the width at 16 and
  // the height at 20.
  put(16, 20000);
  put(20, 20000);
  // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored right
  // after them at 29. It has to be computed after both sizes are in place, or the header would
  // fail on its CRC before its size is judged.
  put(29, png_crc(big.data() + 12, 17));
  const std::string why = error_of([&] { Png::read(big, b); });
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
}

// --- BMP --------------------------------------------------------------------------------

struct BmpBuilder {
  // BMP numbers are little-endian, so the helpers append the low byte first. Narrowing to unsigned
  // char keeps the lowest 8 bits of the shifted value.
  std::vector<unsigned char> bytes;
  void u16(std::uint32_t v)
  {
    for (int i = 0; i < 2; ++i) bytes.push_back(v >> (8 * i));
  }
  void u32(std::uint32_t v)
  {
    for (int i = 0; i < 4; ++i) bytes.push_back(v >> (8 * i));
  }
  // Overwrites four bytes that must already be there: at + 3 has to lie below bytes.size(), since
  // the index is not checked.
  void set32(std::size_t at, std::uint32_t v)
  {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
};

// An info-header bitmap with the given size, bit count and palette; rows as given.
std::vector<unsigned char> make_bmp(std::int32_t width, std::int32_t height, unsigned bits,
                                    const std::vector<std::uint32_t>& palette,
                                    const std::vector<unsigned char>& rows)
{
  BmpBuilder b;
  // Pixel data follows the 14-byte file header, the 40-byte info header and 4 bytes per palette
  // entry: three entries give 66.
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
  // Low byte first this comes out as the letters "BM".
  b.u16(0x4D42);
  b.u32(0);  // file size, set below
  b.u32(0);
  b.u32(offset);
  b.u32(40);
  b.u32(static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits, which is how a BMP says that its rows run
  // from the top down.
  b.u32(static_cast<std::uint32_t>(height));
  b.u16(1);
  b.u16(bits);
  // Compression, image size, two resolutions and two colour counts. Zero means uncompressed, and
  // zero colours used means the full count for the bit depth.
  for (int i = 0; i < 6; ++i) b.u32(0);
  for (auto c : palette) b.u32(c);  // 0x00RRGGBB: blue, green, red, 0 in the file
  b.bytes.insert(b.bytes.end(), rows.begin(), rows.end());
  // The file size sits at offset 2 and is known once the rows are appended.
  b.set32(2, static_cast<std::uint32_t>(b.bytes.size()));
  return b.bytes;
}

TEST(Bmp, Reads24BitRowsPaddedBottomUpAndTopDown)
{
  // 3 x 2: rows of 9 bytes padded to 12; the first stored row is the bottom one.
  std::vector<unsigned char> rows = {
      0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0,   // red, green, blue
      255, 255, 255, 0, 0,   0, 10,  20, 30, 0, 0, 0};  // white, black, (30, 20, 10)
  Bitmap up, down;
  // The same bytes are read twice, with the sign of the height as the one difference, so the red
  // pixel that opens the data lands at (0, 1) in one picture and at (0, 0) in the other.
  Bmp::read(make_bmp(3, 2, 24, {}, rows), up);
  Bmp::read(make_bmp(3, -2, 24, {}, rows), down);
  ASSERT_EQ(up.width, 3u);
  ASSERT_EQ(up.height, 2u);
  EXPECT_EQ(up.get_pixel(0, 1).value(), 0xFF0000u);
  EXPECT_EQ(up.get_pixel(1, 1).value(), 0x00FF00u);
  EXPECT_EQ(up.get_pixel(2, 1).value(), 0x0000FFu);
  EXPECT_EQ(up.get_pixel(2, 0).value(), 0x1E140Au);
  EXPECT_EQ(down.get_pixel(0, 0).value(), 0xFF0000u);
  EXPECT_EQ(down.get_pixel(0, 1).value(), 0xFFFFFFu);
  EXPECT_EQ(up.get_pixel(0, 0).reserved, 0);
}

TEST(Bmp, Reads8BitPaletteInBothOrdersAndTheCoreHeader)
{
  const std::vector<std::uint32_t> palette = {0x00FF0000, 0x0000FF00, 0x000000FF};
  const std::vector<unsigned char> rows = {0, 1, 2, 0, 2, 2, 1, 0};  // 3 wide, padded to 4
  Bitmap up, down;
  Bmp::read(make_bmp(3, 2, 8, palette, rows), up);
  Bmp::read(make_bmp(3, -2, 8, palette, rows), down);
  EXPECT_EQ(up.get_pixel(0, 1).value(), 0xFF0000u);
  EXPECT_EQ(up.get_pixel(2, 1).value(), 0x0000FFu);
  // The second stored row is the top one here, and its middle index 2 selects blue. Read top-down,
  // (1, 0) takes index 1 of the first stored row, green.
  EXPECT_EQ(up.get_pixel(1, 0).value(), 0x0000FFu);
  EXPECT_EQ(down.get_pixel(1, 0).value(), 0x00FF00u);
  EXPECT_EQ(down.get_pixel(2, 1).value(), 0x00FF00u);

  // The old core header: 16-bit sizes, 3-byte palette entries.
  BmpBuilder c;
  c.u16(0x4D42);
  c.u32(0);
  c.u32(0);
  // The 6 bytes are two palette entries of 3 bytes, far fewer than 8 bits can index; the row below
  // uses just indices 0 and 1.
  c.u32(14 + 12 + 6);
  c.u32(12);
  c.u16(2);
  c.u16(1);
  c.u16(1);
  c.u16(8);
  // Entries are stored blue, green, red, so 0, 0, 255 is red. The row starts with index 1, so blue
  // comes first in the picture.
  for (unsigned char v : {0, 0, 255, 255, 0, 0}) c.bytes.push_back(v);  // red, blue
  for (unsigned char v : {1, 0, 0, 0}) c.bytes.push_back(v);
  c.set32(2, static_cast<std::uint32_t>(c.bytes.size()));
  Bitmap core;
  Bmp::read(c.bytes, core);
  EXPECT_EQ(core.get_pixel(0, 0).value(), 0x0000FFu);
  EXPECT_EQ(core.get_pixel(1, 0).value(), 0xFF0000u);
}

TEST(Bmp, ErrorsAndRefusedSizes)
{
  const std::vector<unsigned char> rows24(12 * 2, 0);
  auto good = make_bmp(3, 2, 24, {}, rows24);
  // Returns a copy of good with one 32-bit field replaced, leaving good intact for the next case.
  // Offsets used below: 2 file size, 10 start of the pixel data, 18 width, 22 height.
  auto with = [&](std::size_t at, std::uint32_t v) {
    BmpBuilder b{good};
    b.set32(at, v);
    return b.bytes;
  };
  auto cut = good;
  cut.resize(good.size() - 1);
  auto sized_cut = cut;
  BmpBuilder fix{sized_cut};
  // The stored size is made to match the shortened file. Otherwise the size check would answer
  // first and the missing row byte would not be reached.
  fix.set32(2, static_cast<std::uint32_t>(sized_cut.size()));

  struct Case {
    std::vector<unsigned char> data;
    const char* message;
  };
  // 25 bytes is one short of a 14-byte file header plus the 12-byte core header. The data offset
  // 0xFFFFFFF0 plus 24 bytes of rows would wrap to 8 in 32-bit arithmetic and seem to fit. In the
  // last case pixel index 7 points past a palette of one entry.
  const Case cases[] = {
      {std::vector<unsigned char>(25, 'B'), "Bitmap file is too small"},
      {[&] {
         auto b = good;
         b[1] = 'N';
         return b;
       }(),
       "BMP header not valid"},
      {with(2, static_cast<std::uint32_t>(good.size() + 1)), "Invalid size"},
      {make_bmp(2, 2, 16, {}, std::vector<unsigned char>(8, 0)),
       "This bitmap format supported yet"},
      {make_bmp(1, 1, 32, {}, std::vector<unsigned char>(4, 0)),
       "This bitmap format supported yet"},
      {with(18, 0), "Invalid bitmap size"},
      {with(18, 0xFFFFFFFF), "Invalid bitmap size"},  // width -1
      {with(22, 0), "Invalid bitmap size"},
      {with(22, 0x80000000), "Bitmap is too large"},  // |height| 2^31 without overflow
      {fix.bytes, "Bitmap data is cut short"},
      {with(10, 0xFFFFFFF0), "Bitmap data is cut short"},
      {make_bmp(2, 1, 8, {0x00FF0000}, {0, 7, 0, 0}), "Bitmap colour table is cut short"},
  };
  for (const auto& c : cases) {
    Bitmap bitmap;
    EXPECT_EQ(error_of([&] { Bmp::read(c.data, bitmap); }), c.message);
  }
  // 20000 x 20000 is past the cap: refused before the (missing) rows are looked at.
  BmpBuilder big{with(18, 20000)};
  big.set32(22, 20000);
  Bitmap bitmap;
  EXPECT_EQ(error_of([&] { Bmp::read(big.bytes, bitmap); }), "Bitmap is too large");
  // The refused read leaves the bitmap empty, so the size was turned down before it was stored.
  EXPECT_EQ(bitmap.width, 0u);
}

TEST(Bmp, ReadsFiles)
{
  const auto dir = testing_support::scratch_dir("bmp_file");
  const std::wstring path = (dir / L"picture.bmp").wstring();
  // Bytes 1, 2, 3 are blue, green and red, hence 0x030201 below; the fourth pads the row to 4
  // bytes.
  io::File::write(path, make_bmp(1, 1, 24, {}, {1, 2, 3, 0}));
  Bitmap b;
  Bmp::read(path, b);
  EXPECT_EQ(b.get_pixel(0, 0).value(), 0x030201u);
}

}  // namespace
