/*
 * Lets a drag change only the resizer's working rectangle and gives the shape its new bounds on
 * the release, using the same drag and restart steps as the polyline resizer.
 */
#include "editor/shape/rect_resizer.h"

#include <gx/shape2/shape.h>

#include "cursors.h"
#include "editor/shape/polyline_handlers.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape::rect {

Resizer::Resizer(ShapeEditor* editor_, gx::shape2::RectShape* shape_)
    : LineShapeSelector(editor_, shape_), resizer(shape_->bounds(), editor_->tolerance(), true)
{
}

void Resizer::draw(gx::gui::Graphics& g) const
{
  resizer.draw_overlay(g);
}

bool Resizer::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      editor->SetCursor(cursor_moving);
      polyline::drag_resizer(*editor, resizer, m);
      return true;
    case Mouse::LEFT_UP:
      shape->_set_bounds(resizer.resized);
      // Read back from the shape, so the next drag starts from the bounds it really took.
      polyline::restart(resizer, shape->bounds());
      editor->post_changed();
      return true;
    default:
      return LineShapeSelector::mouse(m);
  }
}

}  // namespace editor::shape::rect
