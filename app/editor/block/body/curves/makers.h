#pragma once
// The makers and hit tests of the curves tracks: curves, fills, separators, labels, depth marks, statistics intervals and rulers.
// Each method overrides one maker or hit test of Handlers; the tracks' combined makers inherit
// every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::curves {

class Makers : public virtual Handlers {
 public:
};

}  // namespace editor::block::body::curves
