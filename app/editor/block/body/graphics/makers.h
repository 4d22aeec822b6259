#pragma once
// The makers of the graphics tracks: the track's handler and the shapes under the pointer.
// Each method overrides one maker or hit test of Handlers; the tracks' combined makers inherit
// every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::graphics {

class Makers : public virtual Handlers {
 public:
  Handler* graphics_edit_handler(Editor editor, krb::BodyGraphics& block) override;
  Handler* find_shape_handler(Editor editor, krb::BodyGraphics& block, P point) override;
};

}  // namespace editor::block::body::graphics
