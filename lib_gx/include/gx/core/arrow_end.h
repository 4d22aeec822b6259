#pragma once

namespace gx {

// The head of an arrow: how far back along the shaft it reaches and how far it spreads to
// each side of the shaft, both in mm. The defaults are those the stored shapes fall back on.
struct ArrowEnd {
  double length = 3.0;
  double width = 1.0;
  bool closed = false;  // a filled triangle rather than two strokes
};

}  // namespace gx
