#pragma once
// Moving and resizing a rectangle or ellipse shape of the shape editor through its bounding
// rectangle: a press inside moves it, a press on an edge or corner drags that edge or corner.
// Positions and edges land on the snap step; the shape changes on the release.

#include <gx/gui/rect_handler.h>

#include "editor/shape/shape_selector.h"

namespace gx::shape2 {
class RectShape;
}

namespace editor::shape::rect {

class Resizer : public LineShapeSelector {
 public:
  Resizer(ShapeEditor* editor, gx::shape2::RectShape* shape);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::gui::RectResizer resizer;
};

}  // namespace editor::shape::rect
