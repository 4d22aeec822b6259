// The value constants are constexpr, so they are ready before any code runs whatever the
// order of static initialisation. Naming each one here puts it into the library's exported
// symbols, so every module that loads gx shares one object at one address.

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

#include <cstddef>
#include <iterator>

namespace gx::detail {

extern const void* const exported_constants[];
const void* const exported_constants[] = {
    &Point2::EMPTY,
    &Point2::ZERO,
    &Point3::EMPTY,
    &Point3::ZERO,
    &Rect::EMPTY,
    &Range::EMPTY,
    &Line2::EMPTY,
    &Ray2::NOCROSS,
    &Color::BLACK,
    &Color::WHITE,
    &Color::RED,
    &Color::GREEN,
    &Color::BLUE,
    &Pen::Solid,
    &Pen::Transparent,
    &Pen::Dash,
    &Pen::Dot,
    &Pen::DashDot,
    &Bitmap::BytesPerPixel,
};
extern const std::size_t exported_constant_count;
const std::size_t exported_constant_count = std::size(exported_constants);

}  // namespace gx::detail
