#pragma once
// The row of the curves tracks: in Data mode their curves' rulers, labels, fill lines, lines and
// fills, the depth marks, the statistics edges and intervals, and the track itself.

#include <krb/curve/curve.h>

#include "editor/block/body/kinds.h"

namespace krb {
class BodyCurves;
class DepthMark;
namespace curve {
class ClassicRuller;
class NoZeroRuller;
}  // namespace curve
}  // namespace krb

namespace editor::block::body::curves {

class Kind : public TableKind {
 public:
  using Curve = krb::curve::Curve;

  Kind();
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;
  // Of the curves' own objects, the later curve's; else the nearest line; else a fill; then
  // the depth marks over them; edges, intervals and the track only where nothing was offered.
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  void offer_edge(mode::Selector& s, krb::BodyBlock& track) const override;

  virtual krb::curve::ClassicRuller* classic_ruller_at(Editor e, Curve& c, P p) const;
  virtual krb::curve::NoZeroRuller* no_zero_ruller_at(Editor e, Curve& c, P p) const;
  virtual bool hit_ruller_first_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                     P p) const;
  virtual bool hit_ruller_second_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                      P p) const;
  // mark: 0 the first labelled mark, 1 the second.
  virtual Handler* classic_ruller_mark_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                               krb::curve::ClassicRuller& r, int mark) const;
  virtual Handler* classic_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                          krb::curve::ClassicRuller& r) const;
  virtual Handler* no_zero_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                          krb::curve::NoZeroRuller& r) const;
  virtual bool hit_label(const Curve& c, P p) const;
  virtual Handler* label_handler(Editor e, krb::BodyCurves& b, Curve& c) const;
  virtual bool hit_separator(Editor e, krb::BodyCurves& b, Curve& c, P p) const;
  virtual Handler* separator_handler(Editor e, krb::BodyCurves& b, Curve& c, P p) const;
  // How far a hit curve lies from the point, so that the nearest of several is picked;
  // infinity for no hit.
  virtual double curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p) const;
  virtual Handler* curve_handler(Editor e, krb::BodyCurves& b, Curve& c) const;
  virtual bool hit_hi_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) const;
  virtual Handler* hi_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) const;
  virtual bool hit_lo_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) const;
  virtual Handler* lo_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) const;

  virtual bool hit_mark_text(const krb::DepthMark& mark, P p) const;
  virtual bool hit_mark_left(Editor e, const krb::DepthMark& mark, P p) const;
  virtual bool hit_mark_right(Editor e, const krb::DepthMark& mark, P p) const;
  virtual bool hit_mark_line(Editor e, const krb::DepthMark& mark, P p) const;
  virtual Handler* mark_text_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const;
  virtual Handler* mark_left_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const;
  virtual Handler* mark_right_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const;
  virtual Handler* mark_move_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const;

  virtual Handler* statistics_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p) const;
  // The title handler on the interval's title, else the interval's handler.
  virtual Handler* statistics_range_handler(Editor e, krb::BodyCurves& b, Range& range, P p) const;

 private:
  bool offer_curve_object(mode::Selector& s, krb::BodyCurves& b, Curve& c) const;
  bool offer_curve_fill(mode::Selector& s, krb::BodyCurves& b, Curve& c) const;
  void offer_curves(mode::Selector& s, krb::BodyCurves& b) const;
  void offer_mark(mode::Selector& s, krb::BodyCurves& b, krb::DepthMark& mark) const;
};

}  // namespace editor::block::body::curves
