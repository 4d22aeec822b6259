#pragma once
// The makers of the graphics tracks: the track's handler and the shapes under the pointer.
// Makers offers nothing (every maker gives null), so a test's makers override what they need;
// TrackMakers makes the track's own handlers.

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyGraphics;
}

namespace editor::block::body::graphics {

class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* graphics_edit_handler(Editor, krb::BodyGraphics&) { return nullptr; }
  virtual Handler* find_shape_handler(Editor, krb::BodyGraphics&, P) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* graphics_edit_handler(Editor editor, krb::BodyGraphics& block) override;
  Handler* find_shape_handler(Editor editor, krb::BodyGraphics& block, P point) override;
};

}  // namespace editor::block::body::graphics
