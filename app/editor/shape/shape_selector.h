#pragma once
// The handler bases for one selected shape of the shape editor. A drag only moves the
// preview (offset); the concrete handlers commit on the release. The popup offers the
// drawing-order moves and "Delete". Members of nested groups are picked too, but the order
// and deletion commands work on top-level members only and leave others alone.

#include "editor/handler.h"

namespace gx::shape2 {
class LineShape;
class Shape;
}  // namespace gx::shape2

namespace editor::shape {

class ShapeEditor;

class ShapeSelector : public Handler {
 public:
  ShapeSelector(ShapeEditor* editor, gx::shape2::Shape* shape);

  void draw(gx::gui::Graphics& g) const override;
  // DRAG: offset follows the pointer, moving cursor, plain refresh.
  bool mouse(const Mouse& m) override;
  // "Move front", "Move back", separator, "Delete"; always false.
  bool menu(Menu& m) override;
  // Erases a top-level member; false, the picture unchanged, for any other shape.
  bool remove() override;

  // A new preview of the shape at its dragged position (the caller deletes it): by
  // default its bounds moved by offset, in the selection pen, unfilled.
  virtual gx::shape2::Shape* outline() const;

  gx::Point2 offset{0, 0};  // mm, of the drag in progress
  ShapeEditor* editor;
  gx::shape2::Shape* shape;
};

// A selected shape with a pen and a brush, which the pen and brush tool bars edit.
class LineShapeSelector : public ShapeSelector, public PenHandler, public BrushHandler {
 public:
  LineShapeSelector(ShapeEditor* editor, gx::shape2::LineShape* shape);

  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;
  void set_brush(const gx::Brush& brush) override;
  gx::Brush brush() override;

  gx::shape2::LineShape* line_shape;

 protected:
  // Only the concrete handlers are built.
  ~LineShapeSelector() override = default;
};

}  // namespace editor::shape
