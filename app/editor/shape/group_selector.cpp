/*
 * Selects shapes with a band and then edits them as one. RectSelector tracks the band during the
 * drag and, on release, hands over to a Selector built from it. The Selector keeps plain pointers
 * into the editor's group, so it depends on those members staying alive. A drag changes only its
 * offset until the release moves the shapes, while pen, brush and font changes are written to the
 * shapes at once and announced after the loop.
 */
#include "editor/shape/group_selector.h"

#include <cmath>

#include <gx/gui/graphics.h>
#include <gx/shape2/shape.h>

#include "editor/shape/shape_editor.h"

namespace editor::shape::group {
namespace {

constexpr std::int32_t HollowBrush = 1;

const gx::Pen& default_pen()
{
  // Static because pen() returns a reference, which has to outlive the call.
  static const gx::Pen pen(gx::Color::BLACK, 0, gx::Pen::Transparent);
  return pen;
}

const gx::Font& default_font()
{
  static const gx::Font font;
  return font;
}

gx::Rect moved(gx::Rect r, const gx::Point2& d)
{
  r.x += d.x;
  r.y += d.y;
  return r;
}

// The first selected shape of kind T, or null.
template <class T>
T* first_of(const std::vector<gx::shape2::Shape*>& shapes)
{
  for (gx::shape2::Shape* s : shapes)
    if (auto* t = dynamic_cast<T*>(s)) return t;
  return nullptr;
}

}  // namespace

void RectSelector::draw(gx::gui::Graphics& g) const
{
  g.draw_rect(band);
}

bool RectSelector::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      band = gx::Rect::from_points(m.press, m.point);
      editor->Refresh(false);
      return true;
    case Mouse::LEFT_UP: {
      auto selection = std::make_unique<Selector>(editor, band);
      // Either call ends this band handler once the event has been handled.
      if (selection->shapes.empty())
        editor->drop_handler();
      else
        editor->set_handler(selection.release());
      return true;
    }
    default:
      return false;
  }
}

Selector::Selector(ShapeEditor* editor, const gx::Rect& band) : editor(editor)
{
  for (const auto& member : editor->group()) {
    if (!member->bounds().is_inside_of(band, true)) continue;
    shapes.push_back(member.get());
    bounds.expand(member->bounds());
  }
}

void Selector::draw(gx::gui::Graphics& g) const
{
  // With no shapes bounds is still EMPTY and there is no frame to draw.
  if (has_nan(bounds)) return;
  g.draw_rect(moved(bounds, offset));
}

bool Selector::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      // Measured from the press each time, not added up: a press at (10, 10) dragged to (13, 8)
      // gives (3, -2).
      offset = m.point - m.press;
      editor->Refresh(false);
      return true;
    case Mouse::LEFT_DOWN:
      for (const gx::shape2::Shape* s : shapes)
        if (s->bounds().contains(m.point)) return true;
      // Left to the edit mode, where a press outside the selected shapes picks another handler.
      return false;
    case Mouse::LEFT_UP:
      for (gx::shape2::Shape* s : shapes) gx::shape2::move(*s, offset);
      bounds = moved(bounds, offset);
      // The shapes and bounds now include the offset; keeping it would shift the frame twice and
      // move the shapes again on a release without a drag.
      offset = gx::Point2{0, 0};
      editor->post_changed();
      return true;
    default:
      return false;
  }
}

const gx::Pen& Selector::pen()
{
  const auto* line = first_of<gx::shape2::LineShape>(shapes);
  return line ? line->pen : default_pen();
}

void Selector::set_pen(const gx::Pen& pen)
{
  for (gx::shape2::Shape* s : shapes)
    if (auto* line = dynamic_cast<gx::shape2::LineShape*>(s)) line->pen = pen;
  editor->post_changed();
}

gx::Brush Selector::brush()
{
  const auto* line = first_of<gx::shape2::LineShape>(shapes);
  return line ? line->brush : gx::Brush(gx::Color(0), HollowBrush);
}

void Selector::set_brush(const gx::Brush& brush)
{
  for (gx::shape2::Shape* s : shapes)
    if (auto* line = dynamic_cast<gx::shape2::LineShape*>(s)) line->brush = brush;
  editor->post_changed();
}

const gx::Font& Selector::font()
{
  const auto* text = first_of<gx::shape2::Text>(shapes);
  return text ? text->font : default_font();
}

void Selector::set_font(const gx::Font& font)
{
  for (gx::shape2::Shape* s : shapes)
    if (auto* text = dynamic_cast<gx::shape2::Text*>(s)) {
      text->font = font;
      text->calc_bounds();
    }
  editor->post_changed();
}

}  // namespace editor::shape::group
