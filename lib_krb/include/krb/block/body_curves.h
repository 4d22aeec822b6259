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
  // its look (arrange_looks(0)) and stacks their names and rulers (stack(0)).
  void arrange();
  // Gives the curves from first on their preset's look and scale (Curve::arrange). A curve
  // whose name has no preset (Curve::has_preset) is then fitted to the track as laid out: the
  // core of its values (0.5th to 99.5th percentile) spans the track from its left edge, on
  // the smallest scale of its list at which it fits with its low end on a whole ruler step
  // or a part of one, or by whole decades on a logarithmic scale where its values are all
  // above 0 and span more than three decades; its name at the left edge and its ruler's
  // marks over the track. It takes the first pen of a palette whose colour no other curve of
  // the track has, else whose colour and dash none has; the palette's colours come in ever
  // further dash patterns, so that no two curves share a look. A curve of a preset keeps its
  // preset's scale, position and colour, and takes the next dash where a curve before it has
  // that colour and dash. A curve without a value gets no ruler, and no pen of the palette.
  void arrange_looks(std::size_t first);
  // Places the name and the ruler of every curve from first on together: the ruler with the
  // name just above it, touching. In the order of the curves, each such pair is stacked
  // upward from the track's first data depth, above the pairs before it and off everything of
  // the curves before first, as long as it fits below the track's top; from the first pair
  // that does not on, each pair starts at its curve's first data depth (the track's top when
  // that is not shown) and goes down to the first place where it overlaps nothing placed so
  // far. Positions only (the track is laid out first, the views wait for the next layout).
  void stack(std::size_t first = 0);
  // The height in mm that stack() needs above the track's first data depth for the names
  // and rulers of the curves from first on, as the track is laid out now.
  double heading_room(std::size_t first = 0);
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
