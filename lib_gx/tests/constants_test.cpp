#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace gx::detail {
extern const void* const exported_constants[];
extern const std::size_t exported_constant_count;
}  // namespace gx::detail

namespace {

// Callers of the library see the library's own objects, not private copies: an address taken
// here is one the library exported, for a constant of each header.
TEST(Constants, OneObjectAcrossModules)
{
  const void* const* begin = gx::detail::exported_constants;
  const void* const* end = begin + gx::detail::exported_constant_count;
  const void* const here[] = {&gx::Point2::ZERO, &gx::Ray2::NOCROSS, &gx::Color::BLACK,
                              &gx::Pen::Solid, &gx::Bitmap::BytesPerPixel};
  for (const void* p : here) EXPECT_NE(std::find(begin, end, p), end) << p;
}

}  // namespace
