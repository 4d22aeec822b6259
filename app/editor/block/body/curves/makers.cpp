/*
 * Ties the virtual hit tests and makers of the curves tracks to the free functions and handler
 * classes that do the work. The hit tests pass their arguments on to the function of the same
 * name; the curves:: in front is needed, since for one such as hit_label the bare name would find
 * the member again and recurse without end. The makers return a new handler by bare pointer and
 * keep no record of it, so the caller must take it over.
 */
#include "editor/block/body/curves/makers.h"

#include <krb/block/body_curves.h>
#include <krb/curve/ruller.h>

#include "editor/block/body/curves/fill_handler.h"
#include "editor/block/body/curves/label_handler.h"
#include "editor/block/body/curves/mark_handler.h"
#include "editor/block/body/curves/range_handler.h"
#include "editor/block/body/curves/ruller_handler.h"
#include "editor/block/body/frame/curves_edge_handler.h"

namespace editor::block::body::curves {

Handler* TrackMakers::curves_data_handler(Editor e, krb::BodyCurves& b)
{
  return new DataHandler(e, &b);
}

krb::curve::ClassicRuller* TrackMakers::classic_ruller_at(Editor e, Curve& c, P p)
{
  return curves::classic_ruller_at(e, c, p);
}

krb::curve::NoZeroRuller* TrackMakers::no_zero_ruller_at(Editor e, Curve& c, P p)
{
  return curves::no_zero_ruller_at(e, c, p);
}

// The selectors test the first tick of the ruler they found; the curve is the ruler's owner.
bool TrackMakers::hit_ruller_first_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                        P p)
{
  // The owner is found by address: a ruler that no curve of b holds gives false, even if its
  // values equal another's.
  for (const Curve& c : b.curves())
    if (c.ruller() == &r) return curves::hit_ruller_first_mark(e, c, r, p);
  return false;
}

bool TrackMakers::hit_ruller_second_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                         P p)
{
  for (const Curve& c : b.curves())
    if (c.ruller() == &r) return curves::hit_ruller_second_mark(e, c, r, p);
  return false;
}

Handler* TrackMakers::classic_ruller_mark_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                                  krb::curve::ClassicRuller& r, int mark)
{
  // mark goes on unchecked, so the caller must keep to 0 or 1.
  return new ClassicRullerMarkHandler(e, &b, &c, &r, mark);
}

Handler* TrackMakers::classic_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                             krb::curve::ClassicRuller& r)
{
  return new ClassicRullerHandler(e, &b, &c, &r);
}

Handler* TrackMakers::no_zero_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                             krb::curve::NoZeroRuller& r)
{
  return new NoZeroRullerHandler(e, &b, &c, &r);
}

bool TrackMakers::hit_label(const Curve& c, P p)
{
  return curves::hit_label(c, p);
}

Handler* TrackMakers::label_handler(Editor e, krb::BodyCurves& b, Curve& c)
{
  return new LabelHandler(e, &b, &c);
}

bool TrackMakers::hit_separator(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return curves::hit_separator(e, b, c, p);
}

Handler* TrackMakers::separator_handler(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return new SeparatorHandler(e, &b, &c, p);
}

// curve_distance below does not go through this test, as the one in Makers does, so a subclass
// that overrides hit_curve must override curve_distance too if the two are to agree.
bool TrackMakers::hit_curve(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return curves::hit_curve(e, b, c, p);
}

// Replaces the 0 or infinity of Makers with a real distance. With 0 for every hit, two curves
// under the point would tie and the nearer could not be told.
double TrackMakers::curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return curves::curve_distance(e, b, c, p);
}

Handler* TrackMakers::curve_handler(Editor e, krb::BodyCurves& b, Curve& c)
{
  return new CurveHandler(e, &b, &c);
}

bool TrackMakers::hit_hi_fill(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return curves::hit_hi_fill(e, b, c, p);
}

Handler* TrackMakers::hi_fill_handler(Editor e, krb::BodyCurves& b, Curve& c)
{
  return new HiFillHandler(e, &b, &c);
}

bool TrackMakers::hit_lo_fill(Editor e, krb::BodyCurves& b, Curve& c, P p)
{
  return curves::hit_lo_fill(e, b, c, p);
}

Handler* TrackMakers::lo_fill_handler(Editor e, krb::BodyCurves& b, Curve& c)
{
  return new LoFillHandler(e, &b, &c);
}

// No editor is needed here: the text rectangle is tested as it is, while the line and its ends
// take a pick tolerance from the editor's canvas.
bool TrackMakers::hit_mark_text(const krb::DepthMark& mark, P p)
{
  return curves::hit_mark_text(mark, p);
}

bool TrackMakers::hit_mark_left(Editor e, const krb::DepthMark& mark, P p)
{
  return curves::hit_mark_left(e, mark, p);
}

bool TrackMakers::hit_mark_right(Editor e, const krb::DepthMark& mark, P p)
{
  return curves::hit_mark_right(e, mark, p);
}

bool TrackMakers::hit_mark_line(Editor e, const krb::DepthMark& mark, P p)
{
  return curves::hit_mark_line(e, mark, p);
}

// mark must be an element of b.marks(), not a copy: MarkHandler turns its address into an index
// into that list. The same holds for the three mark makers below.
Handler* TrackMakers::mark_text_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark)
{
  return new MarkTextHandler(e, &b, &mark);
}

Handler* TrackMakers::mark_left_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark)
{
  return new MarkLeftPosHandler(e, &b, &mark);
}

Handler* TrackMakers::mark_right_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark)
{
  return new MarkRightPosHandler(e, &b, &mark);
}

Handler* TrackMakers::mark_move_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark)
{
  return new MarkMoveHandler(e, &b, &mark);
}

Handler* TrackMakers::curves_range_handler(Editor e, krb::BodyCurves& b, Range& range, P p)
{
  // The title goes before the interval; a title whose rectangle is undefined counts as not hit and
  // leaves the interval's handler.
  if (hit_range_title(b, range, p)) return new TitleHandler(e, &b, &range);
  return new RangeHandler(e, &b, &range);
}

Handler* TrackMakers::curves_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p)
{
  return new frame::CurvesEdgeHandler(e, &b, &edge, p);
}

}  // namespace editor::block::body::curves
