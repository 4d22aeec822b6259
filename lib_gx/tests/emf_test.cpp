#include <gx/fmt/emf.h>

#include <gx/fmt/png.h>
#include <gx/gui/graphics_dc.h>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>
#include <io/error.h>
#include <io/file.h>

#include <testing/testdata.h>

namespace {

std::vector<unsigned char> picture_bytes()
{
  return io::File::read(
      (testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf").wstring());
}

// Draws the fixture into rect on a white 200 x 100 bitmap (one pixel per mm), writes it as
// PNG and returns what the PNG reads back.
gx::Bitmap drawn_through_png(const gx::Rect& rect, const char* name)
{
  gx::gui::GraphicsBitmap g(gx::gui::Transform(gx::Point2{200, 100}), 200, 100);
  g.set_antialias(false);
  g.set_pen(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Transparent));
  g.set_brush(gx::Brush(gx::Color::WHITE, 0));
  g.draw_rect({0, 0, 200, 100});
  g.draw_metafile(gx::fmt::Emf(picture_bytes()), rect);
  const std::wstring path = (testing_support::scratch_dir(name) / "picture.png").wstring();
  gx::fmt::Png::write(path, g.get_bitmap());
  gx::Bitmap back;
  gx::fmt::Png::read(path, back);
  return back;
}

TEST(Emf, HoldsTheBytesAndTheFrame)
{
  const auto bytes = picture_bytes();
  gx::fmt::Emf emf(bytes);
  EXPECT_EQ(emf.bytes(), bytes);
  EXPECT_EQ(emf.frame().right - emf.frame().left, 2000);
  EXPECT_DOUBLE_EQ(emf.frame_size().x, 20);
  EXPECT_DOUBLE_EQ(emf.frame_size().y, 10);
  gx::fmt::Emf copy = emf;
  EXPECT_EQ(copy.bytes(), bytes);

  gx::fmt::Emf none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_DOUBLE_EQ(none.frame_size().x, 0);
}

TEST(Emf, DrawsInPlaceAndMirrored)
{
  const auto in_place = drawn_through_png({0, 0, 200, 100}, "emf_in_place");
  EXPECT_EQ(in_place.get_pixel(20, 10).value(), 0xFF0000u);   // red square, top left
  EXPECT_EQ(in_place.get_pixel(180, 90).value(), 0x0000FFu);  // blue square, bottom right
  EXPECT_EQ(in_place.get_pixel(180, 10).value(), 0xFFFFFFu);
  EXPECT_EQ(in_place.get_pixel(100, 50).value(), 0x00A000u);  // the green line across

  const auto mirrored = drawn_through_png({0, 100, 200, -100}, "emf_mirrored");
  EXPECT_EQ(mirrored.get_pixel(20, 90).value(), 0xFF0000u);
  EXPECT_EQ(mirrored.get_pixel(180, 10).value(), 0x0000FFu);
  EXPECT_EQ(mirrored.get_pixel(20, 10).value(), 0xFFFFFFu);

  const auto half = drawn_through_png({100, 50, 100, 50}, "emf_half");
  EXPECT_EQ(half.get_pixel(110, 55).value(), 0xFF0000u);
  EXPECT_EQ(half.get_pixel(20, 10).value(), 0xFFFFFFu);
}

TEST(Emf, DamagedBytesAreRefusedWhenTheValueIsMade)
{
  const auto bytes = picture_bytes();
  std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 8);
  EXPECT_THROW(gx::fmt::Emf{cut}, io::Error);
  EXPECT_THROW(gx::fmt::Emf(bytes.data(), 40), io::Error);
  EXPECT_THROW(gx::fmt::Emf(nullptr, 0), io::Error);
  try {
    gx::fmt::Emf{std::vector<unsigned char>(200, 0)};
    FAIL();
  } catch (const io::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Not an enhanced metafile"), std::string::npos);
  }
}

}  // namespace

namespace {

// The fixture drawn n times into rect on a fresh 120 x 60 bitmap over a grey background.
gx::Bitmap drawn(const gx::fmt::Emf& emf, const gx::Rect& rect, int n, bool antialias)
{
  gx::gui::GraphicsBitmap g(gx::gui::Transform(gx::Point2{120, 60}), 120, 60);
  g.set_antialias(antialias);
  g.set_pen(gx::Pen(gx::Color(128, 128, 128), 0, gx::Pen::Transparent));
  g.set_brush(gx::Brush(gx::Color(128, 128, 128), 0));
  g.draw_rect({0, 0, 120, 60});
  for (int i = 0; i < n; ++i) g.draw_metafile(emf, rect);
  return g.get_bitmap();
}

// The largest difference of one colour channel between two bitmaps of the same size.
int largest_difference(const gx::Bitmap& a, const gx::Bitmap& b)
{
  int largest = 0;
  for (unsigned y = 0; y < a.height; ++y)
    for (unsigned x = 0; x < a.width; ++x)
      for (int shift : {0, 8, 16}) {
        const int ca = (a.get_pixel(x, y).value() >> shift) & 0xFF;
        const int cb = (b.get_pixel(x, y).value() >> shift) & 0xFF;
        largest = std::max(largest, std::abs(ca - cb));
      }
  return largest;
}

TEST(Emf, RenderedCopiesLookTheSameAsPlaying)
{
  // The first drawing of a size plays the picture; later ones paint a rendered copy, which the
  // picture's copies share. Both give the same pixels, transparency included, but for the
  // rounding of a colour where parts of the picture blend into each other.
  const gx::Rect rects[] = {
      {10, 5, 77, 38}, {10, 50, 77, -38}, {90, 5, -60, 30}, {3, 3, 7, 3}, {-20, -10, 160, 80}};
  for (bool antialias : {false, true}) {
    for (const gx::Rect& rect : rects) {
      const gx::fmt::Emf emf(picture_bytes());
      const gx::Bitmap played = drawn(emf, rect, 1, antialias);
      const gx::fmt::Emf copy = emf;
      EXPECT_LE(largest_difference(drawn(copy, rect, 1, antialias), played), 1)
          << rect << antialias;
      const gx::Bitmap played_then_copied =
          drawn(gx::fmt::Emf(picture_bytes()), rect, 2, antialias);
      EXPECT_LE(largest_difference(drawn(emf, rect, 2, antialias), played_then_copied), 1) << rect;
    }
    const gx::Bitmap small = drawn(gx::fmt::Emf(picture_bytes()), rects[0], 2, antialias);
    EXPECT_EQ(small.get_pixel(5, 5).value(), 0x808080u) << "the background shows around it";
    EXPECT_EQ(small.get_pixel(30, 10).value(), 0xFF0000u);
  }
}

}  // namespace
