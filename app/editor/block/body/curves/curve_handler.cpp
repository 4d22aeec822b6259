/*
 * Lets the user pick, drag, restyle and remove one curve of a track. The free functions test a
 * point against the curve, while the handler draws the highlight and reacts to input. During a
 * drag only dx and dy change and draw shifts its output by dx; the curve itself moves on LEFT_UP.
 * Edits that replace the active handler can end this object, so code after them must rely on local
 * copies.
 */
#include "editor/block/body/curves/curve_handler.h"

#include <cmath>
#include <limits>

#include <wx/intl.h>

#include <gx/gui/glue.h>
#include <gx/gui/graphics.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>
#include <krb/options/curve_options.h>

#include "action/curves.h"
#include "action/undo.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::curves {

namespace {

// These items share one popup with those of DataHandler::menu, so their ids must differ from the
// ids used there.
enum Id {
  ID_ADD_CLASSIC = 6006,
  ID_ADD_NO_ZERO = 6007,
  ID_SHIFT_DEPTH = 6009,
  ID_REMOVE = 6010,
};

}  // namespace

gx::Range values_near(const DocumentEditor* editor, const krb::BodyCurves& track,
                      const krb::curve::Curve& curve, const gx::Point2& point)
{
  if (!track.bounds().contains(point)) return gx::Range::EMPTY;
  const double t = editor->canvas->pick_tolerance();
  const krb::DepthScaler& depths = track.scaler();
  // The tolerance is applied in page mm and then converted: y 80 with tolerance 0.5 asks for the
  // values between the depths at 79.5 and 80.5.
  return curve.value_range({depths.from_mm(point.y - t), depths.from_mm(point.y + t)});
}

double curve_distance(const DocumentEditor* editor, const krb::BodyCurves& track,
                      const krb::curve::Curve& curve, const gx::Point2& point)
{
  if (!track.bounds().contains(point)) return std::numeric_limits<double>::infinity();
  return curve.view().lines.distance(point, editor->canvas->pick_tolerance());
}

bool hit_curve(const DocumentEditor* editor, const krb::BodyCurves& track,
               const krb::curve::Curve& curve, const gx::Point2& point)
{
  // curve_distance reports a miss as infinity, so each finite distance, 0 included, is a hit.
  return std::isfinite(curve_distance(editor, track, curve, point));
}

CurveHandler::CurveHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve)
    : DataHandler(editor, track), m_curve(curve)
{
}

void CurveHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render render(g);
  // A copy, so doubling the width leaves the curve's own pen alone.
  gx::Pen wide = m_curve->pen();
  wide.width *= 2;
  // The highlight and the value origin's line stay inside the track, as the curve does,
  // while the drag moves them.
  render.begin_clip(*track);
  g.translate({dx, 0});
  render.curve_line(m_curve->view().lines, wide);
  if (auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g))
    krb::gui::RenderOverlay(*screen).vert_line(m_curve->value_scaler().offset());
  g.translate({-dx, 0});
  render.end_clip();
  // The ruler is drawn after the clip has ended, so it is not cut at the track's rectangle, and it
  // needs the drag offset applied again.
  g.translate({dx, 0});
  render.curve_ruller(*m_curve, track->bounds());
  g.translate({-dx, 0});
}

bool CurveHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      dx = m.point.x - m.press.x;
      dy = m.point.y - m.press.y;
      // The glue works on the position the curve would get, not on the mouse: position 40 dragged
      // by 12 tries 52, and if a grid line at 52.5 attracts it, dx becomes 12.5.
      const double position = m_curve->position();
      gx::gui::NumGlue glue{position + dx, tolerance()};
      glue.to(track->grid().get_direction(gx::Gridline::VERTICAL));
      dx = glue.value - position;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      const double position = snap(m_curve->position() + dx);
      // The raw offset decides whether this was a drag at all, so a plain click does not open a
      // change even where snapping would shift the position. A position that is not finite is
      // dropped.
      const bool moved = std::abs(dx) >= gx::LengthTolerance && std::isfinite(position);
      // Cleared before the commit, or the offset would be added on top of the new position at the
      // next draw.
      dx = dy = 0;
      if (moved) {
        const action::Change change(_("moving"), *m_curve);
        m_curve->set_position(position);
        m_curve->options().pos = position;
      }
      return true;
    }
    default:
      return false;
  }
}

bool CurveHandler::menu(Menu& m)
{
  if (DataHandler::menu(m)) return true;
  if (!m_curve->ruller()) {
    m.separator();
    if (m.item(ID_ADD_CLASSIC, _("Add classic ruler"))) {
      set_ruller(std::make_unique<krb::curve::ClassicRuller>());
      return false;
    }
    if (m.item(ID_ADD_NO_ZERO, _("Add no zero ruler"))) {
      set_ruller(std::make_unique<krb::curve::NoZeroRuller>());
      return false;
    }
  }
  m.separator();
  if (m.item(ID_SHIFT_DEPTH, _("Shift depth"))) {
    if (!action::shift_curve_depth(*m_curve)) return false;
    // refresh repaints only the overlays, so the page holding the shifted curve has to be
    // invalidated first.
    editor->canvas->invalidate();
    refresh();
    return true;
  }
  m.separator();
  if (m.item(ID_REMOVE, _("Remove"))) {
    // Copied first because remove() replaces the active handler, after which the members may be
    // gone.
    DocumentEditor* const e = editor;
    krb::BodyCurves* const t = track;
    remove();
    e->canvas->set_handler(new DataHandler(e, t));
    return true;
  }
  return false;
}

bool CurveHandler::remove()
{
  DocumentEditor* const e = editor;
  krb::BodyCurves* const t = track;
  action::remove_curve(*t, *m_curve);
  return set_handler(new DataHandler(e, t));
}

void CurveHandler::cancel()
{
  // The drag has not touched the curve yet, so dropping the offset undoes it completely.
  dx = dy = 0;
  refresh();
}

void CurveHandler::set_pen(const gx::Pen& pen)
{
  // Opened before both writes, so the curve's pen and its preset change within the same step.
  const action::Change change(_("changing pen style"), *m_curve);
  m_curve->set_pen(pen);
  m_curve->options().pen = pen;
}

const gx::Pen& CurveHandler::pen()
{
  return m_curve->pen();
}

void CurveHandler::set_ruller(std::unique_ptr<krb::curve::Ruller> ruller)
{
  action::set_curve_ruller(*m_curve, std::move(ruller));
}

}  // namespace editor::block::body::curves
