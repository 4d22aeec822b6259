#pragma once
// A canvas that fills its whole view with a rock glyph's pattern, over a 1 mm grid when
// zoomed in beyond 4, so the pattern can be judged at a chosen width. Zoom, wheel scrolling
// and panning come from the canvas; there is no mode and no handler.

#include "editor/canvas.h"

namespace krb::rock {
class Glyph;
}

namespace editor::glyph {

class GlyphPreview : public Canvas, public ViewPainter {
 public:
  explicit GlyphPreview(wxWindow* parent);

  // Zooms so that the view shows `mm` across (clamped to the zoom range); the caller
  // invalidates. Skipped while the view has no width; a ratio that is not finite gives the
  // zoom range's maximum.
  void set_extent(double mm);

  void paint(gx::gui::Graphics& g) override;

  const krb::rock::Glyph* glyph = nullptr;  // not owned; null shows the background only
  double extent = 20.0;                     // mm across the view

 private:
  void on_size(wxSizeEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace editor::glyph
