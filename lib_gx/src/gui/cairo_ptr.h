#pragma once
// Owners of cairo objects, so every way out of a drawing, an exception included, destroys
// them.

#include <cairo.h>

#include <memory>

namespace gx::gui::detail {

struct CairoSurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;

struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

}  // namespace gx::gui::detail
