/*
 * Edits a depth mark through a preview copy. The drag handlers change only the preview, and draw
 * shows it; LEFT_UP then reaches MarkHandler::mouse, which copies the preview over the live mark
 * if the two differ. Edits made directly on the live mark must therefore be repeated in the
 * preview, or the next release would write the old state back. The live mark is looked up by index
 * through mark(), which gives null when the index is past the list's end.
 */
#include "editor/block/body/curves/mark_handler.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <gx/gui/render.h>
#include <krb/block/body_curves.h>
#include <krb/gui/render.h>

#include "action/curves.h"
#include "action/undo.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::curves {
namespace {

enum Id { ID_SHOW_DEPTH = 6012 };

bool near_end(const DocumentEditor* editor, const krb::DepthMark& mark, const gx::Point2& point,
              const double end)
{
  const double t = editor->canvas->pick_tolerance();
  // end is relative to the mark's x: with x 100 and an end of -15 the handle lies at 85. Each axis
  // is compared by itself, so the hit area is a square, not a circle.
  return has_line(mark) && gx::same(point.x, mark.x() + end, t) && gx::same(point.y, mark.y(), t);
}

// The depth under the pointer on step; the preview keeps its depth where that is undefined.
double depth_at(const krb::BodyCurves& track, const double y, const double step,
                const double fallback)
{
  const double depth = frame::round_to(track.scaler().from_mm(y), step);
  // Checked after the rounding, so a depth the scaler cannot give and a step that spoils the
  // result are both caught.
  return std::isfinite(depth) ? depth : fallback;
}

// The preview's ends at the live ones moved by (left, right); undefined moves keep them.
void move_ends(krb::DepthMark& preview, const krb::DepthMark& live, const double left,
               const double right)
{
  const gx::Range& e = live.extent();
  // Counted from the live ends, so repeated drags do not add up: a left end at -15 moved by 3 and
  // then by 5 stands at -10, not -7.
  const gx::Range moved{e.min + left, e.max + right};
  if (std::isfinite(moved.min) && std::isfinite(moved.max)) preview.set_extent(moved);
}

void draw_end(gx::gui::Graphics& g, const krb::DepthMark& preview, const double end)
{
  gx::gui::Render::vertex(g, {preview.x() + end, preview.y()}, 2.0,
                          gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid),
                          gx::Brush(gx::Color::WHITE, 0));
}

}  // namespace

bool has_line(const krb::DepthMark& mark)
{
  return mark.pen().style.count > 0;
}

bool hit_mark_text(const krb::DepthMark& mark, const gx::Point2& point)
{
  return mark.abs_text_rect().contains(point);
}

bool hit_mark_left(const DocumentEditor* editor, const krb::DepthMark& mark,
                   const gx::Point2& point)
{
  return near_end(editor, mark, point, mark.extent().min);
}

bool hit_mark_right(const DocumentEditor* editor, const krb::DepthMark& mark,
                    const gx::Point2& point)
{
  return near_end(editor, mark, point, mark.extent().max);
}

bool hit_mark_line(const DocumentEditor* editor, const krb::DepthMark& mark,
                   const gx::Point2& point)
{
  if (!has_line(mark)) return false;
  if (!gx::same(point.y, mark.y(), editor->canvas->pick_tolerance())) return false;
  // The ends may be in reverse order: x 100 with an extent of 10 to -5 covers 95 to 110.
  const double a = mark.x() + mark.extent().min;
  const double b = mark.x() + mark.extent().max;
  return std::min(a, b) <= point.x && point.x <= std::max(a, b);
}

// The index is the distance of mark from the list's first element, so a mark from outside the list
// has no valid one.
MarkHandler::MarkHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::DepthMark* mark)
    : DataHandler(editor, track),
      index(static_cast<std::size_t>(mark - track->marks().data())),
      preview(*mark)
{
}

krb::DepthMark* MarkHandler::mark() const
{
  std::vector<krb::DepthMark>& marks = track->marks();
  return index < marks.size() ? &marks[index] : nullptr;
}

bool MarkHandler::mouse(const Mouse& m)
{
  krb::DepthMark* live = mark();
  if (!live) return false;
  switch (m.kind) {
    case Mouse::LEFT_UP:
      // A click without a drag leaves the preview equal to the live mark, so no empty change is
      // recorded.
      if (!preview.equal(*live)) {
        const action::Change change(_("moving"));
        *live = preview;
      }
      return true;
    case Mouse::LEFT_DCLICK:
      if (action::edit_mark_text(*live, true)) {
        live->update(*track);
        preview = *live;
      }
      return true;
    default:
      return false;
  }
}

bool MarkHandler::menu(Menu& m)
{
  if (krb::DepthMark* live = mark()) {
    const bool shown = live->show_depth();
    if (m.item(ID_SHOW_DEPTH, shown ? _("Hide depth") : _("Show depth"))) {
      const action::Change change(_("changing mark"));
      live->set_show_depth(!shown);
      live->update(*track);
      preview = *live;
      return true;
    }
    m.separator();
  }
  return DataHandler::menu(m);
}

bool MarkHandler::remove()
{
  if (!mark()) return false;
  DocumentEditor* const e = editor;
  krb::BodyCurves* const t = track;
  {
    const action::Change change(_("removing"));
    t->marks().erase(t->marks().begin() + static_cast<std::ptrdiff_t>(index));
  }
  // After the erase the index names the following mark, if there is one: with the mark at 2 gone,
  // the one from 3 answers to 2. This handler must therefore not stay active.
  return set_handler(new DataHandler(e, t));
}

void MarkHandler::set_font(const gx::Font& font)
{
  krb::DepthMark* live = mark();
  if (!live) return;
  const action::Change change(_("changing font"));
  live->set_font(font);
  preview.set_font(font);
}

const gx::Font& MarkHandler::font()
{
  const krb::DepthMark* live = mark();
  // A reference has to be returned even when the mark is gone, so the preview's font stands in.
  return live ? live->font() : preview.font();
}

void MarkHandler::set_pen(const gx::Pen& pen)
{
  krb::DepthMark* live = mark();
  if (!live) return;
  const action::Change change(_("changing pen style"));
  live->set_pen(pen);
  preview.set_pen(pen);
}

const gx::Pen& MarkHandler::pen()
{
  const krb::DepthMark* live = mark();
  return live ? live->pen() : preview.pen();
}

void MarkMoveHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).depth_mark(*track, preview);
}

bool MarkMoveHandler::mouse(const Mouse& m)
{
  if (m.kind != Mouse::DRAG || !mark()) return MarkHandler::mouse(m);
  // Taken from the pointer's place itself, not from the shift since the press, so the mark jumps
  // to the pointer.
  preview.set_depth(depth_at(*track, m.point.y, frame::depth_step(), preview.depth()));
  preview.update(*track);
  refresh();
  return true;
}

void MarkLeftPosHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).depth_mark(*track, preview);
  draw_end(g, preview, preview.extent().min);
}

bool MarkLeftPosHandler::mouse(const Mouse& m)
{
  const krb::DepthMark* live = mark();
  if (m.kind != Mouse::DRAG || !live) return MarkHandler::mouse(m);
  move_ends(preview, *live, m.point.x - m.press.x, 0);
  preview.update(*track);
  refresh();
  return true;
}

void MarkRightPosHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).depth_mark(*track, preview);
  draw_end(g, preview, preview.extent().max);
}

bool MarkRightPosHandler::mouse(const Mouse& m)
{
  const krb::DepthMark* live = mark();
  if (m.kind != Mouse::DRAG || !live) return MarkHandler::mouse(m);
  const double right = live->extent().max;
  // The end itself is snapped, not the shift, and then turned back into a shift: if snap makes 43
  // of 43.4, an end at 40 is moved by 3.
  move_ends(preview, *live, 0, snap(right + m.point.x - m.press.x) - right);
  preview.update(*track);
  refresh();
  return true;
}

void MarkTextHandler::draw(gx::gui::Graphics& g) const
{
  g.draw_rect(preview.abs_text_rect());
}

bool MarkTextHandler::mouse(const Mouse& m)
{
  const krb::DepthMark* live = mark();
  if (m.kind != Mouse::DRAG || !live) return MarkHandler::mouse(m);
  const double dx = m.point.x - m.press.x;
  const double dy = m.point.y - m.press.y;
  if (has_line(preview)) {
    const gx::Point2& o = live->text_offset();
    if (std::isfinite(dx) && std::isfinite(dy)) preview.set_text_offset({o.x + dx, o.y + dy});
  } else {
    // Without a line the text is the only handle: the whole mark moves, on a fixed 0.1 m.
    preview.set_depth(depth_at(*track, m.point.y, 0.1, preview.depth()));
    // Both ends take the same shift, so the length stays: -15 to 15 moved by 4 becomes -11 to 19.
    // The mark's x is not touched.
    move_ends(preview, *live, dx, dx);
  }
  preview.update(*track);
  refresh();
  return true;
}

}  // namespace editor::block::body::curves
