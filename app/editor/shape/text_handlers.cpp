/*
 * Edits one text of the picture: a double-click asks for new wording, Mover drags the position and
 * Rotator turns the font angle. Drags change only the preview state, and the release writes to the
 * text. Each write to the wording, font, position or angle is followed by calc_bounds, so that the
 * bounds read next match it.
 */
#include "editor/shape/text_handlers.h"

#include <string>

#include <wx/intl.h>

#include <gx/gui/glue.h>
#include <gx/gui/graphics.h>
#include <gx/shape2/shape.h>

#include "dialog/input.h"
#include "editor/shape/polyline_geometry.h"
#include "editor/shape/polyline_handlers.h"
#include "editor/shape/shape_editor.h"

namespace editor::shape::text {

Handler::Handler(ShapeEditor* editor_, gx::shape2::Text* text_)
    : ShapeSelector(editor_, text_), text(text_)
{
}

bool Handler::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_DCLICK) return ShapeSelector::mouse(m);
  edit_text();
  return true;
}

void Handler::set_font(const gx::Font& font)
{
  text->font = font;
  text->calc_bounds();
  editor->invalidate();
}

const gx::Font& Handler::font()
{
  return text->font;
}

void Handler::edit_text()
{
  const std::wstring answer = dialog::ask_text(text->text, _("Enter text"));
  // An empty answer leaves the text as it was, so this dialog cannot blank it.
  if (answer.empty()) return;
  text->text = answer;
  text->calc_bounds();
  editor->post_changed();
}

Mover::Mover(ShapeEditor* editor_, gx::shape2::Text* text_) : Handler(editor_, text_) {}

gx::Point2 Mover::target() const
{
  gx::gui::PointGlue glue{text->position + offset, 2 * editor->tolerance()};
  glue.to_step(editor->snap_step);
  return glue.point;
}

gx::Rect Mover::target_bounds() const
{
  // Measured on a temporary text at the target, so the real one stays untouched until the release.
  gx::shape2::Text moved(target(), text->text, text->font);
  moved.calc_bounds();
  return moved.bounds();
}

void Mover::draw(gx::gui::Graphics& g) const
{
  const gx::Point2 q = target();
  const double t = editor->tolerance();
  g.draw_rect(gx::Rect{q.x - t, q.y - t, 2 * t, 2 * t});
  g.draw_rect(target_bounds());
}

bool Mover::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_UP) return Handler::mouse(m);
  // target() reads both position and offset, so the offset is cleared after the move; otherwise
  // the next target would add it again.
  text->position = target();
  text->calc_bounds();
  offset = gx::Point2{0, 0};
  editor->post_changed();
  return true;
}

Rotator::Rotator(ShapeEditor* editor_, gx::shape2::Text* text_)
    : Handler(editor_, text_), rotator(text_->bounds(), editor_->tolerance())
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
      polyline::drag_rotator(*editor, rotator, m);
      return true;
    case Mouse::LEFT_UP:
      // The angle is kept in whole degrees, so each release drops a fraction: from 0, two turns of
      // 0.5 radians give 28 and then 56, while one of 1.0 gives 57.
      text->font.angle = turned_angle(text->font.angle, rotator.angle);
      text->calc_bounds();
      rotator.reset(text->bounds());
      editor->post_changed();
      return true;
    default:
      return Handler::mouse(m);
  }
}

}  // namespace editor::shape::text
