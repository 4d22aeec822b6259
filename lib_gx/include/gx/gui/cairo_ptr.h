#pragma once
// Owners of cairo objects, so every way out of a drawing, an exception included, destroys
// them. The types and release functions are declared as cairo.h declares them, so that a
// public header can hold an owner without making its callers include cairo.

#include <io/handle.h>

extern "C" {
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
void cairo_destroy(cairo_t* cr);
void cairo_surface_destroy(cairo_surface_t* surface);
}

namespace gx::gui::detail {

using CairoSurfacePtr = io::Handle<cairo_surface_t, cairo_surface_destroy>;
using CairoPtr = io::Handle<cairo_t, cairo_destroy>;

}  // namespace gx::gui::detail
