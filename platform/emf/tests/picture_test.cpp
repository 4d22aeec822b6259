#include <emf/picture.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include <testing/testdata.h>

namespace {

std::vector<unsigned char> fixture()
{
  std::ifstream in(testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(surface))
  {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~Surface()
  {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::uint32_t at(int x, int y)
  {
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

TEST(EmfPicture, ReadsTheFrameAndPlaysStretched)
{
  auto bytes = fixture();
  ASSERT_FALSE(bytes.empty());
  emf::Picture picture(bytes.data(), bytes.size());
  EXPECT_EQ(picture.frame().right - picture.frame().left, 2000);
  EXPECT_EQ(picture.frame().bottom - picture.frame().top, 1000);

  Surface s(200, 100);
  picture.play(s.cr, 0, 0, 200, 100);
  EXPECT_EQ(s.at(20, 10), 0xFF0000u);   // red, top left
  EXPECT_EQ(s.at(180, 90), 0x0000FFu);  // blue, bottom right
  EXPECT_EQ(s.at(180, 10), 0xFFFFFFu);
  EXPECT_EQ(s.at(20, 90), 0xFFFFFFu);
}

TEST(EmfPicture, NegativeHeightMirrors)
{
  auto bytes = fixture();
  emf::Picture picture(bytes.data(), bytes.size());
  Surface s(200, 100);
  picture.play(s.cr, 0, 100, 200, -100);
  EXPECT_EQ(s.at(20, 90), 0xFF0000u);
  EXPECT_EQ(s.at(180, 10), 0x0000FFu);
}

TEST(EmfPicture, RefusesDamagedBytes)
{
  auto const good = fixture();
  // Every cut of the file is refused: the end record is missing or a record is cut.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(emf::check(good.data(), n), emf::Error) << n;

  struct Case {
    std::size_t at;
    std::uint32_t value;
  };
  Case const cases[] = {
      {0, 2},              // not a header record
      {4, 4},              // header shorter than a header
      {4, 0x7FFFFFFC},     // header longer than the data
      {40, 0x12345678},    // no signature
      {32, 0},             // frame right left of left
      {72, 0},             // no reference device
      {0x98 + 4, 6},       // second record size not a multiple of 4
      {0x98 + 4, 4},       // second record shorter than a record
      {0x98 + 4, 100000},  // second record past the end
  };
  for (auto const& c : cases) {
    auto bad = good;
    put32(bad, c.at, c.value);
    EXPECT_THROW(emf::Picture(bad.data(), bad.size()), emf::Error) << c.at << " = " << c.value;
  }
  EXPECT_THROW(emf::check(nullptr, 0), emf::Error);
}

TEST(EmfPicture, PointCountsPastTheirRecordAreRefused)
{
  // A polyline record of 32 bytes that claims 100000 points, inserted before the end record.
  auto bytes = fixture();
  std::size_t end = 0;
  while (bytes[end] != 14) end += bytes[end + 4] | bytes[end + 5] << 8;
  std::vector<unsigned char> record(32, 0);
  for (auto [at, value] : {std::pair<std::size_t, std::uint32_t>{0, 87}, {4, 32}, {24, 100000}}) {
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(end), record.begin(), record.end());
  put32(bytes, 48, static_cast<std::uint32_t>(bytes.size()));
  EXPECT_THROW(emf::Picture(bytes.data(), bytes.size()), emf::Error);
}

TEST(EmfPicture, NoisyBytesNeverCrash)
{
  auto const good = fixture();
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    auto bytes = good;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1664525u + 1013904223u;
      std::size_t const at = 88 + seed % (bytes.size() - 88);
      bytes[at] = static_cast<unsigned char>(seed >> 24);
    }
    try {
      emf::Picture picture(bytes.data(), bytes.size());
      Surface s(40, 20);
      picture.play(s.cr, 0, 0, 40, 20);
    } catch (emf::Error const&) {
    }
  }
}

}  // namespace
