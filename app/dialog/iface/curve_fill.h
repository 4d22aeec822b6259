#pragma once
// "Curve fill": the fill value of a curve, its low and high brushes and its separation line.

namespace krb::curve {
class Curve;
}

namespace dialog {

class CurveFill {
 public:
  virtual ~CurveFill() = default;

  // Shows curve's fill.
  virtual void set_up(const krb::curve::Curve& curve) = 0;
  // wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // Writes the fill value (NaN when its field is empty), both brushes and the separation pen
  // (gx::Pen::Transparent when the line is switched off) into curve.
  virtual void apply(krb::curve::Curve& curve) const = 0;
};

}  // namespace dialog
