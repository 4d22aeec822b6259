#pragma once
// The curves track: well-log curves side by side on the body's depth axis, with a grid,
// depth marks and statistics intervals (CurveRange payloads in the track's chain). The track
// owns its curves and drives their layout.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/ptr_container/ptr_vector.hpp>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/block/body.h>
#include <krb/curve/curve.h>
#include <krb/depth_mark.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyCurves : public BodyRanges {
 public:
  // The font of curve labels and rulers, and the ruler step in mm.
  struct RullerStyle {
    RullerStyle();

    gx::Font font;  // "Arial" 12 pt black, aligned start / end
    std::int32_t step = 20;
  };
  // Owns its curves; a null curve is refused with boost::bad_pointer.
  using Curves = boost::ptr_vector<curve::Curve>;

  // Named "Curves", translated.
  BodyCurves();
  // The track part (the depth scaler at its defaults until the next layout), the chain with
  // its payloads, the marks, the grid, the ruller style and a clone of every curve. A null
  // clone raises boost::bad_pointer ("Null pointer in 'push_back()'").
  BodyCurves(const BodyCurves& other);

  void accept(Visitor& v) override { v.body_curves(*this); }
  void accept(ConstVisitor& v) const override { v.body_curves(*this); }
  Block* clone() const override { return new BodyCurves(*this); }
  // Lays out, in this order, every curve, the statistics interval of every range with a
  // CurveRange payload and every depth mark. Children are not updated.
  void update() override;
  // The same, with the curves' views left to be built through views (together with those of
  // other tracks).
  void update(curve::ViewJobs& views);
  // The union of the curves' depth ranges; {NaN, NaN} without a curve with data.
  gx::Range data_range() const override;

  // Lays the track out (the curves' views wait for the next layout), then gives every curve
  // its preset's look and scale, and separates their labels and rulers (separate()).
  void arrange();
  // Keeps the labels and rulers of the curves from first on off everything placed before
  // them: in the order of the curves, each label and then each ruler stays where it is when
  // it overlaps nothing placed so far (the earlier curves' labels and rulers, and its own
  // label), else it moves down to the first place below where it overlaps nothing. The
  // curves before first stay as they are. Positions only: a curve alone keeps its place
  // unless its ruler lies over its own label.
  void separate(std::size_t first = 0);
  // Every curve's look becomes the preset of its name.
  void arrange_save();
  // Deletes every curve, clears the chain (statistics ranges with their payloads and edges)
  // and drops every mark; the grid, the ruller style and the track's other settings stay.
  void clear();

  Curves& curves() { return m_curves; }
  const Curves& curves() const { return m_curves; }
  std::vector<DepthMark>& marks() { return m_marks; }
  const std::vector<DepthMark>& marks() const { return m_marks; }
  gx::Grid& grid() { return m_grid; }
  const gx::Grid& grid() const { return m_grid; }
  RullerStyle& ruller_style() { return m_ruller_style; }
  const RullerStyle& ruller_style() const { return m_ruller_style; }

 private:
  Curves m_curves;
  std::vector<DepthMark> m_marks;
  gx::Grid m_grid;
  RullerStyle m_ruller_style;
};

}  // namespace krb
