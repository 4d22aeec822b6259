#pragma once
// The two fills of a curve against its fill value and the line at that value (the
// separator). A fill takes a brush from the brush tool bar for its own side only; the
// separator is dragged sideways on the snap step and shows the value under the pointer.

#include <memory>
#include <vector>

#include "editor/block/body/curves/curve_handler.h"

namespace editor::block::body::curves {

// The point lies on the drawn fill of the high (low) side, inside one of its polygons; false
// for a curve without fill value.
bool hit_hi_fill(const DocumentEditor* editor, const krb::BodyCurves& track,
                 const krb::curve::Curve& curve, const gx::Point2& point);
bool hit_lo_fill(const DocumentEditor* editor, const krb::BodyCurves& track,
                 const krb::curve::Curve& curve, const gx::Point2& point);
// The point lies in the track, within the tolerance of the fill value's line, where the curve
// has values.
bool hit_separator(const DocumentEditor* editor, const krb::BodyCurves& track,
                   const krb::curve::Curve& curve, const gx::Point2& point);

class FillHandler : public CurveHandler, public BrushHandler {
 public:
  // Outlines the side's polygons dotted in white.
  void draw(gx::gui::Graphics& g) const override;
  // A double click opens the fill dialog; a fill is not dragged.
  bool mouse(const Mouse& m) override;

  // "changing brush" on this side only; the preset keeps its brush.
  void set_brush(const gx::Brush& brush) override;
  gx::Brush brush() override;

 protected:
  FillHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve, bool hi);

 private:
  bool m_hi;
};

class HiFillHandler : public FillHandler {
 public:
  HiFillHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve)
      : FillHandler(editor, track, curve, true)
  {
  }
};

class LoFillHandler : public FillHandler {
 public:
  LoFillHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve)
      : FillHandler(editor, track, curve, false)
  {
  }
};

class SeparatorHandler : public CurveHandler {
 public:
  SeparatorHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                   const gx::Point2& press);

  // The line at the pending value with the value written beside the anchor.
  void draw(gx::gui::Graphics& g) const override;
  // DRAG proposes a value at the snapped x inside the track; LEFT_UP commits "moving" and
  // answers true only when the value changed by 0.001 or more.
  bool mouse(const Mouse& m) override;

  // The separator pen ("changing pen style"; the preset keeps its pen).
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  // The fill value the drag proposes.
  double pending;
  // Where the value text goes: the press, then the pointer.
  gx::Point2 anchor;
};

}  // namespace editor::block::body::curves
