/*
 * Decides which handler a point in a curves track gets. The offer functions hold the order of
 * precedence: offer_data asks the curves, then the depth marks, and turns to the statistics
 * intervals only if the selector still has no candidate. The small members after them are the hit
 * tests and handler factories these rules call; the tests forward to free functions of the same
 * name, so precedence can change without touching geometry. Several loops offer for every match on
 * purpose and count on a later offer replacing an earlier one.
 */
#include "editor/block/body/curves/kind.h"

#include <cmath>
#include <limits>

#include <wx/intl.h>

#include <krb/block/body_curves.h>
#include <krb/curve/ruller.h>

#include "action/curves.h"
#include "editor/block/body/curves/fill_handler.h"
#include "editor/block/body/curves/import_panel.h"
#include "editor/block/body/curves/label_handler.h"
#include "editor/block/body/curves/mark_handler.h"
#include "editor/block/body/curves/range_handler.h"
#include "editor/block/body/curves/ruller_handler.h"
#include "editor/block/body/frame/curves_edge_handler.h"
#include "editor/block/body/handlers.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body::curves {

Kind::Kind()
{
  // wxTRANSLATE only marks the text for the message catalogue; the string stored here is still
  // untranslated.
  add = {7001, wxTRANSLATE("Add curves")};
  takes_table<krb::BodyCurves, BodyCurvesPanel, action::import_curves_data>();
}

void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyCurves>(track);
  offer_curves(s, b);
  // Marks are offered after the curves, so a mark lying over a curve is the later offer. The loop
  // doesn't stop at a hit either, which favours the later of two overlapping marks.
  for (krb::DepthMark& mark : b.marks()) offer_mark(s, b, mark);
  // Edges, ranges and the column itself only where nothing at all was offered.
  if (s.candidate) return;
  // The callbacks let the shared interval code create this track's handlers. Both pass the point
  // on: the range handler depends on whether it falls on the title, and the edge handler takes it
  // as an argument.
  offer_intervals(
      s, b, [&](Edge& edge) { return statistics_edge_handler(s.editor, b, edge, s.point); },
      [&](Range& range) {
        s.offer(statistics_range_handler(s.editor, b, range, s.point), mode::Cursor::Arrow);
      });
}

void Kind::offer_edge(mode::Selector& s, krb::BodyBlock& track) const
{
  offer_edges(s, track_of<krb::BodyCurves>(track));
}

// The first rule of a curve's own objects that applies (rulers, label, fill line): each is
// picked by its ink, which lies over the lines.
bool Kind::offer_curve_object(mode::Selector& s, krb::BodyCurves& b, Curve& c) const
{
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  // The two ticks are tested only on a ruler already found at the point, and before the ruler as a
  // whole. Offering the ruler first would leave no way to drag a single tick.
  if (krb::curve::ClassicRuller* r = classic_ruller_at(e, c, p)) {
    if (hit_ruller_first_mark(e, b, *r, p))
      s.offer(classic_ruller_mark_handler(e, b, c, *r, 0), mode::Cursor::SizeWE);
    else if (hit_ruller_second_mark(e, b, *r, p))
      s.offer(classic_ruller_mark_handler(e, b, c, *r, 1), mode::Cursor::SizeWE);
    else
      s.offer(classic_ruller_handler(e, b, c, *r), mode::Cursor::Moving);
  } else if (krb::curve::NoZeroRuller* r = no_zero_ruller_at(e, c, p)) {
    s.offer(no_zero_ruller_handler(e, b, c, *r), mode::Cursor::Moving);
  } else if (hit_label(c, p)) {
    s.offer(label_handler(e, b, c), mode::Cursor::Moving);
  } else if (hit_separator(e, b, c, p)) {
    s.offer(separator_handler(e, b, c, p), mode::Cursor::SizeWE);
  } else {
    return false;
  }
  return true;
}

// A curve's fill under the point, the high side first.
bool Kind::offer_curve_fill(mode::Selector& s, krb::BodyCurves& b, Curve& c) const
{
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  // The fill tests count a polygon's border as inside, so a point on a border common to both sides
  // matches both; this order gives it to the high side.
  if (hit_hi_fill(e, b, c, p))
    s.offer(hi_fill_handler(e, b, c), mode::Cursor::Arrow);
  else if (hit_lo_fill(e, b, c, p))
    s.offer(lo_fill_handler(e, b, c), mode::Cursor::Arrow);
  else
    return false;
  return true;
}

// What of the curves lies under the point: a ruler, label or fill line (of the later curve
// where several do); else the drawn line nearest to the point, the later curve at equal
// distance; else a fill (the later curve's, drawn over the earlier).
void Kind::offer_curves(mode::Selector& s, krb::BodyCurves& b) const
{
  bool object = false;
  // The call must stay on the left of the "or". With the operands swapped, the first hit would
  // short-circuit the rest and the earlier curve would win instead of the later one.
  for (Curve& c : b.curves()) object = offer_curve_object(s, b, c) || object;
  if (object) return;
  Curve* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (Curve& c : b.curves()) {
    const double d = curve_distance(s.editor, b, c, s.point);
    // "<=" lets the later curve win a tie: distances 0.4, 0.2 and 0.2 select the third. A NaN
    // distance never passes the comparison.
    if (d <= best) {
      best = d;
      nearest = &c;
    }
  }
  // Since infinity <= infinity holds, nearest can be set although no line is near the point. Only
  // a finite best distance proves a hit; without this test the fills would never get their turn.
  if (nearest && std::isfinite(best)) {
    s.offer(curve_handler(s.editor, b, *nearest), mode::Cursor::SizeWE);
    return;
  }
  // The result is ignored and every curve is asked, so with overlapping fills the last offer is
  // the one of the curve drawn on top.
  for (Curve& c : b.curves()) offer_curve_fill(s, b, c);
}

// The first rule of a depth mark that applies (text, ends, line).
void Kind::offer_mark(mode::Selector& s, krb::BodyCurves& b, krb::DepthMark& mark) const
{
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  // The ends come before the line because they are part of it; tested the other way round, the
  // line could take presses meant for an end and the mark would move instead of changing its
  // extent.
  if (hit_mark_text(mark, p))
    s.offer(mark_text_handler(e, b, mark), mode::Cursor::Moving);
  else if (hit_mark_left(e, mark, p))
    s.offer(mark_left_pos_handler(e, b, mark), mode::Cursor::Moving);
  else if (hit_mark_right(e, mark, p))
    s.offer(mark_right_pos_handler(e, b, mark), mode::Cursor::Moving);
  else if (hit_mark_line(e, mark, p))
    s.offer(mark_move_handler(e, b, mark), mode::Cursor::SizeNS);
}

krb::curve::ClassicRuller* Kind::classic_ruller_at(Editor e, Curve& c, P p) const
{
  // The qualification is needed: without it the name would find this member, which takes the same
  // arguments, and the call would recurse without end. The same holds for the other forwarding
  // members below.
  return curves::classic_ruller_at(e, c, p);
}

krb::curve::NoZeroRuller* Kind::no_zero_ruller_at(Editor e, Curve& c, P p) const
{
  return curves::no_zero_ruller_at(e, c, p);
}

// The selectors test the first tick of the ruler they found; the curve is the ruler's owner.
bool Kind::hit_ruller_first_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                 P p) const
{
  // The owner is found by comparing addresses, so r must be the ruler object held by a curve of
  // this very track; a copy, or a ruler of another track, gives false.
  for (const Curve& c : b.curves())
    if (c.ruller() == &r) return curves::hit_ruller_first_mark(e, c, r, p);
  return false;
}

bool Kind::hit_ruller_second_mark(Editor e, krb::BodyCurves& b, krb::curve::ClassicRuller& r,
                                  P p) const
{
  // The same search for the owner as for the first tick, followed by the test of the second.
  for (const Curve& c : b.curves())
    if (c.ruller() == &r) return curves::hit_ruller_second_mark(e, c, r, p);
  return false;
}

Handler* Kind::classic_ruller_mark_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                           krb::curve::ClassicRuller& r, int mark) const
{
  // The mark index is 0 for the first tick and 1 for the second, as offer_curve_object passes it.
  return new ClassicRullerMarkHandler(e, &b, &c, &r, mark);
}

Handler* Kind::classic_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                      krb::curve::ClassicRuller& r) const
{
  return new ClassicRullerHandler(e, &b, &c, &r);
}

Handler* Kind::no_zero_ruller_handler(Editor e, krb::BodyCurves& b, Curve& c,
                                      krb::curve::NoZeroRuller& r) const
{
  return new NoZeroRullerHandler(e, &b, &c, &r);
}

bool Kind::hit_label(const Curve& c, P p) const
{
  // This test gets no editor, and so no canvas to ask for a pick tolerance, unlike the test for
  // the separator.
  return curves::hit_label(c, p);
}

Handler* Kind::label_handler(Editor e, krb::BodyCurves& b, Curve& c) const
{
  return new LabelHandler(e, &b, &c);
}

bool Kind::hit_separator(Editor e, krb::BodyCurves& b, Curve& c, P p) const
{
  return curves::hit_separator(e, b, c, p);
}

Handler* Kind::separator_handler(Editor e, krb::BodyCurves& b, Curve& c, P p) const
{
  // The press point becomes the anchor of the value text, which therefore has a place before the
  // first drag event arrives.
  return new SeparatorHandler(e, &b, &c, p);
}

double Kind::curve_distance(Editor e, krb::BodyCurves& b, Curve& c, P p) const
{
  // offer_curves treats any finite result as a hit, however large, so a curve out of reach has to
  // be reported as infinity or NaN.
  return curves::curve_distance(e, b, c, p);
}

Handler* Kind::curve_handler(Editor e, krb::BodyCurves& b, Curve& c) const
{
  // The plain CurveHandler serves the line itself; the handlers for fills and separator derive
  // from it and share its remaining mouse handling.
  return new CurveHandler(e, &b, &c);
}

bool Kind::hit_hi_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) const
{
  return curves::hit_hi_fill(e, b, c, p);
}

Handler* Kind::hi_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) const
{
  // Differs from the low side's handler only in the flag it gives FillHandler, which selects the
  // polygons to outline and the brush to read or write.
  return new HiFillHandler(e, &b, &c);
}

bool Kind::hit_lo_fill(Editor e, krb::BodyCurves& b, Curve& c, P p) const
{
  return curves::hit_lo_fill(e, b, c, p);
}

Handler* Kind::lo_fill_handler(Editor e, krb::BodyCurves& b, Curve& c) const
{
  return new LoFillHandler(e, &b, &c);
}

bool Kind::hit_mark_text(const krb::DepthMark& mark, P p) const
{
  return curves::hit_mark_text(mark, p);
}

bool Kind::hit_mark_left(Editor e, const krb::DepthMark& mark, P p) const
{
  return curves::hit_mark_left(e, mark, p);
}

bool Kind::hit_mark_right(Editor e, const krb::DepthMark& mark, P p) const
{
  return curves::hit_mark_right(e, mark, p);
}

bool Kind::hit_mark_line(Editor e, const krb::DepthMark& mark, P p) const
{
  return curves::hit_mark_line(e, mark, p);
}

// The four mark factories pass the address of the mark inside the track's list, so an edit reaches
// the document's own mark and not a copy.
Handler* Kind::mark_text_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const
{
  return new MarkTextHandler(e, &b, &mark);
}

Handler* Kind::mark_left_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const
{
  return new MarkLeftPosHandler(e, &b, &mark);
}

Handler* Kind::mark_right_pos_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const
{
  return new MarkRightPosHandler(e, &b, &mark);
}

Handler* Kind::mark_move_handler(Editor e, krb::BodyCurves& b, krb::DepthMark& mark) const
{
  return new MarkMoveHandler(e, &b, &mark);
}

Handler* Kind::statistics_range_handler(Editor e, krb::BodyCurves& b, Range& range, P p) const
{
  // The title is tested first and the rest of the range is the fallback, so a handler is returned
  // for any range passed in.
  if (hit_range_title(b, range, p)) return new TitleHandler(e, &b, &range);
  return new RangeHandler(e, &b, &range);
}

Handler* Kind::statistics_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p) const
{
  return new frame::CurvesEdgeHandler(e, &b, &edge, p);
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  // The track passed in must be a curves track, as track_of is asked for that type. The new
  // handler refers to the track as a whole and to none of its curves or marks.
  return new DataHandler(e, &track_of<krb::BodyCurves>(track));
}

}  // namespace editor::block::body::curves
