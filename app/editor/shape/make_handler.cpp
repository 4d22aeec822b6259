#include <gx/shape2/shape.h>

#include "editor/shape/mode_edit.h"
#include "editor/shape/shape_selector.h"

namespace editor::shape {
namespace {

// Selects a line shape and offers the common commands.
class LinePick : public LineShapeSelector {
 public:
  using LineShapeSelector::LineShapeSelector;
};

}  // namespace

Handler* make_handler(ShapeEditor* editor, const Hit& hit)
{
  if (hit.kind == Hit::NONE || !hit.shape) return nullptr;
  if (auto* line = dynamic_cast<gx::shape2::LineShape*>(hit.shape))
    return new LinePick(editor, line);
  return new ShapeSelector(editor, hit.shape);
}

}  // namespace editor::shape
