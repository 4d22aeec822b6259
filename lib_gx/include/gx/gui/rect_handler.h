#pragma once

#include <gx/core/geometry.h>
#include <gx/core/lines.h>

// Geometry of the handles with which a rectangle is moved, resized and turned on the canvas,
// in page millimetres. The classes set no pen, brush or colour: the caller chooses them
// before draw_overlay.
namespace gx::gui {

class Graphics;

// The hit zones around a rectangle: four side strips, four corner squares and, when the
// rectangle is movable, the inside. Handles live by value on their owner; none is deleted
// through a base pointer, so there is no virtual destructor.
class RectHandler {
 public:
  // Side flags; corners are sums of two sides and 15 is the inside. The other sums (5, 7,
  // 10, 11, 13, 14) have no zone.
  enum Side : int {
    NONE = 0,
    LEFT = 1,
    TOP = 2,
    RIGHT = 4,
    BOTTOM = 8,
    LEFT_TOP = 3,
    RIGHT_TOP = 6,
    LEFT_BOTTOM = 9,
    RIGHT_BOTTOM = 12,
    INSIDE = 15,
  };

  RectHandler(const gx::Rect& rect, double size, bool movable)
      : rect(rect), size(size), movable(movable)
  {
  }

  // The rectangle whose zones get_side tests.
  virtual gx::Rect bounds() const { return rect; }

  // The zone of a side around r; gx::Rect::EMPTY for a side without a zone.
  gx::Rect get_zone(const gx::Rect& r, Side side) const;
  // The zone under a point (borders included); the inside wins over corners, corners over
  // sides. A rectangle of zero height has no top or bottom strip.
  Side get_side(const gx::Point2& p) const;
  // The side a direction points to, in radians as gx::Point2::angle measures it (0 up,
  // π/2 to the right).
  Side get_side(double direction) const;

  gx::Rect rect;
  double size;  // half the side of a handle, mm
  bool movable;
};

class RectResizer : public RectHandler {
 public:
  RectResizer(const gx::Rect& rect, double size, bool movable)
      : RectHandler(rect, size, movable), resized(rect)
  {
  }

  // rect moved or resized by the pointer's displacement, snapped to the step, which is also
  // the smallest width and height; a step of 0 or one that is not finite snaps nothing. A
  // displacement below 0.001 mm on both axes returns rect unchanged.
  gx::Rect resize(Side side, const gx::Point2& delta, double step) const;
  // Starts again from rect for every call: from is where the drag started, to where the
  // pointer is. False, with nothing changed, when the drag did not start in a zone.
  bool drag_resize(const gx::Point2& from, const gx::Point2& to, double step);
  // The resized rectangle, its four corner handles and a centre square, with the surface's
  // current pen and brush.
  void draw_overlay(Graphics& graphics) const;

  gx::Rect resized;
};

class RectRotator : public RectHandler {
 public:
  RectRotator(const gx::Rect& r, double size);

  // The zones lie on a frame two handle sizes outside the rectangle.
  gx::Rect bounds() const override { return outer; }

  // Starts over on a rectangle, keeping the handle size.
  void reset(const gx::Rect& r);
  // The turn swept by the pointer around the centre, clockwise on the page, not brought into
  // any range.
  void drag_rotate(const gx::Point2& from, const gx::Point2& to);
  // The turned outline, a line from the centre to the pointer and a centre square.
  void draw_overlay(Graphics& graphics) const;

  gx::Rect outer;
  double angle = 0;  // radians, clockwise on the page
  gx::Point2 handle;
};

}  // namespace gx::gui
