/*
 * Creates the handler for a hit and leaves its ownership to the caller. The shape is cast to each
 * kind up front, so a hit whose shape is not of the kind it claims, or is null, gives null instead
 * of a handler with a wrong pointer.
 */
#include <gx/shape2/shape.h>

#include "editor/shape/mode_edit.h"
#include "editor/shape/polyline_handlers.h"
#include "editor/shape/rect_resizer.h"
#include "editor/shape/text_handlers.h"

namespace editor::shape {

Handler* make_handler(ShapeEditor* editor, const Hit& hit)
{
  auto* polyline = dynamic_cast<gx::shape2::Polyline*>(hit.shape);
  auto* text = dynamic_cast<gx::shape2::Text*>(hit.shape);
  auto* rect = dynamic_cast<gx::shape2::RectShape*>(hit.shape);
  switch (hit.kind) {
    case Hit::POLYLINE_NODE:
      return polyline ? new polyline::Node(editor, polyline, hit.index) : nullptr;
    case Hit::POLYLINE_MOVE:
      return polyline ? new polyline::Mover(editor, polyline) : nullptr;
    case Hit::POLYLINE_ROTATE:
      return polyline ? new polyline::Rotator(editor, polyline) : nullptr;
    case Hit::POLYLINE_RESIZE:
      // hit.side is not passed on: this handler starts from the editor and the shape alone.
      return polyline ? new polyline::Resizer(editor, polyline) : nullptr;
    case Hit::RECT_RESIZE:
      return rect ? new rect::Resizer(editor, rect) : nullptr;
    case Hit::TEXT_ROTATE:
      return text ? new text::Rotator(editor, text) : nullptr;
    case Hit::TEXT_MOVE:
      return text ? new text::Mover(editor, text) : nullptr;
    case Hit::NONE:
      break;
  }
  return nullptr;
}

}  // namespace editor::shape
