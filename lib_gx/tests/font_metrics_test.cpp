#include <gx/gui/font_metrics.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <testing/testdata.h>

#include "gui/font_face.h"

using gx::gui::FontMetrics;

namespace {

gx::Font font(double size = 12, bool bold = false)
{
  gx::Font f;
  f.size = size;
  f.bold = bold;
  return f;
}

}  // namespace

TEST(FontMetrics, RealisesTheEnlargedFont)
{
  EXPECT_EQ(FontMetrics::Zoom, 10.0);
  FontMetrics m(font(12));
  EXPECT_EQ(m.logical_font().height, -160);
  EXPECT_EQ(m.logical_font().weight, 400);
  EXPECT_EQ(m.logical_font().charset, 1);
  EXPECT_NEAR(m.ppm().x, 10 * 96 / 25.4, 1e-9);
  EXPECT_NEAR(m.ppm().y, 37.795, 1e-3);
  // 10.55 points: n = 105, truncated, not rounded.
  EXPECT_EQ(FontMetrics(font(10.55)).logical_font().height, -140);
  gx::Font bold = font(12, true);
  bold.charset = 204;
  EXPECT_EQ(FontMetrics(bold).logical_font().weight, 700);
  EXPECT_EQ(FontMetrics(bold).logical_font().charset, 1);
  gx::Font long_name;
  long_name.name = std::wstring(40, L'x');
  EXPECT_EQ(FontMetrics(long_name).logical_font().face_name.size(), 31u);
}

// Sizes come from documents: any of them is measured without overflowing, the larger the
// wider, and sizes that are no number measure nothing.
TEST(FontMetrics, AnySizeIsMeasured)
{
  const std::wstring text(1000, L'x');
  double previous = 0;
  for (double size : {12.0, 1e5, 1e7, 1e12, 1e300}) {
    double width = font(size).measure(text).x;
    EXPECT_TRUE(std::isfinite(width)) << size;
    EXPECT_GE(width, previous) << size;
    previous = width;
  }
  EXPECT_GT(previous, font(12).measure(text).x);
  EXPECT_EQ(font(std::nan("")).measure(text).x, 0);
  EXPECT_TRUE(std::isfinite(font(-1e300).measure(text).x));
}

TEST(FontMetrics, ArialIsMeasuredAsItsMetricCompatibleFace)
{
  // Liberation Sans: 2048 units per em, win ascent 1854, win descent 434; at 160 pixels per
  // em that is 145 + 34 pixels of cell height.
  auto info = font().get_info();
  EXPECT_EQ(info.family_name, L"Liberation Sans");
  EXPECT_NEAR(info.height, 179 / (10 * 96 / 25.4), 1e-9);
  EXPECT_NEAR(info.ascent, 145 / (10 * 96 / 25.4), 1e-9);
  EXPECT_LT(info.descent, 0);
  EXPECT_GE(info.line_gap, 0);

  gx::Point2 size = font().measure(L"Hello");
  EXPECT_NEAR(size.y, info.height, 1e-12);
  // Whole pixels of the enlarged font: every width is a multiple of one pixel.
  double px = size.x * 10 * 96 / 25.4;
  EXPECT_NEAR(px, std::round(px), 1e-6);
  // No kerning: a text is as wide as its characters together.
  EXPECT_NEAR(font().measure(L"AV").x, font().measure(L"A").x + font().measure(L"V").x, 1e-9);
  EXPECT_EQ(font().measure(L"").x, 0);
  EXPECT_GT(font(12, true).measure(L"Hello").x, size.x);
  // Measurements do not change with the face cache.
  EXPECT_EQ(font().measure(L"Hello").x, size.x);
  EXPECT_GT(font().measure(L"Привет").x, 0);
}

TEST(FontMetrics, WrapPosition)
{
  FontMetrics m(font());
  std::wstring text = L"The quick brown fox jumps over the lazy dog";
  // 10 mm allows 377 pixels of the enlarged font.
  int n = m.get_wrap_pos(text, 10);
  auto px = [&](std::size_t k) { return std::lround(m.get_size(text.substr(0, k)).x * m.ppm().x); };
  EXPECT_LE(px(static_cast<std::size_t>(n)), 377);
  EXPECT_GT(px(static_cast<std::size_t>(n) + 1), 377);
  EXPECT_EQ(m.get_wrap_pos(text, 0), 0);
  EXPECT_EQ(m.get_wrap_pos(text, 1000), static_cast<int>(text.size()));

  std::wstring alpha = L"alpha beta";
  double seven = font().measure(L"alpha b").x + 0.01;
  ASSERT_LT(seven, font().measure(L"alpha be").x);
  EXPECT_EQ(font().wrap(alpha, seven, false), 7);
  EXPECT_EQ(font().wrap(alpha, seven, true), 5);
  EXPECT_EQ(font().wrap(alpha, 0, false), 1);
  EXPECT_EQ(font().wrap(alpha, 0, true), 1);
  EXPECT_EQ(font().wrap(L"", 10, true), 0);
}

TEST(FontMetrics, FontFileBytes)
{
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(font().get_ttf_data(bytes));
  ASSERT_GT(bytes.size(), 12u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 1);  // a TrueType sfnt

  const auto& fonts = gx::Font::get_fonts();
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), L"Liberation Sans"), fonts.end());
  EXPECT_EQ(&fonts, &gx::Font::get_fonts());
  auto sorted = fonts;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "names repeat";
}

// A raster font has no outline metrics. It comes with its own fontconfig configuration so the
// test does not depend on what the machine has installed.
TEST(FontMetrics, RasterFontHasNoTextMetrics)
{
  auto fixture = testing_support::source_dir() / "lib_gx/tests/fixtures/bitmap-font";
  auto scratch = testing_support::scratch_dir("bitmap-font-cache");
  std::string conf = "<?xml version=\"1.0\"?><fontconfig><dir>" + fixture.string() +
                     "</dir><cachedir>" + scratch.string() + "</cachedir></fontconfig>";
  FcConfig* config = FcConfigCreate();
  ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(conf.c_str()),
                                             FcTrue));
  ASSERT_TRUE(FcConfigBuildFonts(config));
  gx::gui::detail::use_font_config(config);
  gx::Font tiny;
  tiny.name = L"Kerrin Tiny";
  try {
    tiny.get_info();
    ADD_FAILURE() << "a raster font gave text metrics";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Can't get font text metrics");
  }
  EXPECT_GT(tiny.measure(L"AA").x, 0);  // still measured, as the screen would
  std::vector<unsigned char> bytes{1, 2, 3};
  EXPECT_FALSE(tiny.get_ttf_data(bytes));
  EXPECT_EQ(bytes.size(), 3u);
  gx::gui::detail::use_font_config(nullptr);
  FcConfigDestroy(config);
}
