#pragma once
// The makers and hit tests of the curves tracks: curves, fills, separators, labels, depth marks,
// statistics intervals and rulers. Each method overrides one maker or hit test of Handlers; the
// tracks' combined makers inherit every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::curves {

class Makers : public virtual Handlers {
 public:
  Handler* curves_data_handler(Editor e, krb::BodyCurves& b) override;
  krb::curve::ClassicRuller* classic_ruller_at(Editor e, Curve& c, P p) override;
  krb::curve::NoZeroRuller* no_zero_ruller_at(Editor e, Curve& c, P p) override;
  bool hit_ruller_first_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                             P p) override;
  bool hit_ruller_second_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                              P p) override;
  Handler* classic_ruller_mark_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                       krb::curve::ClassicRuller& r, int mark) override;
  Handler* classic_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                  krb::curve::ClassicRuller& r) override;
  Handler* no_zero_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                  krb::curve::NoZeroRuller& r) override;
  bool hit_label(const Curve& c, P p) override;
  Handler* label_handler(Editor e, krb::BodyCurves& b, Curve& c) override;
  bool hit_separator(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  Handler* separator_handler(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  bool hit_curve(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  double curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  Handler* curve_handler(Editor e, krb::BodyCurves& b, Curve& c) override;
  bool hit_hi_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  Handler* hi_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) override;
  bool hit_lo_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) override;
  Handler* lo_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) override;

  bool hit_mark_text(const krb::DepthMark& mark, P p) override;
  bool hit_mark_left(Editor e, const krb::DepthMark& mark, P p) override;
  bool hit_mark_right(Editor e, const krb::DepthMark& mark, P p) override;
  bool hit_mark_line(Editor e, const krb::DepthMark& mark, P p) override;
  Handler* mark_text_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) override;
  Handler* mark_left_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) override;
  Handler* mark_right_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) override;
  Handler* mark_move_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) override;

  // The title handler on the interval's title, else the interval's handler.
  Handler* curves_range_handler(Editor e, krb::BodyCurves& b, Range& range, P p) override;
};

}  // namespace editor::block::body::curves
