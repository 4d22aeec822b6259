/*
 * Finds what lies under the pointer and turns it into a handler. For each mouse event ModeEdit
 * sends a fresh visitor through the group; each visit method tests its zones in order of priority
 * and offers at most one hit, and a later offer replaces an earlier one. take() then passes the
 * surviving handler to the hover slot or to the editor; for other events it dies with the visitor.
 */
#include "editor/shape/mode_edit.h"

#include <gx/gui/graphics.h>
#include <gx/gui/rect_handler.h>
#include <gx/shape2/shape.h>

#include "cursors.h"
#include "editor/shape/group_selector.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape {
namespace {

constexpr std::int32_t HollowBrush = 1;

}  // namespace

int resize_side(const gx::shape2::Shape& shape, const gx::Point2& point, const double tolerance,
                const bool moving)
{
  return gx::gui::RectHandler(shape.bounds(), tolerance, moving).get_side(point);
}

int rotate_side(const gx::shape2::Shape& shape, const gx::Point2& point, const double tolerance)
{
  return gx::gui::RectRotator(shape.bounds(), tolerance).get_side(point);
}

bool hits_outline(const gx::shape2::Polyline& polyline, const gx::Point2& point,
                  const double tolerance)
{
  const gx::Points2& points = polyline.points();
  // A filled polygon is tested by its area, without the tolerance; an unfilled one is hit only
  // along its lines.
  if (polyline.closed && polyline.brush.style != HollowBrush) return points.is_on_polygon(point);
  return points.find_segment(point, tolerance, polyline.closed) >= 0;
}

ShapeSelectVisitor::ShapeSelectVisitor(ShapeEditor* editor, const gx::Point2& point)
    : editor(editor), point(point), tolerance(editor->tolerance()), cursor(wxCURSOR_ARROW)
{
}

ShapeSelectVisitor::~ShapeSelectVisitor() = default;

void ShapeSelectVisitor::polyline(gx::shape2::Polyline& p)
{
  // A vertex also lies on the outline, so it is tested first; otherwise the press could be taken
  // as a move.
  if (const int index = p.hit_test_vertex(point, tolerance); index >= 0) {
    offer(Hit{Hit::POLYLINE_NODE, &p, 0, index}, cursor_node);
  } else if (hits_outline(p, point, tolerance)) {
    offer(Hit{Hit::POLYLINE_MOVE, &p}, cursor_moving);
  } else if (const int side = rotate_side(p, point, tolerance)) {
    offer(Hit{Hit::POLYLINE_ROTATE, &p, side}, rotate_cursor(side));
  } else if (const int side = resize_side(p, point, tolerance, false)) {
    offer(Hit{Hit::POLYLINE_RESIZE, &p, side}, resize_cursor(side));
  }
}

void ShapeSelectVisitor::rect_shape(gx::shape2::RectShape& s)
{
  // Side 0 means no zone was hit. With moving true the side may also be the move code, so one
  // handler both resizes and moves.
  if (const int side = resize_side(s, point, tolerance, true))
    offer(Hit{Hit::RECT_RESIZE, &s, side}, resize_cursor(side));
}

void ShapeSelectVisitor::text(gx::shape2::Text& t)
{
  if (const int side = rotate_side(t, point, tolerance))
    offer(Hit{Hit::TEXT_ROTATE, &t, side}, rotate_cursor(side));
  else if (t.bounds().contains(point))
    offer(Hit{Hit::TEXT_MOVE, &t}, cursor_moving);
}

void ShapeSelectVisitor::offer(const Hit& h, const wxCursor& c)
{
  // The reset deletes the handler offered by a shape beneath, and hit and cursor are replaced with
  // it so the three stay in step.
  candidate.reset(make_handler(editor, h));
  hit = h;
  cursor = c;
}

Handler* ShapeSelectVisitor::take()
{
  if (!candidate) return new group::RectSelector(editor);
  return candidate.release();
}

void ModeEdit::draw(gx::gui::Graphics& g) const
{
  // An emptied picture has no bounds to frame.
  if (!has_nan(editor->group().bounds())) g.draw_rect(editor->group().bounds());
  if (hover) hover->draw(g);
}

bool ModeEdit::mouse(const Mouse& m)
{
  ShapeSelectVisitor visitor(editor, m.point);
  editor->group().accept(visitor);
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
    case Mouse::RIGHT_DOWN:
      // Dropped so that draw() shows no hover feedback next to the handler that now becomes
      // active.
      hover.reset();
      editor->set_handler(visitor.take());
      return true;
    case Mouse::MOVE:
      editor->SetCursor(visitor.cursor);
      hover.reset(visitor.take());
      editor->Refresh(false);
      return true;
    default:
      return false;
  }
}

}  // namespace editor::shape
