/*
 * Solves for the page point under a pixel, then moves the view so that the point maps back to it.
 */
#include "editor/zoom.h"

#include <cmath>

namespace editor {

void zoom_at(gx::gui::Transform& t, const double zoom, const gx::Point2& pixel)
{
  const double clamped = t.zoom_range.clamp(zoom);
  const gx::Point2 point{(pixel.x - t.view.x) / (t.zoom * t.ppm.x),
                         (pixel.y - t.view.y) / (t.zoom * t.ppm.y)};
  if (!std::isfinite(clamped) || clamped <= 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
    return;
  // Point must already be taken with the old zoom; the view below needs the new one.
  t.zoom = clamped;
  t.view.x = pixel.x - t.zoom * t.ppm.x * point.x;
  t.view.y = pixel.y - t.zoom * t.ppm.y * point.y;
}

void zoom_centred(gx::gui::Transform& t, const double zoom)
{
  zoom_at(t, zoom, gx::Point2{t.window.x + t.window.w / 2, t.window.y + t.window.h / 2});
}

}  // namespace editor
