#pragma once
// The makers of the rock, text, table and depth-ruler tracks.
// Each method overrides one maker or hit test of Handlers; the tracks' combined makers inherit
// every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::columns {

class Makers : public virtual Handlers {
 public:
};

}  // namespace editor::block::body::columns
