#pragma once
// A curve's label: dragged (glued onto the track's top edge from inside and from above, the
// stored position snapped), renamed by a double click, hidden by Delete.

#include "editor/block/body/curves/curve_handler.h"

namespace editor::block::body::curves {

// The label's rectangle holds the point, whether or not the label is shown.
bool hit_label(const krb::curve::Curve& curve, const gx::Point2& point);

class LabelHandler : public CurveHandler {
 public:
  using CurveHandler::CurveHandler;

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // Hides the label ("removing") and leaves no active handler.
  bool remove() override;
};

}  // namespace editor::block::body::curves
