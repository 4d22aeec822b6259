#pragma once
// Zooming a view so that a point stays put: the wheel keeps the page point under the pointer,
// the zoom tools the one at the view's centre. The caller tells the painter (view_changed)
// and invalidates the canvas.

#include <gx/core/geometry.h>
#include <gx/gui/graphics.h>

namespace editor {

// The zoom becomes zoom within the zoom range, the page point at the window pixel staying
// there; nothing for a zoom or point that is no number.
void zoom_at(gx::gui::Transform& t, double zoom, const gx::Point2& pixel);
// zoom_at about the centre of the window.
void zoom_centred(gx::gui::Transform& t, double zoom);

}  // namespace editor
