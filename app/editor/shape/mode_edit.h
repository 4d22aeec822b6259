#pragma once
// Select-and-edit, mode 0 of the shape editor. On every pointer event that the active
// handler leaves, it visits the picture and takes the handler offered for the thing under
// the pointer (a vertex, an outline, a resize or rotate zone, a text): a move keeps it as
// the hover feedback, a press makes it the active handler, a press on nothing starts a
// rubber band. Later members are drawn on top and offer last, so the topmost shape wins.

#include <memory>

#include <wx/cursor.h>

#include <gx/shape2/visitor.h>

#include "editor/handler.h"

namespace editor::shape {

class ShapeEditor;

// What the pointer hit; the visitor turns it into the handler that edits it.
struct Hit {
  enum Kind {
    NONE,
    POLYLINE_NODE,    // vertex `index` of a polyline
    POLYLINE_MOVE,    // on a polyline's outline or inside a filled polygon
    POLYLINE_ROTATE,  // in a rotate zone around a polyline (side)
    POLYLINE_RESIZE,  // in a resize zone of a polyline's bounds (side)
    RECT_RESIZE,      // in or around a rectangle or ellipse shape (side; 15 moves)
    TEXT_ROTATE,      // in a rotate zone around a text (side)
    TEXT_MOVE,        // inside a text's bounds
  };
  Kind kind = NONE;
  gx::shape2::Shape* shape = nullptr;
  int side = 0;
  int index = -1;
};

// The handler that edits a hit. It builds the polyline, rectangle and text handlers from
// (editor, shape) and, for a vertex, (editor, polyline, index).
Handler* make_handler(ShapeEditor* editor, const Hit& hit);

// The side code (gx::gui::RectHandler::Side) of the resize zones of the shape's bounds.
int resize_side(const gx::shape2::Shape& shape, const gx::Point2& point, double tolerance,
                bool moving);
// The side code of the rotate zones, one to three tolerances outside the shape's bounds.
int rotate_side(const gx::shape2::Shape& shape, const gx::Point2& point, double tolerance);
// Closed and unfilled: near a segment, the closing one included; closed and filled: inside;
// open: near a segment.
bool hits_outline(const gx::shape2::Polyline& polyline, const gx::Point2& point, double tolerance);

// Lives for one mouse event; the last offer of a visit wins.
class ShapeSelectVisitor : public gx::shape2::SimpleVisitor {
 public:
  ShapeSelectVisitor(ShapeEditor* editor, const gx::Point2& point);
  ~ShapeSelectVisitor() override;
  ShapeSelectVisitor(const ShapeSelectVisitor&) = delete;
  ShapeSelectVisitor& operator=(const ShapeSelectVisitor&) = delete;

  void polyline(gx::shape2::Polyline& p) override;
  void rect_shape(gx::shape2::RectShape& s) override;
  void text(gx::shape2::Text& t) override;

  // Replaces the candidate.
  void offer(const Hit& hit, const wxCursor& cursor);
  // The caller owns the result: the candidate, or an empty rubber band when there is none.
  Handler* take();

  ShapeEditor* editor;
  gx::Point2 point;
  double tolerance;
  Hit hit;  // what the candidate edits
  std::unique_ptr<Handler> candidate;
  wxCursor cursor;  // the standard arrow until an offer
};

class ModeEdit : public Handler {
 public:
  explicit ModeEdit(ShapeEditor* editor) : editor(editor) {}

  // A frame around the whole picture, then the hover handler's feedback.
  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  ShapeEditor* editor;
  std::unique_ptr<Handler> hover;
};

}  // namespace editor::shape
