#pragma once
// The makers and hit tests of the curves tracks: curves, fills, separators, labels, depth marks,
// edges, statistics intervals and rulers. Makers offers nothing, so a test's makers override
// what they need; TrackMakers makes the track's own handlers.

#include <limits>

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyCurves;
class DepthMark;
namespace curve {
class ClassicRuller;
class NoZeroRuller;
}  // namespace curve
}  // namespace krb

namespace editor::block::body::curves {

// The curves' rulers, labels, fill lines, lines and fills; the depth marks; the edges and the
// statistics intervals. Offers nothing: every maker gives null, every hit test false.
class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* curves_data_handler(Editor, krb::BodyCurves&) { return nullptr; }
  virtual krb::curve::ClassicRuller* classic_ruller_at(Editor, Curve&, P) { return nullptr; }
  virtual krb::curve::NoZeroRuller* no_zero_ruller_at(Editor, Curve&, P) { return nullptr; }
  virtual bool hit_ruller_first_mark(Editor, krb::BodyCurves&, krb::curve::ClassicRuller&, P)
  {
    return false;
  }
  virtual bool hit_ruller_second_mark(Editor, krb::BodyCurves&, krb::curve::ClassicRuller&, P)
  {
    return false;
  }
  // mark: 0 the first labelled mark, 1 the second.
  virtual Handler* classic_ruller_mark_handler(Editor, krb::BodyCurves&, Curve&,
                                               krb::curve::ClassicRuller&, int)
  {
    return nullptr;
  }
  virtual Handler* classic_ruller_handler(Editor, krb::BodyCurves&, Curve&,
                                          krb::curve::ClassicRuller&)
  {
    return nullptr;
  }
  virtual Handler* no_zero_ruller_handler(Editor, krb::BodyCurves&, Curve&,
                                          krb::curve::NoZeroRuller&)
  {
    return nullptr;
  }
  virtual bool hit_label(const Curve&, P) { return false; }
  virtual Handler* label_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_separator(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* separator_handler(Editor, krb::BodyCurves&, Curve&, P) { return nullptr; }
  virtual bool hit_curve(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  // How far a hit curve lies from the point, so that the nearest of several is picked;
  // infinity for no hit.
  virtual double curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p)
  {
    return hit_curve(e, b, c, p) ? 0 : std::numeric_limits<double>::infinity();
  }
  virtual Handler* curve_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_hi_fill(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* hi_fill_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }
  virtual bool hit_lo_fill(Editor, krb::BodyCurves&, Curve&, P) { return false; }
  virtual Handler* lo_fill_handler(Editor, krb::BodyCurves&, Curve&) { return nullptr; }

  virtual bool hit_mark_text(const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_left(Editor, const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_right(Editor, const krb::DepthMark&, P) { return false; }
  virtual bool hit_mark_line(Editor, const krb::DepthMark&, P) { return false; }
  virtual Handler* mark_text_handler(Editor, krb::BodyCurves&, krb::DepthMark&) { return nullptr; }
  virtual Handler* mark_left_pos_handler(Editor, krb::BodyCurves&, krb::DepthMark&)
  {
    return nullptr;
  }
  virtual Handler* mark_right_pos_handler(Editor, krb::BodyCurves&, krb::DepthMark&)
  {
    return nullptr;
  }
  virtual Handler* mark_move_handler(Editor, krb::BodyCurves&, krb::DepthMark&) { return nullptr; }

  // range_handler gives the title's handler when the point is on the range's title.
  virtual Handler* curves_edge_handler(Editor, krb::BodyCurves&, Edge&, P) { return nullptr; }
  virtual Handler* curves_range_handler(Editor, krb::BodyCurves&, Range&, P) { return nullptr; }
};

// Makes the track's own handlers.
class TrackMakers : public virtual Makers {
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

  Handler* curves_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p) override;
  // The title handler on the interval's title, else the interval's handler.
  Handler* curves_range_handler(Editor e, krb::BodyCurves& b, Range& range, P p) override;
};

}  // namespace editor::block::body::curves
