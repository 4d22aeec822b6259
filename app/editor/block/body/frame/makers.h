#pragma once
// The makers of the body's frame (move, resize, sub-blocks, structure and no-data menus) and of the
// range edges of every track kind. Each method overrides one maker or hit test of Handlers; the
// tracks' combined makers inherit every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::frame {

class Makers : public virtual Handlers {
 public:
};

}  // namespace editor::block::body::frame
