#include "editor/shape/rect_resizer.h"

#include <gx/shape2/shape.h>

#include "cursors.h"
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
      resizer.drag_resize(m.press, m.point, editor->snap_step);
      editor->SetCursor(cursor_moving);
      editor->Refresh(false);
      return true;
    case Mouse::LEFT_UP:
      shape->_set_bounds(resizer.resized);
      resizer.rect = resizer.resized = shape->bounds();
      editor->post_changed();
      return true;
    default:
      return LineShapeSelector::mouse(m);
  }
}

}  // namespace editor::shape::rect
