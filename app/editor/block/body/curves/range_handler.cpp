/*
 * Draws and edits a statistics interval and its title. The name, offset and brush live in a
 * krb::CurveRange attached to the range, which may be absent; reading then falls back to defaults,
 * while setting a brush creates one. The title's rectangle is built from track, depth and offset
 * on each use, and a title drag is held in the handler's offset until LEFT_UP adds it to the
 * stored one.
 */
#include "editor/block/body/curves/range_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <krb/block/body_curves.h>
#include <krb/gui/render.h>
#include <krb/range/curve_range.h>

#include "action/curves.h"
#include "action/undo.h"

namespace editor::block::body::curves {
namespace {

enum Id { ID_RANGE_NAME = 6011 };

krb::CurveRange* payload(const gx::floating::Range& range)
{
  // Null both for a range without data and for data of another type, so callers test the result.
  return dynamic_cast<krb::CurveRange*>(range.data());
}

bool defined(const gx::Rect& r)
{
  return !std::isnan(r.x) && !std::isnan(r.y) && !std::isnan(r.w) && !std::isnan(r.h);
}

}  // namespace

gx::Rect range_title_rect(const krb::BodyCurves& track, const gx::floating::Range& range)
{
  const krb::CurveRange* data = payload(range);
  if (!data || data->title().text.empty()) return gx::Rect::EMPTY;
  const gx::Point2& offset = data->offset();
  const gx::Point2& size = data->title().size;
  // The offset counts from the track's left edge and the range's min depth: an edge at 20, a depth
  // at 150 mm and an offset of (3, -2) give (23, 148).
  return {track.bounds().x + offset.x, track.scaler().to_mm(range.min()) + offset.y, size.x,
          size.y};
}

bool hit_range_title(const krb::BodyCurves& track, const gx::floating::Range& range,
                     const gx::Point2& point)
{
  const gx::Rect r = range_title_rect(track, range);
  return defined(r) && r.contains(point);
}

RangeHandler::RangeHandler(DocumentEditor* editor, krb::BodyCurves* track,
                           gx::floating::Range* range)
    : DataHandler(editor, track), range(range)
{
}

void RangeHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).range(*track, *range);
}

bool RangeHandler::menu(Menu& m)
{
  // The track menu's own replacements end this handler: keep the range first.
  gx::floating::Range* const r = range;
  if (DataHandler::menu(m)) return true;
  m.separator();
  if (m.item(ID_RANGE_NAME, _("Range name"))) return action::edit_curve_range(*r);
  return false;
}

void RangeHandler::set_brush(const gx::Brush& brush)
{
  // Opened first, so that attaching a new CurveRange belongs to the same change as the brush.
  const action::Change change(_("changing brush"));
  krb::CurveRange* data = payload(*range);
  if (!data) {
    data = new krb::CurveRange;
    range->set(data);
  }
  data->set_brush(brush);
}

gx::Brush RangeHandler::brush()
{
  const krb::CurveRange* data = payload(*range);
  return data ? data->brush() : gx::Brush(gx::Color::BLACK, 1);
}

gx::Range RangeHandler::depth_range() const
{
  return {range->min(), range->max()};
}

void TitleHandler::draw(gx::gui::Graphics& g) const
{
  gx::Rect r = range_title_rect(*track, *range);
  if (!defined(r)) return;
  r.x += offset.x;
  r.y += offset.y;
  g.draw_rect(r);
}

bool TitleHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DCLICK:
      return action::edit_curve_range(*range);
    case Mouse::DRAG:
      // The whole shift since the press, replaced on each drag rather than added to.
      offset = {m.point.x - m.press.x, m.point.y - m.press.y};
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      krb::CurveRange* data = payload(*range);
      const bool moved =
          std::abs(offset.x) >= gx::LengthTolerance || std::abs(offset.y) >= gx::LengthTolerance;
      if (data && moved && std::isfinite(offset.x) && std::isfinite(offset.y)) {
        const action::Change change(_("moving"));
        const gx::Point2& o = data->offset();
        data->set_offset({o.x + offset.x, o.y + offset.y});
      }
      // Cleared whether or not the move was stored, so the outline returns to the title's own
      // place.
      offset = {0, 0};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace editor::block::body::curves
