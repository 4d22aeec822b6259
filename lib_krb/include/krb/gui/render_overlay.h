#pragma once
// The transient marks the editor paints over the rendered page: the depth of an edge being
// dragged, short texts on white, size arrows, page guides with the depth they cross, the snap
// grid and a vertex marker. Made on the stack for one paint; it leaves the pen, brush and
// font as it last set them. Positions in page mm.

#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/gui/graphics.h>

namespace krb {
class BodyBlock;
class Document;
}  // namespace krb

namespace krb::gui {

class RenderOverlay {
 public:
  explicit RenderOverlay(gx::gui::ScreenGraphics& g) : m_graphics(&g) {}

  // A dashed line across the view at the block's depth, the number on white just above it
  // from 2 mm right of x.
  void depth(const BodyBlock& block, const gx::Color& colour, double depth, double x);
  // The text on a white box placed at pos by the font's alignment.
  void text(const std::wstring& text, const gx::Point2& pos, const gx::Font& font);
  // A line across the view with the current pen.
  void horz_line(double y);
  // A line down the view with the current pen.
  void vert_line(double x);
  // Double-headed arrows with the current pen; heads 3 mm long and 2 mm wide, pointing at
  // their own end whichever end is larger.
  void horz_sizer(double y, double x1, double x2);
  void vert_sizer(double x, double y1, double y2);
  // The guide's lines across the view; a horizontal one over a body also shows its depth at
  // the view's right edge.
  void guide(const Document& document, const gx::Guide& guide);
  void guides(const Document& document);
  // Lines on whole multiples of step inside the area; nothing when they would be closer than
  // 10 pixels on the screen.
  void grid(const gx::Rect& area, double step, const gx::Pen& pen);
  // A square 2 mm across on the screen at any zoom.
  void vertex(const gx::Point2& point);

 private:
  gx::gui::ScreenGraphics* m_graphics;
};

}  // namespace krb::gui
