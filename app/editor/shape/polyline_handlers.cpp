/*
 * Turns mouse and popup input into new vertex lists for one polyline. While a drag runs, only a
 * handler's own state moves (the offset, or the working values of the resizer or rotator), and
 * points() or the overlay shows it as a preview. On the release the new list goes through commit,
 * which writes it to the line and queues the change event; the drag state is then reset for the
 * next drag. Adding or removing a vertex also swaps the active handler, so after set_handler only
 * locals may be used.
 */
#include "editor/shape/polyline_handlers.h"

#include <cmath>
#include <stdexcept>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <gx/shape2/shape.h>

#include "cursors.h"
#include "editor/shape/polyline_geometry.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape::polyline {

namespace {

constexpr int FillStyle = 0;

}  // namespace

Handler::Handler(ShapeEditor* editor_, gx::shape2::Polyline* polyline_)
    : LineShapeSelector(editor_, polyline_), polyline(polyline_)
{
}

void Handler::draw(gx::gui::Graphics& g) const
{
  draw_points(g, points(), gx::Point2::EMPTY);
}

gx::Points2 Handler::points() const
{
  return polyline->points();
}

void Handler::draw_points(gx::gui::Graphics& g, const gx::Points2& pts,
                          const gx::Point2& highlight) const
{
  // The control line stays straight for a curved line too: it shows where the vertices are.
  if (polyline->closed)
    g.draw_polygon(pts, false);
  else
    g.draw_polyline(pts, false);
  const double t = editor->tolerance();
  const auto square = [t](const gx::Point2& p) { return gx::Rect{p.x - t, p.y - t, 2 * t, 2 * t}; };
  const gx::Color selection = editor->selection_pen.color;
  const bool highlighted = !std::isnan(highlight.x) && !std::isnan(highlight.y);
  // With a highlight the plain squares turn white so that the one in the selection colour stands
  // out; that one is drawn last to cover the white square of the same vertex.
  g.set_brush(gx::Brush(highlighted ? gx::Color::WHITE : selection, FillStyle));
  for (const gx::Point2& p : pts) g.draw_rect(square(p));
  if (highlighted) {
    g.set_brush(gx::Brush(selection, FillStyle));
    g.draw_rect(square(highlight));
  }
}

void Handler::commit(const gx::Points2& pts)
{
  // The event is only queued, so a caller can go on using this handler after commit returns.
  polyline->set_points(pts);
  editor->post_changed();
}

bool Handler::insert_node(const gx::Point2& point)
{
  gx::Points2 pts = polyline->points();
  const int index = insert_vertex(pts, point, editor->tolerance(), polyline->closed);
  if (index < 0) return false;
  // The line must hold the new vertex before the Node is installed, because the Node's index
  // counts it.
  commit(pts);
  ShapeEditor* const canvas = editor;
  // Replaces this handler: nothing of it is used after the call.
  canvas->set_handler(new Node(canvas, polyline, index));
  return true;
}

bool Handler::curve_commands(Menu& m)
{
  if (polyline->points().size() < 3) return false;
  if (m.item(ID_CURVED, polyline->curved ? _("Uncurve") : _("Curved"))) {
    polyline->curved = !polyline->curved;
    editor->post_changed();
    return true;
  }
  if (m.item(ID_CLOSED, polyline->closed ? _("Convert to polyline") : _("Convert to polygon"))) {
    polyline->closed = !polyline->closed;
    editor->post_changed();
    return true;
  }
  // Reached only when neither command ran, so the caller can go on adding its own items below the
  // separator.
  m.separator();
  return false;
}

bool Handler::menu(Menu& m)
{
  // The result is returned at once because a successful insert_node has already replaced this
  // handler.
  if (m.item(ID_ADD_NODE, _("Add node"))) return insert_node(m.point());
  m.separator();
  if (curve_commands(m)) return true;
  return LineShapeSelector::menu(m);
}

Mover::Mover(ShapeEditor* editor_, gx::shape2::Polyline* polyline_) : Handler(editor_, polyline_) {}

gx::Points2 Mover::points() const
{
  gx::Points2 pts = polyline->points();
  // The offset is snapped, not each vertex, so the line keeps its form: when 2.4 snaps to 2, a
  // vertex at 3.3 goes to 5.3.
  pts.move(gx::Point2{editor->snap(offset.x), editor->snap(offset.y)});
  return pts;
}

bool Mover::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_UP:
      // points() adds the offset to the stored line, so the offset is cleared only after the
      // commit; left in place, it would shift the new points a second time.
      commit(points());
      offset = gx::Point2{0, 0};
      return true;
    case Mouse::LEFT_DCLICK:
      return insert_node(m.point);
    default:
      return Handler::mouse(m);
  }
}

Node::Node(ShapeEditor* editor_, gx::shape2::Polyline* polyline_, int index_)
    : Handler(editor_, polyline_), index(index_)
{
}

gx::Point2 Node::target() const
{
  // A negative index turns into a huge one, which throws std::out_of_range too.
  return dragged_vertex(polyline->points(), static_cast<std::size_t>(index), offset,
                        editor->tolerance(), editor->snap_step);
}

gx::Points2 Node::points() const
{
  gx::Points2 pts = polyline->points();
  pts.at(static_cast<std::size_t>(index)) = target();
  return pts;
}

void Node::draw(gx::gui::Graphics& g) const
{
  draw_points(g, points(), target());
}

bool Node::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_UP) return Handler::mouse(m);
  commit(points());
  offset = gx::Point2{0, 0};
  return true;
}

bool Node::remove()
{
  gx::Points2 pts = polyline->points();
  // Erasing from two points would leave a single one, so the whole shape goes instead.
  if (pts.size() < 3) return LineShapeSelector::remove();
  if (static_cast<std::size_t>(index) >= pts.size()) throw std::out_of_range("no such vertex");
  pts.erase(pts.begin() + index);
  commit(pts);
  ShapeEditor* const canvas = editor;
  // Replaces this handler: nothing of it is used after the call.
  canvas->set_handler(new Handler(canvas, polyline));
  return true;
}

bool Node::menu(Menu& m)
{
  if (curve_commands(m)) return true;
  // Taken before remove(), which shortens the line: from three points it would read two
  // afterwards, and the plain handler that remove() has just installed would be dropped.
  const bool whole_shape = polyline->points().size() < 3;
  if (m.item(wxID_DELETE, whole_shape ? _("Remove") : _("Remove node"))) {
    ShapeEditor* const canvas = editor;
    if (remove() && whole_shape) canvas->set_handler(nullptr);
  }
  return true;
}

Resizer::Resizer(ShapeEditor* editor_, gx::shape2::Polyline* polyline_)
    : Handler(editor_, polyline_), resizer(polyline_->bounds(), editor_->tolerance(), false)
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
      drag_resizer(*editor, resizer, m);
      return true;
    case Mouse::LEFT_UP: {
      gx::Points2 pts = polyline->points();
      pts.resize_to(resizer.resized);
      commit(pts);
      // The next drag starts from the bounds the line has after the commit, not from the rectangle
      // that was asked for.
      restart(resizer, polyline->bounds());
      return true;
    }
    default:
      return Handler::mouse(m);
  }
}

Rotator::Rotator(ShapeEditor* editor_, gx::shape2::Polyline* polyline_)
    : Handler(editor_, polyline_), rotator(polyline_->bounds(), editor_->tolerance())
{
}

void Rotator::draw(gx::gui::Graphics& g) const
{
  rotator.draw_overlay(g);
}

bool Rotator::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      drag_rotator(*editor, rotator, m);
      return true;
    case Mouse::LEFT_UP: {
      gx::Points2 pts = polyline->points();
      pts.rotate(rotator.angle);
      commit(pts);
      // Turning the points changes their bounding box, so the rotator is set up again from the
      // committed line.
      rotator.reset(polyline->bounds());
      return true;
    }
    default:
      return Handler::mouse(m);
  }
}

Node* node_at(ShapeEditor* editor, gx::shape2::Polyline* polyline, const gx::Point2& point)
{
  const int index = polyline->hit_test_vertex(point, editor->tolerance());
  return index < 0 ? nullptr : new Node(editor, polyline, index);
}

void drag_resizer(ShapeEditor& editor, gx::gui::RectResizer& resizer, const Handler::Mouse& m)
{
  resizer.drag_resize(m.press, m.point, editor.snap_step);
  editor.Refresh(false);
}

void restart(gx::gui::RectResizer& resizer, const gx::Rect& bounds)
{
  // With resized set too, a release without a new drag fits the shape into its own bounds.
  resizer.rect = resizer.resized = bounds;
}

void drag_rotator(ShapeEditor& editor, gx::gui::RectRotator& rotator, const Handler::Mouse& m)
{
  rotator.drag_rotate(m.press, m.point);
  const gx::Rect& r = rotator.rect;
  // For a rectangle at (10, 20) sized 40 by 20 the centre is (30, 30); a pointer at (50, 30) then
  // gives the vector (20, 0), whose angle picks the side and its cursor.
  const gx::Point2 centre{r.x + r.w / 2, r.y + r.h / 2};
  editor.SetCursor(rotate_cursor(rotator.get_side((m.point - centre).angle())));
  editor.Refresh(false);
}

}  // namespace editor::shape::polyline
