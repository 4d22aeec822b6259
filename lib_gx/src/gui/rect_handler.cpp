#include <gx/gui/glue.h>
#include <gx/gui/graphics.h>
#include <gx/gui/rect_handler.h>

#include <cmath>

namespace gx::gui {

namespace {

gx::Point2 centre_of(const gx::Rect& r)
{
  return {r.x + r.w / 2, r.y + r.h / 2};
}

gx::Rect square_around(const gx::Point2& c, double half)
{
  return {c.x - half, c.y - half, 2 * half, 2 * half};
}

}  // namespace

// --- RectHandler
// ---------------------------------------------------------------------------

gx::Rect RectHandler::get_zone(const gx::Rect& r, Side side) const
{
  const double a = size;
  switch (side) {
    case LEFT:
      return {r.x - a, r.y, 2 * a, r.h};
    case TOP:
      return {r.x, r.y - a, r.w, 2 * a};
    case RIGHT:
      return {r.x + r.w - a, r.y, 2 * a, r.h};
    case BOTTOM:
      return {r.x, r.y + r.h - a, r.w, 2 * a};
    case LEFT_TOP:
      return {r.x - a, r.y - a, 2 * a, 2 * a};
    case RIGHT_TOP:
      return {r.x + r.w - a, r.y - a, 2 * a, 2 * a};
    case LEFT_BOTTOM:
      return {r.x - a, r.y + r.h - a, 2 * a, 2 * a};
    case RIGHT_BOTTOM:
      return {r.x + r.w - a, r.y + r.h - a, 2 * a, 2 * a};
    case INSIDE:
      return movable ? r : gx::Rect::EMPTY;
    default:
      return gx::Rect::EMPTY;
  }
}

RectHandler::Side RectHandler::get_side(const gx::Point2& p) const
{
  const gx::Rect r = bounds();
  static constexpr Side order[] = {INSIDE, LEFT_TOP, LEFT_BOTTOM, RIGHT_TOP, RIGHT_BOTTOM,
                                   LEFT,   RIGHT,    TOP,         BOTTOM};
  for (Side side : order) {
    if ((side == TOP || side == BOTTOM) && !(r.h > 0)) break;
    if (get_zone(r, side).contains(p)) return side;
  }
  return NONE;
}

RectHandler::Side RectHandler::get_side(double direction) const
{
  double d = direction * gx::DegPerRad;
  // Stepping by whole turns never ends for huge or infinite angles; those are
  // reduced first (an infinite one becomes NaN and points nowhere in
  // particular, like NaN itself).
  if (!(std::abs(d) < 1e9)) d = std::fmod(d, 360.0);
  while (d < 0) d += 360;
  while (d > 360) d -= 360;
  if (d < 30) return TOP;
  if (d < 60) return RIGHT_TOP;
  if (d < 120) return RIGHT;
  if (d < 150) return RIGHT_BOTTOM;
  if (d < 210) return BOTTOM;
  if (d < 240) return LEFT_BOTTOM;
  if (d < 300) return LEFT;
  if (d < 330) return LEFT_TOP;
  return TOP;
}

// --- RectResizer
// ---------------------------------------------------------------------------

gx::Rect RectResizer::resize(Side side, const gx::Point2& delta, double step) const
{
  // A NaN displacement counts as no displacement.
  if (!(std::abs(delta.x) >= LengthTolerance) && !(std::abs(delta.y) >= LengthTolerance))
    return rect;

  // A step of 0 (the user's way to turn snapping off) or one that is not finite has no
  // multiples to land on: snapping to it would make every moved field NaN, and an infinite
  // minimum size is no size. The edges then follow the pointer as they are.
  const bool finite = std::isfinite(step);
  const bool snapping = finite && step != 0;
  const auto snap = [step, snapping](double v) { return snapping ? nearest_multiple(v, step) : v; };
  const double dx = delta.x;
  const double dy = delta.y;
  gx::Rect r = rect;
  if (side == INSIDE) {
    r.x = snap(rect.x + dx);
    r.y = snap(rect.y + dy);
  } else if (side == LEFT || side == TOP || side == RIGHT || side == BOTTOM || side == LEFT_TOP ||
             side == RIGHT_TOP || side == LEFT_BOTTOM || side == RIGHT_BOTTOM) {
    if (side & LEFT) {
      r.x = snap(rect.x + dx);
      r.w = snap(rect.w - dx);
    }
    if (side & RIGHT) r.w = snap(rect.w + dx);
    if (side & TOP) {
      r.y = snap(rect.y + dy);
      r.h = snap(rect.h - dy);
    }
    if (side & BOTTOM) r.h = snap(rect.h + dy);
  }
  if (finite && step > r.w) r.w = step;
  if (finite && step > r.h) r.h = step;
  return r;
}

bool RectResizer::drag_resize(const gx::Point2& from, const gx::Point2& to, double step)
{
  const Side side = get_side(from);
  if (side == NONE) return false;
  resized = resize(side, {to.x - from.x, to.y - from.y}, step);
  return true;
}

void RectResizer::draw_overlay(Graphics& graphics) const
{
  graphics.draw_rect(resized);
  for (Side corner : {LEFT_TOP, LEFT_BOTTOM, RIGHT_TOP, RIGHT_BOTTOM})
    graphics.draw_rect(get_zone(resized, corner));
  graphics.draw_rect(square_around(centre_of(resized), size));
}

// --- RectRotator
// ---------------------------------------------------------------------------

RectRotator::RectRotator(const gx::Rect& r, double size) : RectHandler(r, size, false)
{
  reset(r);
}

void RectRotator::reset(const gx::Rect& r)
{
  rect = r;
  outer = r;
  outer.inflate({2 * size, 2 * size});
  angle = 0;
  handle = centre_of(r);
}

void RectRotator::drag_rotate(const gx::Point2& from, const gx::Point2& to)
{
  const gx::Point2 c = centre_of(rect);
  handle = to;
  angle =
      gx::Point2{c.x - to.x, c.y - to.y}.angle() - gx::Point2{c.x - from.x, c.y - from.y}.angle();
}

void RectRotator::draw_overlay(Graphics& graphics) const
{
  gx::Points2 corners{{rect.x, rect.y},
                      {rect.x + rect.w, rect.y},
                      {rect.x + rect.w, rect.y + rect.h},
                      {rect.x, rect.y + rect.h}};
  corners.rotate(angle);
  graphics.draw_polygon(corners, false);
  const gx::Point2 c = centre_of(rect);
  graphics.draw_line(c.x, c.y, handle.x, handle.y);
  graphics.draw_rect(square_around(c, size));
}

}  // namespace gx::gui
