/*
 * Turns a width in millimetres into the canvas zoom, reapplies it on each resize, and paints
 * background, grid and glyph in that order.
 */
#include "editor/glyph/glyph_preview.h"

#include <cmath>

#include <gx/gui/render.h>
#include <krb/rock/rock.h>

namespace editor::glyph {
namespace {

// Beyond this zoom a 1 mm grid is drawn under the glyph.
constexpr double GridZoom = 4.0;
constexpr double GridStep = 1.0;

}  // namespace

wxBEGIN_EVENT_TABLE(GlyphPreview, Canvas)
  EVT_SIZE(GlyphPreview::on_size)
wxEND_EVENT_TABLE()

GlyphPreview::GlyphPreview(wxWindow* parent) : Canvas(parent, this) {}

void GlyphPreview::set_extent(const double mm)
{
  const double width_px = transform.window.w;
  // Stored before the width check, so a width asked for while the view has none is applied by
  // on_size later.
  extent = mm;
  if (!(width_px > 0)) return;
  const double z0 = transform.zoom_range.clamp(1.0);
  // With 800 px, ppm.x 4 and z0 1 the view spans 200 mm, so showing 20 mm takes zoom 10.
  const double zoom = width_px / (z0 * transform.ppm.x) / mm;
  transform.zoom =
      std::isfinite(zoom) ? transform.zoom_range.clamp(zoom) : transform.zoom_range.max;
}

void GlyphPreview::paint(gx::gui::Graphics& g)
{
  gx::gui::Render::empty(g, gx::Color::WHITE);
  if (transform.zoom > GridZoom)
    gx::gui::Render::grid(g, GridStep, false, gx::Color(220, 220, 220));
  if (glyph) glyph->render(g, g.bounds());
}

void GlyphPreview::on_size(wxSizeEvent& event)
{
  set_extent(extent);
  event.Skip();
}

}  // namespace editor::glyph
