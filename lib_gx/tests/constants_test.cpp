#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

#include <gtest/gtest.h>

namespace gx::detail {
extern const void* const exported_constants[];
}

namespace {

// Callers of the library see the library's own objects, not private copies.
TEST(Constants, OneObjectAcrossModules)
{
  const void* const here[] = {
      &gx::Point2::EMPTY,
      &gx::Point2::ZERO,
      &gx::Point3::EMPTY,
      &gx::Point3::ZERO,
      &gx::Rect::EMPTY,
      &gx::Range::EMPTY,
      &gx::Line2::EMPTY,
      &gx::Ray2::NOCROSS,
      &gx::Color::BLACK,
      &gx::Color::WHITE,
      &gx::Color::RED,
      &gx::Color::GREEN,
      &gx::Color::BLUE,
      &gx::Pen::Solid,
      &gx::Pen::Transparent,
      &gx::Pen::Dash,
      &gx::Pen::Dot,
      &gx::Pen::DashDot,
      &gx::Bitmap::BytesPerPixel,
  };
  for (std::size_t i = 0; i < std::size(here); ++i)
    EXPECT_EQ(here[i], gx::detail::exported_constants[i]) << i;
}

}  // namespace
