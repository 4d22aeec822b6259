/*
 * Lets the user drag, reposition, restyle and remove page guides. GuideHandler keeps a working
 * copy of its guide: a drag changes and draws that copy, and the document's guide is written only
 * on release, inside an undo step. The subclasses decide which coordinates move and which one can
 * be typed. The stored guide is looked up by index on each use, and find_guide_handler chooses the
 * subclass from the coordinates near the pointer.
 */
#include "editor/block/guide/guide_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/document/document.h>
#include <krb/gui/render_overlay.h>

#include "action/undo.h"
#include "dialog/input.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::guide {
namespace {

enum Id { ID_POSITION = 6000, ID_REMOVE = 6001 };

// Takes the guide by value, so the document's own pen keeps its width: 0.5 there becomes 1 in the
// copy.
gx::Guide doubled(gx::Guide guide)
{
  guide.pen.width *= 2;
  return guide;
}

// The typed position of one coordinate of a line guide; false when nothing changed.
bool edit_coordinate(GuideHandler& handler, double gx::Guide::*coordinate)
{
  const gx::Guide* guide = handler.guide();
  if (!guide) return false;
  const double current = guide->*coordinate;
  const double answer = dialog::ask_double(current, _("Enter guide position"));
  // A NaN would turn the line guide into another kind and an infinite position cannot be
  // drawn or saved: both are refused.
  if (!std::isfinite(answer)) return false;
  // An unchanged answer leaves before the Change is made, so it adds no undo step.
  if (gx::same(current, answer)) return false;
  // The working copy takes the answer as well, so the highlight moves along with the guide.
  handler.working.*coordinate = answer;
  const action::Change change(_("moving"));
  gx::Guide* target = handler.guide();
  target->x = handler.working.x;
  target->y = handler.working.y;
  return true;
}

}  // namespace

// guide() reads editor and index, so both must be declared before working in the class. Its result
// is dereferenced unchecked: the editor must have a document and the index must be within its
// guides.
GuideHandler::GuideHandler(DocumentEditor* editor_, const std::size_t index_)
    : editor(editor_), index(index_), working(doubled(*guide()))
{
}

gx::Guide* GuideHandler::guide() const
{
  if (!editor->document) return nullptr;
  gx::Guides& guides = editor->document->guides();
  return index < guides.size() ? &guides[index] : nullptr;
}

void GuideHandler::draw(gx::gui::Graphics& g) const
{
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  if (screen && editor->document)
    krb::gui::RenderOverlay(*screen).guide(*editor->document, working);
}

bool GuideHandler::mouse(const Mouse& m)
{
  const gx::Guide* g = guide();
  if (!g) return false;
  switch (m.kind) {
    case Mouse::DRAG:
      // The stored guide stays put during the drag, so the whole offset since the press is added
      // to it each time and snapping errors do not build up. A guide at 40 pressed at 41 and
      // dragged to 56 gives 55, which is then snapped.
      if (moves_x()) working.x = editor->canvas->snap(m.point.x - m.press.x + g->x);
      if (moves_y()) working.y = editor->canvas->snap(m.point.y - m.press.y + g->y);
      editor->canvas->Refresh(false);
      return true;
    case Mouse::LEFT_DCLICK:
      return edit_position();
    case Mouse::LEFT_UP:
      // A click without movement ends here and leaves no undo step. Two NaN coordinates count as
      // the same, so the unused coordinate of a line guide does not force a commit.
      if (gx::same(working.x, g->x) && gx::same(working.y, g->y)) return true;
      return commit();
    default:
      return false;
  }
}

// The caller must have checked that guide() is not null, as mouse does.
bool GuideHandler::commit()
{
  const action::Change change(_("moving"));
  gx::Guide* g = guide();
  g->x = working.x;
  g->y = working.y;
  return true;
}

bool GuideHandler::menu(Menu& m)
{
  if (m.item(ID_POSITION, _("Position"))) return edit_position();
  m.separator();
  if (m.item(ID_REMOVE, _("Remove"))) return remove();
  return false;
}

bool CenterGuide::menu(Menu& m)
{
  // A centre guide has two coordinates and no typed position, so only removal is offered.
  if (m.item(ID_REMOVE, _("Remove"))) return remove();
  return false;
}

bool GuideHandler::remove()
{
  if (!guide()) return false;
  const action::Change change(_("removing"));
  gx::Guides& guides = editor->document->guides();
  guides.erase(guides.begin() + static_cast<std::ptrdiff_t>(index));
  // This handler runs still: the canvas releases it once the event is over.
  editor->canvas->drop_handler();
  return true;
}

void GuideHandler::set_pen(const gx::Pen& pen_)
{
  gx::Guide* g = guide();
  if (!g) return;
  const action::Change change(_("changing pen style"));
  g->pen = pen_;
  // Rebuilt from the stored guide so that the highlight shows the new pen, again at double width.
  working.pen = doubled(*g).pen;
}

const gx::Pen& GuideHandler::pen()
{
  const gx::Guide* g = guide();
  return g ? g->pen : working.pen;
}

bool HorzGuide::edit_position()
{
  return edit_coordinate(*this, &gx::Guide::y);
}

bool VertGuide::edit_position()
{
  return edit_coordinate(*this, &gx::Guide::x);
}

GuideHandler* find_guide_handler(DocumentEditor* editor, const gx::Guides& guides,
                                 const gx::Point2& point)
{
  const double t = editor->canvas->pick_tolerance();
  for (std::size_t i = 0; i < guides.size(); ++i) {
    const bool x = gx::same(guides[i].x, point.x, t);
    const bool y = gx::same(guides[i].y, point.y, t);
    // Both coordinates are tested first; otherwise a crossing could only be caught as a line. With
    // a tolerance of 0.5, a guide at (30, 50) is a CenterGuide at point (30.2, 50.1) but a
    // VertGuide at (30.2, 80), where a drag moves x alone. A NaN coordinate is never near a real
    // one, so a guide with only y set gives a HorzGuide.
    if (x && y) return new CenterGuide(editor, i);
    if (y) return new HorzGuide(editor, i);
    if (x) return new VertGuide(editor, i);
  }
  return nullptr;
}

}  // namespace editor::block::guide
