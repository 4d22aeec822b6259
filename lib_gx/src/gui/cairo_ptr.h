#pragma once
// Owners of cairo objects, so every way out of a drawing, an exception included, destroys
// them.

#include <cairo.h>

#include <io/handle.h>

namespace gx::gui::detail {

using CairoSurfacePtr = io::Handle<cairo_surface_t, cairo_surface_destroy>;
using CairoPtr = io::Handle<cairo_t, cairo_destroy>;

}  // namespace gx::gui::detail
