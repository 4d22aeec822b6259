#include <gx/fmt/emf.h>
#include <gx/fmt/png.h>
#include <gx/gui/graphics_dc.h>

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
