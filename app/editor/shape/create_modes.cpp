/*
 * Turns pointer events into new shapes. Each mode builds its shape from what it has gathered and
 * the editor's current pen, brush or font; for rectangles, ellipses and polylines the same factory
 * method serves the overlay preview and the final shape, so the two match. Finished shapes go
 * through add_shape, which ends the mode, so a mode must not touch its members after that call.
 */
#include "editor/shape/create_modes.h"

#include <cmath>
#include <string>
#include <utility>

#include <wx/intl.h>

#include <gx/shape2/render_visitor.h>
#include <gx/shape2/shape.h>

#include "dialog/input.h"
#include "editor/shape/polyline_geometry.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape {

namespace {

void draw_preview(gx::gui::Graphics& g, const gx::shape2::Shape* shape)
{
  if (shape) gx::gui::Render::shape(g, *shape, gx::Point2{0, 0}, gx::Point2{1, 1});
}

// Appends a finished shape and returns to the edit mode, which deletes the calling mode.
void add_shape(ShapeEditor& editor, std::unique_ptr<gx::shape2::Shape> shape)
{
  editor.group().push_back(std::move(shape));
  // Announced once the shape is in the group, and before set_mode, whose effect on the caller
  // makes it the last step.
  editor.post_changed();
  editor.set_mode(MODE_EDIT);
}

}  // namespace

LineMode::LineMode(ShapeEditor* editor_) : editor(editor_)
{
  editor->SetCursor(*wxSTANDARD_CURSOR);
}

void LineMode::set_pen(const gx::Pen& pen)
{
  editor->pen = pen;
}

const gx::Pen& LineMode::pen()
{
  return editor->pen;
}

void LineMode::set_brush(const gx::Brush& brush)
{
  editor->brush = brush;
}

gx::Brush LineMode::brush()
{
  return editor->brush;
}

void ModeRect::draw(gx::gui::Graphics& g) const
{
  if (has_nan(rect)) return;
  draw_preview(g, make_shape().get());
}

bool ModeRect::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      rect = gx::Rect::from_points(editor->snap_point(m.press), editor->snap_point(m.point));
      editor->Refresh(false);
      return true;
    case Mouse::LEFT_UP:
      // A click without a drag leaves rect EMPTY: nothing is added and the mode stays, though the
      // event is consumed.
      if (!has_nan(rect)) {
        auto shape = make_shape();
        // Cleared after the shape has been built from it and before add_shape, which destroys this
        // object.
        rect = gx::Rect::EMPTY;
        add_shape(*editor, std::move(shape));
      }
      return true;
    default:
      return false;
  }
}

std::unique_ptr<gx::shape2::Shape> ModeRect::make_shape() const
{
  return std::make_unique<gx::shape2::Polyline>(rect, editor->pen, editor->brush);
}

std::unique_ptr<gx::shape2::Shape> ModeEllipse::make_shape() const
{
  return std::make_unique<gx::shape2::Ellipse>(rect, editor->pen, editor->brush);
}

void ModePolyline::draw(gx::gui::Graphics& g) const
{
  if (points.empty()) return;
  // A copy, so the pointer's trial point never joins the clicked ones; after one click the preview
  // already has its two points.
  gx::Points2 pts = points;
  pts.push_back(pointer);
  draw_preview(g, make_polyline(pts).get());
}

bool ModePolyline::mouse(const Mouse& m)
{
  const gx::Point2 q = glued_click(m.point, points, editor->tolerance());
  switch (m.kind) {
    case Mouse::MOVE:
    case Mouse::DRAG:
      pointer = q;
      editor->Refresh(false);
      return true;
    case Mouse::LEFT_DOWN:
      if (points.empty()) {
        points.push_back(q);
      } else if (same_point(q, points.back())) {
        finish();
      } else {
        points.push_back(q);
        // The closing point is stored too: with A and B clicked, a press on A makes A, B, A and
        // finishes.
        if (points.size() >= 2 && same_point(q, points.front())) finish();
      }
      return true;
    case Mouse::RIGHT_DOWN:
    case Mouse::LEFT_DCLICK:
      finish();
      return true;
    default:
      return false;
  }
}

std::unique_ptr<gx::shape2::Polyline> ModePolyline::make_polyline(const gx::Points2& pts) const
{
  return polyline_of(pts, editor->pen, editor->brush);
}

bool ModePolyline::finish()
{
  auto line = make_polyline(points);
  if (!line) {
    // Forgetting the points keeps this mode usable: the next press starts a new line.
    points.clear();
    editor->post_changed();
    return false;
  }
  add_shape(*editor, std::move(line));
  return true;
}

ModeText::ModeText(ShapeEditor* editor_) : editor(editor_) {}

bool ModeText::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_UP) return false;
  create_text(m.point);
  return true;
}

void ModeText::set_font(const gx::Font& font)
{
  editor->font = font;
}

const gx::Font& ModeText::font()
{
  return editor->font;
}

void ModeText::create_text(const gx::Point2& p)
{
  const std::wstring s = dialog::ask_text(std::wstring(), _("Enter text"));
  if (s.empty()) return;
  auto text = std::make_unique<gx::shape2::Text>(p, s, editor->font);
  // Hit testing and band selection read the bounds, so they are computed before the text joins the
  // group.
  text->calc_bounds();
  add_shape(*editor, std::move(text));
}

}  // namespace editor::shape
