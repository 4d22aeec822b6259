#pragma once
// Selecting several shapes of the shape editor: the rubber band that an empty press starts,
// and the selection of the top-level members strictly inside it, which moves them together
// and hands their pen, brush and font to the tool bars.

#include <vector>

#include "editor/handler.h"

namespace gx::shape2 {
class Shape;
}

namespace editor::shape {
class ShapeEditor;
}

namespace editor::shape::group {

class RectSelector : public Handler {
 public:
  explicit RectSelector(ShapeEditor* editor) : editor(editor) {}

  void draw(gx::gui::Graphics& g) const override;
  // DRAG draws the band; LEFT_UP makes the selection active, or no handler when it is empty.
  bool mouse(const Mouse& m) override;

  ShapeEditor* editor;
  gx::Rect band{0, 0, 0, 0};
};

class Selector : public Handler, public PenHandler, public BrushHandler, public FontHandler {
 public:
  // Takes the top-level members whose bounds lie strictly inside band, in member order.
  Selector(ShapeEditor* editor, const gx::Rect& band);

  void draw(gx::gui::Graphics& g) const override;
  // LEFT_DOWN inside a selected shape starts a drag; LEFT_UP moves them all by the raw
  // displacement.
  bool mouse(const Mouse& m) override;

  // The first line shape's; a transparent default when there is none.
  const gx::Pen& pen() override;
  void set_pen(const gx::Pen& pen) override;
  gx::Brush brush() override;
  void set_brush(const gx::Brush& brush) override;
  // The first text's; the default font when there is none.
  const gx::Font& font() override;
  void set_font(const gx::Font& font) override;

  ShapeEditor* editor;
  std::vector<gx::shape2::Shape*> shapes;  // not owned, in member order
  gx::Rect bounds = gx::Rect::EMPTY;       // union of the shapes' bounds
  gx::Point2 offset{0, 0};                 // mm, of the drag in progress
};

}  // namespace editor::shape::group
