#pragma once
// The shape editor's drawing modes: a rectangle or an ellipse dragged out, a polyline or
// polygon clicked point by point, a text placed with a click. Each adds one shape in the
// editor's default pen, brush or font, announces the change and returns the editor to its
// edit mode, which deletes the drawing mode. Through the mixins the tool bars edit those
// defaults for the next shapes without touching existing ones.

#include <memory>

#include <gx/core/lines.h>

#include "editor/handler.h"

namespace gx::shape2 {
class Polyline;
class Shape;
}  // namespace gx::shape2

namespace editor::shape {

class ShapeEditor;

// A drawing mode of line shapes: the pen and brush tool bars edit the editor's defaults.
class LineMode : public Handler, public PenHandler, public BrushHandler {
 public:
  // Shows the standard arrow.
  explicit LineMode(ShapeEditor* editor);

  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;
  void set_brush(const gx::Brush& brush) override;
  gx::Brush brush() override;

  ShapeEditor* editor;
};

class ModeRect : public LineMode {
 public:
  using LineMode::LineMode;

  // The shape being drawn, in the pen and brush it will get.
  void draw(gx::gui::Graphics& g) const override;
  // DRAG spans the rectangle from the press (both corners snapped); LEFT_UP adds it.
  bool mouse(const Mouse& m) override;

  // A new shape for rect.
  virtual std::unique_ptr<gx::shape2::Shape> make_shape() const;

  gx::Rect rect = gx::Rect::EMPTY;  // EMPTY until the first drag
};

class ModeEllipse : public ModeRect {
 public:
  using ModeRect::ModeRect;

  std::unique_ptr<gx::shape2::Shape> make_shape() const override;
};

class ModePolyline : public LineMode {
 public:
  using LineMode::LineMode;

  // The line as the next click at the pointer would make it.
  void draw(gx::gui::Graphics& g) const override;
  // A press adds a point (or finishes on the last or the first point); a double click or a
  // right press finishes.
  bool mouse(const Mouse& m) override;

  // The line the points make in the editor's pen and brush, or null under two points.
  std::unique_ptr<gx::shape2::Polyline> make_polyline(const gx::Points2& pts) const;
  // Adds the line and returns to the edit mode (this mode is gone afterwards); with too few
  // points, only forgets them. True when the line was added.
  bool finish();

  gx::Points2 points;        // clicked so far
  gx::Point2 pointer{0, 0};  // the glued pointer
};

class ModeText : public Handler, public FontHandler {
 public:
  explicit ModeText(ShapeEditor* editor);

  // LEFT_UP places a text there.
  bool mouse(const Mouse& m) override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  // Asks for the string; an empty answer adds nothing and keeps the mode.
  void create_text(const gx::Point2& p);

  ShapeEditor* editor;
};

}  // namespace editor::shape
