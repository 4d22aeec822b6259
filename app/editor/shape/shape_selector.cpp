/*
 * Gives a selected shape its drag preview, its popup commands and its removal. A drag sets only
 * offset, and outline() adds that to the shape's bounds for drawing; the shape itself is not moved
 * here. The order and delete commands first look the shape up in the editor's picture, and changes
 * to the shape or its place are announced through post_changed.
 */
#include "editor/shape/shape_selector.h"

#include <memory>

#include <wx/intl.h>

#include <gx/shape2/render_visitor.h>
#include <gx/shape2/shape.h>

#include "cursors.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape {
namespace {

enum Id { ID_MOVE_FRONT = wxID_UP, ID_MOVE_BACK = wxID_DOWN, ID_DELETE = wxID_DELETE };

constexpr std::int32_t HollowBrush = 1;

// The picture holding the shape as a top-level member, or null for any other shape (a
// member of a nested group): the order and delete commands leave those alone.
gx::shape2::Group* top_level_owner(ShapeEditor& editor, gx::shape2::Shape& shape)
{
  gx::shape2::Group& group = editor.group();
  return group.find(shape) != group.end() ? &group : nullptr;
}

}  // namespace

ShapeSelector::ShapeSelector(ShapeEditor* editor, gx::shape2::Shape* shape)
    : editor(editor), shape(shape)
{
}

void ShapeSelector::draw(gx::gui::Graphics& g) const
{
  // outline() hands over a new object, or null once remove() has cleared shape.
  const std::unique_ptr<gx::shape2::Shape> s(outline());
  if (s) gx::gui::Render::shape(g, *s, gx::Point2{0, 0}, gx::Point2{1, 1});
}

gx::shape2::Shape* ShapeSelector::outline() const
{
  if (!shape) return nullptr;
  gx::Rect r = shape->bounds();
  r.x += offset.x;
  r.y += offset.y;
  return new gx::shape2::Rect(r, editor->selection_pen, gx::Brush(gx::Color(0), HollowBrush));
}

bool ShapeSelector::mouse(const Mouse& m)
{
  if (m.kind != Mouse::DRAG) return false;
  // Measured from the press each time, so repeated drag events replace the offset instead of
  // adding up.
  offset = m.point - m.press;
  editor->SetCursor(cursor_moving);
  editor->Refresh(false);
  return true;
}

bool ShapeSelector::menu(Menu& m)
{
  if (m.item(ID_MOVE_FRONT, _("Move front"))) {
    if (gx::shape2::Group* owner = top_level_owner(*editor, *shape)) owner->move_up(*shape);
    editor->post_changed();
  }
  if (m.item(ID_MOVE_BACK, _("Move back"))) {
    if (gx::shape2::Group* owner = top_level_owner(*editor, *shape)) owner->move_down(*shape);
    editor->post_changed();
  }
  m.separator();
  // remove() is false for a member of a nested group, and the handler then stays with its shape.
  if (m.item(ID_DELETE, _("Delete"))) {
    // The canvas deletes this handler once the command has returned.
    if (remove()) editor->drop_handler();
  }
  return false;
}

bool ShapeSelector::remove()
{
  if (!shape) return false;
  gx::shape2::Group* owner = top_level_owner(*editor, *shape);
  if (!owner) return false;
  owner->extract(*shape);
  // zoom_to_fit reads the picture's bounds, which must no longer count the removed shape.
  owner->calc_bounds();
  // Cleared so that outline() yields nothing and a second remove() returns false.
  shape = nullptr;
  editor->post_changed();
  return true;
}

LineShapeSelector::LineShapeSelector(ShapeEditor* editor, gx::shape2::LineShape* shape)
    : ShapeSelector(editor, shape), line_shape(shape)
{
}

void LineShapeSelector::set_pen(const gx::Pen& pen)
{
  // Written straight into the shape, so the queued event is what gets the new pen painted.
  line_shape->pen = pen;
  editor->post_changed();
}

const gx::Pen& LineShapeSelector::pen()
{
  return line_shape->pen;
}

void LineShapeSelector::set_brush(const gx::Brush& brush)
{
  line_shape->brush = brush;
  editor->post_changed();
}

gx::Brush LineShapeSelector::brush()
{
  return line_shape->brush;
}

}  // namespace editor::shape
