#pragma once
// One curve of a curves track: its hit test, its highlight, its sideways drag glued to the
// track's vertical grid lines and committed on the snap step, its pen and its popup items.
// The fill, separator, label and ruler handlers derive from it.

#include <memory>

#include <gx/core/geometry.h>

#include "editor/block/body/curves/data_handler.h"

namespace krb::curve {
class Curve;
class Ruller;
}  // namespace krb::curve

namespace editor::block::body::curves {

// The curve's values over the depths within the pick tolerance of the point's y; both ends
// NaN outside the track's rectangle.
gx::Range values_near(const DocumentEditor* editor, const krb::BodyCurves& track,
                      const krb::curve::Curve& curve, const gx::Point2& point);

// How far the point lies from the curve as it is drawn (its laid-out lines, wrapped into the
// track, segments between samples included), when that is within the pick tolerance (the
// same pixels at every zoom); otherwise, and outside the track, infinity. Picking by what is drawn
// finds a curve between samples far apart and on scales that run either way.
double curve_distance(const DocumentEditor* editor, const krb::BodyCurves& track,
                      const krb::curve::Curve& curve, const gx::Point2& point);

// The point lies within the pick tolerance of the drawn curve (curve_distance).
bool hit_curve(const DocumentEditor* editor, const krb::BodyCurves& track,
               const krb::curve::Curve& curve, const gx::Point2& point);

class CurveHandler : public DataHandler, public PenHandler, public editor::CurveHandler {
 public:
  CurveHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve);

  // The curve's line with its pen twice as wide, the line at its scale origin and its ruler,
  // moved by the sideways drag.
  void draw(gx::gui::Graphics& g) const override;
  // DRAG previews, LEFT_UP commits "moving" (position and preset); other kinds false.
  bool mouse(const Mouse& m) override;
  // The track menu, then "Add classic ruler" / "Add no zero ruler" (without a ruler),
  // "Shift depth" and "Remove".
  bool menu(Menu& m) override;
  // Removes the curve ("removing") and leaves the track's DataHandler active.
  bool remove() override;
  void cancel() override;

  // The curve's pen; set_pen records "changing pen style" and writes the preset too.
  void set_pen(const gx::Pen& pen) override;
  const gx::Pen& pen() override;

  krb::curve::Curve* curve() override { return m_curve; }
  krb::BodyCurves* block() override { return track; }

  // Gives the curve ruller (owned; null: none) through the command, which drops the active
  // handler first: this handler is gone afterwards when it was the active one.
  void set_ruller(std::unique_ptr<krb::curve::Ruller> ruller);

  // The drag offset, page mm.
  double dx = 0;
  double dy = 0;

 protected:
  krb::curve::Curve* m_curve;
};

}  // namespace editor::block::body::curves
