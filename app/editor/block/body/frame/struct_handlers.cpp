/*
 * Adds, removes, moves and resizes the blocks of a body from the structure menu and from mouse
 * drags. While the button is held, a drag handler keeps the proposed place or width in its own
 * members and draw() shows it over the unchanged block; the release writes it to the block inside
 * an action::Change. The menu and remove() are shared through StructBaseHandler. Replacing the
 * canvas's handler may delete the handler that is running, so these two copy what they still need
 * into locals before that happens.
 */
#include "editor/block/body/frame/struct_handlers.h"

#include <cmath>
#include <memory>

#include <wx/intl.h>

#include <gx/core/geometry.h>
#include <gx/gui/graphics.h>
#include <io/str.h>
#include <krb/block/body.h>
#include <krb/gui/render_overlay.h>

#include "action/block.h"
#include "action/undo.h"
#include "cursors.h"
#include "editor/block/body/kinds.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::frame {
namespace {

// The track kinds' "Add" items come first, 6999 to 7004 (kinds.h).
enum Id {
  ID_ADD_EMPTY = 7005,
  // Rename, Border and Remove take 7007, 7008 and 7009.
  ID_RENAME = 7007,
  ID_BORDER,
  ID_REMOVE,
};

// NaN compares unequal to everything, itself included, so an absent point has to be found with
// isnan and not by comparing with NoLabel.
bool is_set(const gx::Point2& p)
{
  return !std::isnan(p.x) && !std::isnan(p.y);
}

const gx::Point2 NoLabel{gx::NaN, gx::NaN};

// Null when g does not draw to the screen; the callers then leave out the name and size labels,
// which need a ScreenGraphics.
gx::gui::ScreenGraphics* screen_of(gx::gui::Graphics& g)
{
  return dynamic_cast<gx::gui::ScreenGraphics*>(&g);
}

}  // namespace

// Goes through the track kinds in their listed order, then the empty block, and returns at the
// first item that ran, so one call adds at most one block.
bool add_block_items(Handler::Menu& m, krb::Body& body, const krb::Block* before)
{
  for (const TrackKind* kind : track_kinds()) {
    if (m.item(kind->add.id, wxGetTranslation(kind->add.label))) {
      action::add_column(body, kind->make_track(), before);
      return true;
    }
  }
  if (!m.item(ID_ADD_EMPTY, _("Add empty block"))) return false;
  action::add_column(body, std::make_unique<krb::EmptyBlock>(), before);
  return true;
}

// The structure menu.

bool StructBaseHandler::menu(Menu& m)
{
  if (auto* body = dynamic_cast<krb::Body*>(block))
    add_block_items(m, *body, nullptr);
  else if (auto* parent = dynamic_cast<krb::Body*>(block->parent()))
    add_block_items(m, *parent, block);
  m.separator();
  if (m.item(ID_REMOVE, _("Remove"))) {
    // Copied first, because a successful remove() may delete this handler and no member may be
    // read after it.
    DocumentEditor* const e = editor;
    // remove() drops this handler when it succeeds; a block it keeps leaves none either.
    if (!remove()) e->canvas->set_handler(nullptr);
    return true;
  }
  m.separator();
  // Rename and Border leave the block in its place and this handler alive, so the result stays
  // false; true tells the caller that the handler is gone.
  if (m.item(ID_RENAME, _("Rename"))) action::rename_block(*block);
  if (m.item(ID_BORDER, _("Border"), block->border())) action::toggle_border(*block);
  return false;
}

bool StructBaseHandler::remove()
{
  // The block, its parent and the canvas are all read before set_handler(nullptr), which may
  // delete this handler; from there on only these locals are used.
  krb::Block* const target = block;
  krb::Block* const parent = target->parent();
  if (!parent) return false;
  Canvas* const canvas = editor->canvas;
  const action::Change change(_("removing"));
  // Nothing may point into the block when it goes; this handler may go with the call.
  canvas->set_handler(nullptr);
  parent->remove(parent->find(target));
  return true;
}

// Moving a track in the row.

MoveBlockHandler::MoveBlockHandler(DocumentEditor* editor, krb::BodyBlock* block,
                                   const gx::Point2& press)
    : StructBaseHandler(editor, block), m_track(block), m_target(gx::NaN), m_label(press)
{
}

double MoveBlockHandler::target(const Mouse& m, const bool commit)
{
  krb::Block* const body = m_track->parent();
  if (!body) return gx::NaN;
  const gx::Rect& area = body->bounds();
  const double x = m.point.x;
  // Written as a negated range so that a NaN y, which fails both comparisons, is turned away as
  // well.
  if (!(m.point.y >= area.y && m.point.y <= area.y + area.h)) return gx::NaN;
  const double t = tolerance();
  const gx::Rect& own = m_track->bounds();
  // Dropped on its own place: nothing to do.
  if (gx::same(x, own.x, t) || gx::same(x, own.x + own.w, t)) return gx::NaN;

  // The place is the track whose left edge lies under the pointer. With tracks A at 0 to 20, B at
  // 20 to 50 and C at 50 to 80, dragging A to 50 finds C and gives the order B, A, C. The dragged
  // track cannot be found here, since its own left edge was ruled out above.
  krb::Block* before = nullptr;
  double at = gx::NaN;
  for (krb::Block& child : *body) {
    if (gx::same(child.bounds().x, x, t)) {
      before = &child;
      at = child.bounds().x;
      break;
    }
  }
  // No left edge matched, so the one place remaining is the right edge of the last track; before
  // stays null and stands for the end of the row. In the example above that is x = 80.
  if (!before) {
    if (body->empty()) return gx::NaN;
    const gx::Rect& last = (*body)[body->count() - 1].bounds();
    if (!gx::same(last.x + last.w, x, t)) return gx::NaN;
    at = last.x + last.w;
  }
  if (!commit) return at;

  const action::Change change(_("moving"));
  // The track is taken out first and the position of before is looked up afterwards, because the
  // removal can shift or invalidate positions in the row, while the pointer to the block still
  // holds.
  std::unique_ptr<krb::Block> moved = body->release(body->find(m_track));
  body->insert(before ? body->find(before) : body->end(), std::move(moved));
  return at;
}

bool MoveBlockHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE:
      m_label = NoLabel;
      refresh();
      return false;
    case Mouse::DRAG:
      m_label = m.point;
      m_offset = m.point.x - m.press.x;
      m_target = target(m, false);
      editor->set_cursor(std::isnan(m_target) ? wxCursor(wxCURSOR_ARROW) : cursor_moving);
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      // The last drag decides whether there is a move at all, and target() then works out the
      // place again from the release point. The preview is cleared before that, so the moved track
      // is not drawn with the old offset.
      const bool shown = !std::isnan(m_target);
      m_offset = 0.0;
      m_target = gx::NaN;
      editor->set_cursor(wxCursor(wxCURSOR_ARROW));
      if (shown) target(m, true);
      return true;
    }
    default:
      return false;
  }
}

void MoveBlockHandler::draw(gx::gui::Graphics& g) const
{
  // A copy is shifted; the track's own bounds stay as they are, since target() compares the
  // pointer with them.
  gx::Rect r = m_track->bounds();
  r.x += m_offset;
  g.draw_rect(r);
  gx::gui::ScreenGraphics* screen = screen_of(g);
  if (screen && is_set(m_label))
    krb::gui::RenderOverlay(*screen).text(m_track->name(), {m_label.x, m_label.y - 2.0},
                                          overlay_font(1, 2));
  if (!std::isnan(m_target)) {
    gx::Pen pen(editor->canvas->selection_pen.color, 1.0, gx::Pen::Solid);
    g.set_pen(pen);
    const gx::Rect& b = m_track->bounds();
    g.draw_line(m_target, b.y, m_target, b.y + b.h);
  }
}

// Resizing a track.

ResizeBlockHandler* make_resize_block_handler(DocumentEditor* editor, krb::BodyBlock& block,
                                              const gx::Point2& point)
{
  const gx::Rect& b = block.bounds();
  if (!(point.y >= b.y && point.y <= b.y + b.h)) return nullptr;
  if (!gx::same(point.x, b.x + b.w, editor->canvas->pick_tolerance())) return nullptr;
  return new ResizeBlockHandler(editor, &block, point);
}

ResizeBlockHandler::ResizeBlockHandler(DocumentEditor* editor, krb::BodyBlock* block,
                                       const gx::Point2& press)
    : StructBaseHandler(editor, block), m_track(block), m_width(block->size()), m_label(press)
{
}

bool ResizeBlockHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE:
      m_label = NoLabel;
      refresh();
      return false;
    case Mouse::DRAG:
      // With the left edge at 40 and the pointer at 72.6 the width is round(32.6) = 33; with the
      // pointer at 40.3 it is 0, and the track's present width is put back below.
      m_width = std::round(m.point.x - m_track->bounds().x);
      m_label = m.point;
      // Also a pointer or a track position that is not a number.
      if (!(m_width >= 1)) m_width = m_track->size();
      refresh();
      return true;
    case Mouse::LEFT_UP:
      // An infinite width passes the check made during the drag and is stopped here. A release
      // without a change of width records no undo step.
      if (m_width > 0 && std::isfinite(m_width) && !gx::same(m_width, m_track->size())) {
        const action::Change change(_("moving"));
        m_track->set_size(m_width);
      }
      // Read back from the track, so the next drawing starts from the width it really has.
      m_width = m_track->size();
      return true;
    default:
      return false;
  }
}

void ResizeBlockHandler::draw(gx::gui::Graphics& g) const
{
  const gx::Rect& b = m_track->bounds();
  const double right = b.x + m_width;
  g.draw_line(right, b.y, right, b.y + b.h);
  gx::gui::ScreenGraphics* screen = screen_of(g);
  if (!screen || !is_set(m_label)) return;
  krb::gui::RenderOverlay overlay(*screen);
  overlay.horz_sizer(m_label.y, b.x, right);
  const std::wstring text = m_track->name() + L" " + io::Str::from_double(m_width, -1, false) +
                            L" " + _("mm").ToStdWstring();
  overlay.text(text, {b.x + m_width / 2, m_label.y - 2.0}, overlay_font(1, 2));
}

// Moving a sub-block.

MoveSubBlockHandler* make_move_sub_block_handler(DocumentEditor* editor, krb::Block& parent,
                                                 const gx::Point2& point)
{
  for (krb::Block& child : parent)
    if (child.bounds().contains(point))
      return new MoveSubBlockHandler(editor, &parent, &child, point);
  return nullptr;
}

MoveSubBlockHandler::MoveSubBlockHandler(DocumentEditor* editor, krb::Block* parent,
                                         krb::Block* child, const gx::Point2& press)
    : StructBaseHandler(editor, child), m_parent(parent), m_bounds(child->bounds()), m_last(press)
{
}

void MoveSubBlockHandler::clamp()
{
  const gx::Rect& p = m_parent->bounds();
  m_bounds.y = p.y;
  // For a parent at x 100 with width 50, a child 20 wide is held between 100 and 130. A child 60
  // wide would get 100 + 50 - 60 = 90 and is put back to 100 by the last check.
  if (m_bounds.x < p.x)
    m_bounds.x = p.x;
  else
    m_bounds.x = std::min(m_bounds.x, p.x + p.w - m_bounds.w);
  // Wider than the parent: the left edge wins.
  if (m_bounds.x < p.x) m_bounds.x = p.x;
}

bool MoveSubBlockHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      m_last = m.point;
      // The block keeps its bounds until the release, so each event applies the whole shift since
      // the press and nothing adds up from one event to the next.
      const gx::Rect& b = block->bounds();
      const gx::Point2 at = snap_point({m.point.x - m.press.x + b.x, m.point.y - m.press.y + b.y});
      m_bounds.x = at.x;
      m_bounds.y = at.y;
      // Clamped after the snapping, so the parent's edges can be reached even where they lie off
      // the snap grid.
      clamp();
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const action::Change change(_("moving"));
      block->set_bounds(m_bounds);
      return true;
    }
    default:
      return false;
  }
}

void MoveSubBlockHandler::draw(gx::gui::Graphics& g) const
{
  g.draw_rect(m_bounds);
}

}  // namespace editor::block::body::frame
