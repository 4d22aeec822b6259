/*
 * Moves, renames and hides a curve's label. A drag changes only dx and dy, which draw adds to the
 * label's rectangle to outline the target place; releasing the button writes that shift into the
 * label under one action::Change and clears it. Events with no case here go on to CurveHandler.
 */
#include "editor/block/body/curves/label_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/glue.h>
#include <gx/gui/graphics.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/options/curve_options.h>

#include "action/curves.h"
#include "action/undo.h"

namespace editor::block::body::curves {
namespace {

gx::Rect label_rect(const krb::curve::Label& label)
{
  const gx::Point2& p = label.abs_position();
  return {p.x, p.y, label.text().size.x, label.text().size.y};
}

}  // namespace

bool hit_label(const krb::curve::Curve& curve, const gx::Point2& point)
{
  return label_rect(curve.label()).contains(point);
}

void LabelHandler::draw(gx::gui::Graphics& g) const
{
  gx::Rect r = label_rect(m_curve->label());
  r.x += dx;
  r.y += dy;
  g.draw_rect(r);
}

bool LabelHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DCLICK:
      return action::rename_curve(*m_curve);
    case Mouse::DRAG: {
      const krb::curve::Label& label = m_curve->label();
      const gx::Point2& at = label.abs_position();
      // Counted from the label's unmoved position and the press point, so successive drags do not
      // add up: a label at y 12, pressed at 20 and now dragged to 15, is tried at 7.
      gx::gui::PointGlue glue{{at.x + m.point.x - m.press.x, at.y + m.point.y - m.press.y},
                              tolerance()};
      const double top = track->bounds().y;
      glue.to_y(top);
      glue.to_y(top - label.text().size.y);
      dx = glue.point.x - at.x;
      dy = glue.point.y - at.y;
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      // A press without real movement on either axis opens no change.
      if (std::abs(dx) >= gx::LengthTolerance || std::abs(dy) >= gx::LengthTolerance) {
        const gx::Point2& stored = m_curve->label().position();
        const gx::Point2 position = snap_point({stored.x + dx, stored.y + dy});
        if (std::isfinite(position.x) && std::isfinite(position.y)) {
          const action::Change change(_("moving"), *m_curve);
          m_curve->label().set_position(position);
          m_curve->options().label.pos = position;
        }
      }
      dx = dy = 0;
      return true;
    }
    default:
      return CurveHandler::mouse(m);
  }
}

bool LabelHandler::remove()
{
  {
    // The inner block ends the change before the handler is replaced.
    const action::Change change(_("removing"));
    m_curve->label().set_visible(false);
  }
  return set_handler(nullptr);
}

}  // namespace editor::block::body::curves
