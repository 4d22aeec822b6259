#pragma once
// The handlers that edit one polyline or polygon of the shape editor: the plain handler that
// shows its vertices, Mover (drag the whole line, double-click adds a vertex), Node (drag or
// remove one vertex), Resizer (scale into a dragged bounding box) and Rotator (turn about the
// centre). The line changes on the release or on a popup command, once per change announced
// by the editor's post_changed.

#include <gx/core/lines.h>
#include <gx/gui/rect_handler.h>

#include "editor/shape/shape_selector.h"

namespace gx::shape2 {
class Polyline;
}

namespace editor::shape::polyline {

// Popup command ids of the polyline handlers.
enum Command : int {
  ID_CURVED = 2000,
  ID_CLOSED = 2001,
  ID_ADD_NODE = 2002,
};

class Handler : public LineShapeSelector {
 public:
  Handler(ShapeEditor* editor, gx::shape2::Polyline* polyline);

  // The control line and the vertex squares of points().
  void draw(gx::gui::Graphics& g) const override;
  // "Add node", the curve and closure commands, then the selector's own.
  bool menu(Menu& m) override;

  // What the handler shows and, on the release, commits; here the line's own points.
  virtual gx::Points2 points() const;

  gx::shape2::Polyline* polyline;

 protected:
  // The straight control line through pts and a square per vertex; the square at highlight
  // (NaN: none) stands out in the selection colour.
  void draw_points(gx::gui::Graphics& g, const gx::Points2& pts, const gx::Point2& highlight) const;
  // A vertex at point on the nearest segment within the tolerance, whose Node then becomes
  // the active handler (this handler is gone afterwards); false when no segment is near.
  bool insert_node(const gx::Point2& point);
  // "Curved"/"Uncurve" and "Convert to polygon"/"Convert to polyline" with a separator,
  // offered from three points on; true when one ran.
  bool curve_commands(Menu& m);
  // Gives the line new points and announces the change.
  void commit(const gx::Points2& pts);
};

class Mover : public Handler {
 public:
  Mover(ShapeEditor* editor, gx::shape2::Polyline* polyline);

  bool mouse(const Mouse& m) override;
  // The points moved by the drag, snapped to the snap step on each axis.
  gx::Points2 points() const override;
};

class Node : public Handler {
 public:
  Node(ShapeEditor* editor, gx::shape2::Polyline* polyline, int index);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // The curve and closure commands, then "Remove node" (or "Remove" under three points).
  bool menu(Menu& m) override;
  // From three points: erases the vertex and leaves the plain handler active; below: removes
  // the whole shape.
  bool remove() override;
  gx::Points2 points() const override;

  // Where the vertex lands: glued to the snap grid, then to a vertex within twice the
  // tolerance. std::out_of_range for an index outside the points.
  gx::Point2 target() const;

  int index;
};

class Resizer : public Handler {
 public:
  Resizer(ShapeEditor* editor, gx::shape2::Polyline* polyline);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::gui::RectResizer resizer;
};

class Rotator : public Handler {
 public:
  Rotator(ShapeEditor* editor, gx::shape2::Polyline* polyline);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  gx::gui::RectRotator rotator;
};

// The Node of the first vertex within the tolerance of point (the caller owns it), or null.
Node* node_at(ShapeEditor* editor, gx::shape2::Polyline* polyline, const gx::Point2& point);

// The pointer drags a resizer: its working rectangle follows on the snap step. Shared by the
// polyline and rectangle resizers, which restart from the committed bounds.
void drag_resizer(ShapeEditor& editor, gx::gui::RectResizer& resizer, const Handler::Mouse& m);
void restart(gx::gui::RectResizer& resizer, const gx::Rect& bounds);

// The pointer drags a rotator: its angle follows, and the cursor shows the side the pointer
// is on. Shared by the polyline and text rotators.
void drag_rotator(ShapeEditor& editor, gx::gui::RectRotator& rotator, const Handler::Mouse& m);

}  // namespace editor::shape::polyline
