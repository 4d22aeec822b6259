/*
 * Finds the value ruler or labelled tick of a curve under a point, and turns drags, double clicks
 * and popup commands on it into recorded changes. A drag changes only fields of the handler, draw
 * previews the result from those fields, and LEFT_UP writes it to the ruler, opening a Change only
 * when something moved. The mark handler keeps a pending pair of tick indices where the others use
 * the dx and dy offset. Deleting or switching goes through action::set_curve_ruller, after which
 * the stored pointer no longer names the curve's ruler.
 */
#include "editor/block/body/curves/ruller_handler.h"

#include <cmath>
#include <limits>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>

#include "action/curves.h"
#include "action/undo.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::curves {
namespace {

enum Id {
  ID_DELETE = 6005,
  ID_CLASSIC = 6006,
  ID_NO_ZERO = 6007,
};

// Index 3 with step 10, offset 20 and shift 5 gives 30 + 20 + 5 = 55. The DRAG case of the mark
// handler inverts this sum, so the two must change together.
double tick_x(const krb::curve::Curve& curve, const krb::curve::ClassicRuller& ruller,
              const int index)
{
  return index * ruller.step() + curve.value_scaler().offset() + ruller.shift();
}

// The rectangle moved by (x, y).
gx::Rect moved(const gx::Rect& r, const double x, const double y)
{
  return {r.x + x, r.y + y, r.w, r.h};
}

}  // namespace

krb::curve::ClassicRuller* classic_ruller_at(const DocumentEditor* editor,
                                             const krb::curve::Curve& curve,
                                             const gx::Point2& point)
{
  // The cast gives null for a curve without a ruler as well as for one of the other kind.
  auto* r = dynamic_cast<krb::curve::ClassicRuller*>(curve.ruller());
  return r && r->hit(point, editor->canvas->pick_tolerance()) ? r : nullptr;
}

krb::curve::NoZeroRuller* no_zero_ruller_at(const DocumentEditor* editor,
                                            const krb::curve::Curve& curve, const gx::Point2& point)
{
  auto* r = dynamic_cast<krb::curve::NoZeroRuller*>(curve.ruller());
  return r && r->hit(point, editor->canvas->pick_tolerance()) ? r : nullptr;
}

bool hit_ruller_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                     const krb::curve::ClassicRuller& ruller, const gx::Point2& point,
                     const int index)
{
  // The x test alone would accept a point at any height.
  if (!ruller.bounds().contains(point)) return false;
  const double x = tick_x(curve, ruller, index);
  return gx::same(x, point.x, editor->canvas->pick_tolerance());
}

bool hit_ruller_first_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                           const krb::curve::ClassicRuller& ruller, const gx::Point2& point)
{
  return hit_ruller_mark(editor, curve, ruller, point, ruller.marks().min);
}

bool hit_ruller_second_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                            const krb::curve::ClassicRuller& ruller, const gx::Point2& point)
{
  return hit_ruller_mark(editor, curve, ruller, point, ruller.marks().max);
}

RullerHandler::RullerHandler(DocumentEditor* editor, krb::BodyCurves* track,
                             krb::curve::Curve* curve, krb::curve::Ruller* ruller)
    : CurveHandler(editor, track, curve), ruller(ruller)
{
}

bool RullerHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_UP: {
      krb::curve::Ruller* r = m_curve->ruller();
      // Offsets below the tolerance on both axes mean a plain click, which must not record a step.
      if (r && (std::abs(dx) >= gx::LengthTolerance || std::abs(dy) >= gx::LengthTolerance)) {
        const gx::Point2& p = r->position();
        // The ruler's new position is snapped, not the pointer: (10, 20) dragged by (3, 4) is
        // snapped from (13, 24).
        const gx::Point2 position = snap_point({p.x + dx, p.y + dy});
        if (std::isfinite(position.x) && std::isfinite(position.y)) {
          const action::Change change(_("moving"));
          r->set_position(position);
        }
      }
      // Cleared even when nothing was stored, or the next release would apply this drag again.
      dx = dy = 0;
      return true;
    }
    case Mouse::LEFT_DCLICK:
      return action::edit_curve_dimension(*m_curve);
    default:
      return CurveHandler::mouse(m);
  }
}

bool RullerHandler::remove()
{
  action::set_curve_ruller(*m_curve, nullptr);
  return true;
}

bool RullerHandler::replace_ruller(std::unique_ptr<krb::curve::Ruller> next)
{
  // Local copies, so that nothing after the action reads a member of this handler, which is
  // replaced here.
  DocumentEditor* const e = editor;
  krb::BodyCurves* const t = track;
  action::set_curve_ruller(*m_curve, std::move(next));
  e->canvas->set_handler(new DataHandler(e, t));
  return true;
}

ClassicRullerHandler::ClassicRullerHandler(DocumentEditor* editor, krb::BodyCurves* track,
                                           krb::curve::Curve* curve, krb::curve::Ruller* ruller)
    : RullerHandler(editor, track, curve, ruller)
{
}

void ClassicRullerHandler::draw(gx::gui::Graphics& g) const
{
  // dx is left out, so a sideways drag does not shift the preview.
  g.draw_rect(moved(ruller->bounds(), 0, dy));
}

bool ClassicRullerHandler::menu(Menu& m)
{
  // Calls the track's menu directly and so leaves out the curve's popup, unlike
  // NoZeroRullerHandler. After a true result no member may be touched, as the command may have
  // ended this handler.
  if (DataHandler::menu(m)) return true;
  m.separator();
  if (m.item(ID_NO_ZERO, _("No zero ruler")))
    return replace_ruller(std::make_unique<krb::curve::NoZeroRuller>());
  if (m.item(ID_DELETE, _("Delete ruler"))) return replace_ruller(nullptr);
  return false;
}

ClassicRullerMarkHandler::ClassicRullerMarkHandler(DocumentEditor* editor, krb::BodyCurves* track,
                                                   krb::curve::Curve* curve,
                                                   krb::curve::ClassicRuller* ruller,
                                                   const int which)
    : ClassicRullerHandler(editor, track, curve, ruller),
      first(ruller->marks().min),
      second(ruller->marks().max),
      which(which)
{
}

// Draws the pending pair, not the ruler's stored marks, so the dragged tick is seen before
// release.
void ClassicRullerMarkHandler::draw(gx::gui::Graphics& g) const
{
  const auto& r = static_cast<const krb::curve::ClassicRuller&>(*ruller);
  g.draw_rect(r.bounds());
  const double y = r.origin_y();
  for (const int index : {first, second}) {
    const double x = tick_x(*m_curve, r, index);
    g.draw_line(x, y, x, y - 5);
  }
}

bool ClassicRullerMarkHandler::mouse(const Mouse& m)
{
  // The constructor takes a ClassicRuller, which makes this downcast valid.
  auto& r = static_cast<krb::curve::ClassicRuller&>(*ruller);
  switch (m.kind) {
    case Mouse::DRAG: {
      // A step below 1 mm (from a file) would turn the pointer into ticks beyond any count.
      const double step = r.step();
      if (step >= 1) {
        // Inverts tick_x and cuts toward zero, not to the nearest tick: with step 10, offset 20
        // and shift 5, x = 64 gives 3.9 and so tick 3.
        const double i =
            std::trunc((m.point.x - r.shift() - m_curve->value_scaler().offset()) / step);
        // Converting a double outside the range of int is undefined; a NaN fails this comparison
        // too.
        if (std::abs(i) < std::numeric_limits<int>::max()) {
          const int tick = static_cast<int>(i);
          const int a = which == 0 ? tick : first;
          const int b = which == 0 ? second : tick;
          // With the pair 2 and 6, dragging the first mark to tick 6 gives 0, and the last
          // accepted pair stays.
          if (b - a > 0) {
            first = a;
            second = b;
          }
        }
      }
      refresh();
      return true;
    }
    case Mouse::LEFT_UP:
      if (first != r.marks().min || second != r.marks().max) {
        // One change covers both the ruler's marks and the curve's options, so the two are
        // recorded together.
        const action::Change change(_("moving"), *m_curve);
        if (second > first) r.set_marks({first, second});
        m_curve->options().ruller.marks = {first, second};
      }
      return true;
    default:
      return RullerHandler::mouse(m);
  }
}

NoZeroRullerHandler::NoZeroRullerHandler(DocumentEditor* editor, krb::BodyCurves* track,
                                         krb::curve::Curve* curve, krb::curve::Ruller* ruller)
    : RullerHandler(editor, track, curve, ruller)
{
}

void NoZeroRullerHandler::draw(gx::gui::Graphics& g) const
{
  // Unlike the classic ruler's preview, this one follows the drag on both axes.
  g.draw_rect(moved(ruller->bounds(), dx, dy));
}

bool NoZeroRullerHandler::menu(Menu& m)
{
  if (CurveHandler::menu(m)) return true;
  m.separator();
  if (m.item(ID_CLASSIC, _("Classic ruler")))
    return replace_ruller(std::make_unique<krb::curve::ClassicRuller>());
  if (m.item(ID_DELETE, _("Delete ruler"))) return replace_ruller(nullptr);
  return false;
}

}  // namespace editor::block::body::curves
