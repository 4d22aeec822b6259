#include <gx/core/style.h>

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using gx::Bitmap;
using gx::Color;
using gx::Pen;
using gx::PenStyle;

TEST(Color, LayoutAndText)
{
  static_assert(Color::RED.value == 255 && Color::BLUE.value == 0xFF0000);
  EXPECT_EQ(Color::GREEN.value, 0xFF00u);
  EXPECT_EQ(Color::WHITE.value, 0xFFFFFFu);
  EXPECT_EQ(Color::BLACK.value, 0u);
  EXPECT_EQ(Color(255, 0, 0).to_string(), L"FF0000");
  EXPECT_EQ(Color(0x1A, 0x2B, 0x3C).to_string(), L"1A2B3C");
  Color c(1, 2, 3);
  c.set_g(200);
  EXPECT_EQ(c, Color(1, 200, 3));
  EXPECT_EQ(c.r(), 1);
  EXPECT_EQ(c.b(), 3);
}

TEST(Color, FromString)
{
  const Color def(9, 9, 9);
  const Color want(0x1A, 0x2B, 0x3C);
  struct Case {
    const wchar_t* text;
    bool parses;
  };
  const Case cases[] = {{L"#1a2B3c", true},  {L"1A2B3C", true},     {L"FF1A2B3C", true},
                        {L"001a2b3c", true}, {L"#FF1A2B3C", false}, {L"1A2B3", false},
                        {L"12345G", false},  {L"", false},          {L"#1A2B3", false},
                        {L"1A2B3C4", false}, {L" 1A2B3C", false},   {L"1a2b3c ", false}};
  for (const auto& c : cases)
    EXPECT_EQ(Color::from_string(c.text, def), c.parses ? want : def)
        << std::string(c.text, c.text + wcslen(c.text));
}

TEST(Color, Mix)
{
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, 0.5), Color(127, 127, 127));
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, 0), Color::BLACK);
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, 1), Color::WHITE);
  EXPECT_EQ(Color::mix(Color(200, 0, 0), Color(100, 0, 0), 0.5), Color(150, 0, 0));
  // Out of 0 ... 1 the low 8 bits are kept; no number at all gives 0 rather than undefined.
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, 2).r(), 254);
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, NAN), Color::BLACK);
  EXPECT_EQ(Color::mix(Color::BLACK, Color::WHITE, 1e300), Color::BLACK);
}

TEST(PenStyle, ConstantsAndEquality)
{
  EXPECT_EQ(Pen::Solid.count, 1u);
  EXPECT_EQ(Pen::Transparent.count, 0u);
  EXPECT_EQ(Pen::DashDot.count, 4u);
  EXPECT_EQ(Pen::DashDot.lengths[3], 2);
  EXPECT_EQ(Pen::Dot.lengths[1], 3);

  const double five[] = {5};
  const double near_dash[] = {3.0005, 2};
  EXPECT_TRUE(Pen::Solid.equal(PenStyle(1, five)));
  EXPECT_TRUE(Pen::Dash.equal(PenStyle(2, near_dash)));
  EXPECT_FALSE(Pen::Dash.equal(Pen::Dot));
  EXPECT_FALSE(Pen::Solid.equal(Pen::Transparent));
  const double nan_pair[] = {NAN, 1};
  EXPECT_TRUE(PenStyle(2, nan_pair).equal(PenStyle(2, nan_pair)));

  PenStyle s;
  for (int i = 0; i < 7; ++i) s.push_back(i + 1);
  EXPECT_EQ(s.count, 6u);
  EXPECT_EQ(s.lengths[5], 6);
  const double eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(PenStyle(8, eight).count, 6u);
}

TEST(Pen, Equality)
{
  const Pen p(Color::RED, 0.3, Pen::Dash);
  EXPECT_TRUE(p.equal(Pen(Color::RED, 0.3009, Pen::Dash)));
  EXPECT_FALSE(p.equal(Pen(Color::RED, 0.302, Pen::Dash)));
  EXPECT_FALSE(p.equal(Pen(Color::BLUE, 0.3, Pen::Dash)));
  EXPECT_FALSE(p.equal(Pen(Color::RED, 0.3, Pen::Dot)));
  EXPECT_TRUE(Pen().equal(Pen(Color::BLACK, 0, Pen::Solid)));
}

TEST(Font, DefaultsAndEquality)
{
  const gx::Font f;
  EXPECT_EQ(f.name, L"Arial");
  EXPECT_EQ(f.size, 12);
  EXPECT_EQ(f.color, Color::BLACK);
  EXPECT_EQ(f.charset, 204);
  EXPECT_EQ(f.align.x.mode, 0);
  EXPECT_EQ(f.angle, 0);

  gx::Font g = f;
  g.charset = 1;
  EXPECT_TRUE(f.equal(g));
  g.size = 12.0001;
  EXPECT_FALSE(f.equal(g));
  g = f;
  g.size = NAN;
  EXPECT_FALSE(g.equal(g));
  g = f;
  g.name = L"arial";
  EXPECT_FALSE(f.equal(g));
  g = f;
  g.align.y = 1;
  EXPECT_FALSE(f.equal(g));
  g = f;
  g.script = 2;
  EXPECT_FALSE(f.equal(g));
}

TEST(Bitmap, PixelAccess)
{
  static_assert(Bitmap::BytesPerPixel == 4);
  Bitmap bmp(2, 2, Bitmap::Pixel(1, 2, 3));
  EXPECT_EQ(bmp.pixels.size(), 4u);
  bmp.set_pixel(1, 1, 10, 20, 30);
  EXPECT_EQ(&bmp.get_pixel(3, 0), &bmp.pixels[3]);
  EXPECT_EQ(bmp.get_pixel(3, 0), Bitmap::Pixel(10, 20, 30));
  EXPECT_EQ(bmp.get_pixel(1, 1).value(), 0x0A141Eu);
  EXPECT_THROW(bmp.get_pixel(0, 2), std::out_of_range);
  EXPECT_THROW(bmp.set_pixel(4, 0, 1, 1, 1), std::out_of_range);
  // A huge y must not wrap round onto a valid entry.
  EXPECT_THROW(bmp.get_pixel(0, 0x80000000u), std::out_of_range);

  // Red and blue change places from a Windows colour value.
  const Bitmap::Pixel from_color(Color(1, 2, 3));
  EXPECT_EQ(from_color.r, 1);
  EXPECT_EQ(from_color.b, 3);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&from_color);
  EXPECT_EQ(bytes[0], 3);  // blue first in memory
  EXPECT_EQ(bytes[3], 0);
}

TEST(Bitmap, SetSizeKeepsArrayPositions)
{
  Bitmap bmp(2, 2, Bitmap::Pixel());
  for (unsigned i = 0; i < 4; ++i) bmp.pixels[i] = Bitmap::Pixel(i, 0, 0);
  bmp.set_size(3, 2, Bitmap::Pixel(9, 9, 9));
  EXPECT_EQ(bmp.width, 3u);
  EXPECT_EQ(bmp.get_pixel(2, 0).r, 2);  // entry 2 stays entry 2, rows are not re-laid out
  EXPECT_EQ(bmp.get_pixel(2, 1).r, 9);
  bmp.set_size(1, 1);
  EXPECT_EQ(bmp.pixels.size(), 1u);
  EXPECT_THROW(bmp.get_pixel(0, 1), std::out_of_range);
}

TEST(Grid, DirectionsAndEquality)
{
  using gx::Gridline;
  const Gridline h1(Gridline::HORIZONTAL, 5, Pen(Color::RED, 0.1, Pen::Solid));
  const Gridline v1(Gridline::VERTICAL, 10, Pen());
  const Gridline h2(Gridline::HORIZONTAL, 1, Pen());
  const Gridline v2(Gridline::VERTICAL, 2, Pen(Color::BLUE, 0, Pen::Dot));
  const gx::Grid grid{h1, v1, h2, v2};
  const gx::Grid vertical = grid.get_direction(Gridline::VERTICAL);
  ASSERT_EQ(vertical.size(), 2u);
  EXPECT_EQ(vertical[0].step, 10u);
  EXPECT_EQ(vertical[1].step, 2u);

  Gridline turned = h1;
  turned.dir = Gridline::VERTICAL;
  EXPECT_TRUE(turned.equal(h1, false));
  EXPECT_FALSE(turned.equal(h1, true));
  EXPECT_FALSE(h1.equal(h2, false));

  const gx::Grid joined = grid.get_direction(Gridline::HORIZONTAL) + vertical;
  EXPECT_EQ(joined.size(), 4u);
  EXPECT_FALSE(joined.equal(grid, true));  // the order differs
  EXPECT_TRUE((gx::Grid{h1, v1} + gx::Grid{h2, v2}).equal(grid, true));
  EXPECT_FALSE(grid.equal(vertical, false));
}

}  // namespace
