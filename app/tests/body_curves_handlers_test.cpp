// The handlers of a curves track on a real page: curve hit tests and drags, the highlight,
// pens and removal, the track menu, fills and separator, labels, depth marks, statistics
// intervals and rulers. Handlers are driven with mouse records; menus go through the UI
// service and are compared item by item.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <gx/gui/recording_graphics.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>
#include <krb/range/curve_range.h>

#include "action/curves.h"
#include "body_curves_fixture.h"
#include "data/clipboard.h"
#include "editor/block/body/curves/fill_handler.h"
#include "editor/block/body/curves/label_handler.h"
#include "editor/block/body/curves/mark_handler.h"
#include "editor/block/body/curves/range_handler.h"
#include "editor/block/body/curves/ruller_handler.h"

namespace {

namespace curves = editor::block::body::curves;
using curves_test::CurvesTrackTest;
using curves_test::Mouse;
using curves_test::step_curve;

using Items = std::vector<std::string>;

const auto constant = [](double v) { return [v](double) { return v; }; };

// The cast accepts classes derived from H as well, so a true answer for a general handler does not
// rule out a more specific one. With no active handler the cast of null gives false.
template <class H>
bool active_is(editor::Canvas& canvas)
{
  return dynamic_cast<H*>(canvas.active) != nullptr;
}

void set_clipboard_text(bool text)
{
  // The locker opens the clipboard for this scope and closes it on return, so the menus built
  // later can open it themselves. The clipboard takes over the data object, which must not be
  // deleted here.
  wxClipboardLocker lock;
  if (text)
    wxTheClipboard->SetData(new wxTextDataObject(wxS("1\t2")));
  else
    wxTheClipboard->Clear();
}

// The whole track menu in the "id label" form that popup() returns, with "-" for a separator. The
// order counts, since the lists are compared as vectors.
const std::vector<std::string> TrackMenu = {"5999 Import",
                                            "6000 Export",
                                            "-",
                                            "5032 Copy",
                                            "5033 Paste",
                                            "-",
                                            "6001 Clear",
                                            "-",
                                            "6004 Add mark",
                                            "-",
                                            "6002 Auto arrange",
                                            "6003 Save arrange",
                                            "-",
                                            "6008 Edit grid"};

std::vector<std::string> track_menu(bool paste)
{
  std::vector<std::string> items = TrackMenu;
  // Just the Paste item goes; the separators around the pair stay. The text must match the entry
  // in TrackMenu exactly, because erasing at end() is undefined.
  if (!paste) items.erase(std::find(items.begin(), items.end(), "5033 Paste"));
  return items;
}

// The first list is taken by value and extended, so a menu passed in as a constant stays unchanged
// for the next comparison.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Curves ----

TEST_F(CurvesTrackTest, CurveHitTestsFollowTheDrawnSpanWrappedIntoTheTrack)
{
  // Points are placed in multiples of the canvas's own tolerance, so the cases hold at any zoom:
  // 0.9 of it must hit and 1.1 must miss.
  const double t = tolerance();
  // A nearly vertical segment at 30 mm; values 1.5 widths right of the edge; values on
  // either edge of the track.
  auto& vertical = add_curve(step_curve(L"V", 0, constant(30)));
  // The track is 80 mm wide, so the value 120 is drawn at 120 - 80 = 40 mm, where the case below
  // looks for it.
  auto& far = add_curve(step_curve(L"F", 0, constant(120)));
  auto& right = add_curve(step_curve(L"R", 0, constant(80)));
  auto& left_edge = add_curve(step_curve(L"L", 0, constant(0)));
  struct Case {
    krb::curve::Curve* curve;
    gx::Point2 point;
    bool hit;
  };
  const Case cases[] = {
      {&vertical, at(30 - 0.9 * t, 150), true},
      {&vertical, at(30 + 0.9 * t, 150), true},
      {&vertical, at(30 + 1.1 * t, 150), false},
      {&far, at(40, 150), true},
      {&far, at(40 + 2 * t, 150), false},
      // A value exactly on the right edge is drawn one width over, on the left edge, and
      // picked there; a value on the left edge stays there.
      {&right, at(0.5 * t, 150), true},
      {&right, at(80 - 0.5 * t, 150), false},
      {&left_edge, at(0.5 * t, 150), true},
      {&left_edge, at(80 - 0.5 * t, 150), false},
      // Outside the track's rectangle nothing is hit, whatever the values.
      {&vertical, {left() + 30, y(100) - 5}, false},
      {&vertical, {left() - 50, y(150)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(curves::hit_curve(&editor(), track(), *c.curve, c.point), c.hit)
        << wxString(c.curve->name()) << " at x " << c.point.x - left();
}

TEST_F(CurvesTrackTest, CurveHitTestsAnswerNoHitWhereTheGeometryIsUndefined)
{
  // A single sample at 150 m carries the spike. Comparing doubles with == works here because
  // depths that go up by 0.5 from 100 are exact in binary.
  auto& spike = add_curve(step_curve(L"S", 0, [](double d) { return d == 150 ? 1e9 : 10; }));
  spike.value_scaler().set_scale(0.001f);
  auto& huge = add_curve(step_curve(L"H", 0, constant(1e300)));
  auto& infinite = add_curve(step_curve(L"I", 0, constant(INFINITY)));
  auto& flat = add_curve(step_curve(L"Z", 0, constant(10)));
  flat.value_scaler().set_scale(0);
  // The scales were changed after add_curve had laid the curves out, so the document is laid out
  // again before the hit tests read the geometry.
  lay_out();
  // A spike of 1e9 at a tiny scale lies whole widths away: found in one step.
  EXPECT_NO_FATAL_FAILURE(curves::hit_curve(&editor(), track(), spike, at(40, 150)));
  // An overflowing value, an infinite one and a scale of zero each leave no usable place on the
  // page. The point sits at 10 mm, and the answer has to be a plain no.
  for (krb::curve::Curve* c : {&huge, &infinite, &flat})
    EXPECT_FALSE(curves::hit_curve(&editor(), track(), *c, at(10, 150))) << wxString(c->name());
  // A track without width leaves nothing to wrap the values into, so even a point on its left edge
  // must miss.
  track().set_size(0);
  lay_out();
  EXPECT_FALSE(curves::hit_curve(&editor(), track(), spike, {left(), y(150)}));
}

TEST_F(CurvesTrackTest, CurveDragCommitsOnTheSnapStepIntoCurveAndPreset)
{
  // The curve is drawn at its position plus its value, 12.3 + 20 = 32.3 mm, which is where the
  // drags below take hold of it.
  auto& c = add_curve(step_curve(L"GR", 12.3, constant(20)));
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new curves::CurveHandler(&editor(), &track(), &c));
  // A drag shorter than 0.001 mm records nothing and is still consumed.
  EXPECT_TRUE(drag(*h, at(32.3, 150), at(32.3005, 150)));
  expect_nothing(before);
  // The drag asks for 12.3 + 4 = 16.3 mm; on the snap step of 0.5 that becomes 16.5. The preset of
  // the curve's name must receive the same snapped number.
  EXPECT_TRUE(drag(*h, at(32.3, 150), at(36.3, 150)));
  EXPECT_DOUBLE_EQ(c.position(), 16.5);
  EXPECT_DOUBLE_EQ(c.options().pos, 16.5);
  // The preview offset is back at zero after the commit; left in place, it would be added to the
  // new position in the next drawing.
  EXPECT_EQ(h->dx, 0);
  expect_one_step(L"moving");
  action::undo();
  // The curve is looked up afresh, as the undo replaces the document and c no longer belongs to
  // it.
  EXPECT_DOUBLE_EQ(track().curves().back().position(), 12.3);
}

// The preset of the curve's name in its stored form; "none" when there is none.
std::string preset_form(const std::wstring& name)
{
  const auto& presets = krb::options().curves;
  // Searched with find(), because indexing the map would create the missing preset and destroy the
  // very state that "none" reports.
  const auto found = presets.find(name);
  if (found == presets.end()) return "none";
  pugi::xml_document xml;
  found->second.write(xml.append_child("curve"));
  std::ostringstream out;
  xml.save(out, "", pugi::format_raw);
  return out.str();
}

TEST_F(CurvesTrackTest, EditsThatWriteThePresetPutItBackOnUndoAndReapplyItOnRedo)
{
  add_curve(step_curve(L"GR", 12.3, constant(20)));
  // Undo and redo replace the document: the curve is found again each time.
  const auto curve = [this]() -> krb::curve::Curve& { return track().curves().back(); };
  struct Case {
    const char* name;
    bool preset_missing;  // the name has no preset before the edit
    std::function<void()> edit;
  };
  // The edits call curve() when they run, not when the table is built, since the undo and redo of
  // an earlier case have replaced the document by then. The document is not reset between cases:
  // the second drag starts from the position the first one set, while the preset is put back for
  // each case.
  const Case cases[] = {
      {"curve drag", false,
       [&] {
         auto* h = activate(new curves::CurveHandler(&editor(), &track(), &curve()));
         drag(*h, at(32.3, 150), at(36.3, 150));
       }},
      {"curve drag, no preset", true,
       [&] {
         auto* h = activate(new curves::CurveHandler(&editor(), &track(), &curve()));
         drag(*h, at(32.3, 150), at(36.3, 150));
       }},
      {"pen", false,
       [&] {
         auto* h = activate(new curves::CurveHandler(&editor(), &track(), &curve()));
         h->set_pen(gx::Pen(gx::Color::BLUE, 1.5, gx::Pen::Dash));
       }},
      {"label drag", false,
       [&] {
         auto* h = activate(new curves::LabelHandler(&editor(), &track(), &curve()));
         const gx::Point2 from = curve().label().abs_position();
         // The label is taken at its own page position and moved 2 mm sideways, so the edit does
         // not depend on where the layout put it.
         drag(*h, from, {from.x + 2.0, from.y});
       }},
      {"ruler kind", false,
       [&] { action::set_curve_ruller(curve(), std::make_unique<krb::curve::NoZeroRuller>()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.preset_missing)
      krb::options().curves.erase(L"GR");
    else
      krb::options().curves[L"GR"] = krb::CurveOptions{};
    // All the "before" values are taken after the preset was set up, so that the undo is compared
    // with the state the edit really met.
    const std::string preset_before = preset_form(L"GR");
    const std::string doc_before = command_test::krx_form(page->document());
    const unsigned steps_before = steps();
    k.edit();
    // Stops the test here if the edit recorded no step or more than one, because the undo below
    // would then take back something else and the comparisons would mean nothing.
    ASSERT_EQ(steps(), steps_before + 1);
    const std::string preset_after = preset_form(L"GR");
    const std::string doc_after = command_test::krx_form(page->document());
    // Without a change in the preset, the two comparisons after undo and redo would hold by
    // themselves and prove nothing.
    EXPECT_NE(preset_after, preset_before);
    action::undo();
    EXPECT_EQ(command_test::krx_form(page->document()), doc_before);
    EXPECT_EQ(preset_form(L"GR"), preset_before);
    action::redo();
    EXPECT_EQ(command_test::krx_form(page->document()), doc_after);
    EXPECT_EQ(preset_form(L"GR"), preset_after);
    // The redone document is laid out before the next case, which reads positions such as the
    // label's from the layout.
    lay_out();
  }
}

TEST_F(CurvesTrackTest, CurveDragPreviewGluesToVerticalGridLinesWhileTheCommitSnaps)
{
  // A vertical line every 7 mm: the second one, at 14 mm, is the one the curve is dragged towards.
  track().grid().push_back(gx::Gridline(gx::Gridline::VERTICAL, 7, gx::Pen()));
  auto& c = add_curve(step_curve(L"GR", 10, constant(20)));
  auto* h = activate(new curves::CurveHandler(&editor(), &track(), &c));
  const gx::Point2 from = at(30, 150);
  h->mouse(mouse(Mouse::LEFT_DOWN, from, from));
  // The pointer alone would bring the origin to 13.6 mm plus 0.3 of the tolerance; gluing to the
  // line makes the offset 4 instead.
  h->mouse(mouse(Mouse::DRAG, {from.x + 3.6 + 0.3 * tolerance(), from.y}, from));
  EXPECT_NEAR(h->dx, 4, 1e-9);  // glued to the line at 14 mm
  // The release carries the press point, yet the curve must end at 10 + 4 = 14: the commit uses
  // the offset left by the last drag and not the point of the release. 14 is also a multiple of
  // the snap step, so snapping leaves it as it is.
  h->mouse(mouse(Mouse::LEFT_UP, from, from));
  EXPECT_DOUBLE_EQ(c.position(), 14);
}

TEST_F(CurvesTrackTest, HighlightDoublesThePenWidthAndDrawsOriginAndLine)
{
  auto& c = add_curve(step_curve(L"GR", 12.3, constant(20)));
  curves::CurveHandler h(&editor(), &track(), &c);
  // Doubling must keep the sign and the zero: 0.5 gives 1, -1 gives -2 and 0 stays 0. The pen
  // expected in the log is built from the curve's own pen, so colour and style have to match too.
  for (const double width : {0.5, -1.0, 0.0}) {
    c.set_pen(gx::Pen(gx::Color::RED, width, gx::Pen::Solid));
    gx::gui::RecordingGraphics g;
    h.draw(g);
    gx::Pen wide = c.pen();
    wide.width = width * 2;
    const std::string log = g.text();
    EXPECT_NE(log.find("set_pen(" + gx::gui::RecordingGraphics::str(wide) + ")"), std::string::npos)
        << width;
    // The origin's line stands at the curve's position, 12.3 mm from the track's left edge, and
    // not at its values.
    EXPECT_NE(log.find("draw_line(" + gx::gui::RecordingGraphics::str(left() + 12.3)),
              std::string::npos);
    // The line and the origin's line inside the track's clip, so that the origin stays in
    // the track and never crosses the header.
    const std::size_t clip =
        log.find("clip(" + gx::gui::RecordingGraphics::str(gx::Points2(track().bounds())) + ")");
    // Places in the log stand for the order of the drawing calls, so a smaller index means drawn
    // earlier.
    const std::size_t line = log.find("draw_polyline(");
    const std::size_t origin =
        log.find("draw_line(" + gx::gui::RecordingGraphics::str(left() + 12.3));
    const std::size_t unclip = log.find("clip([])");
    ASSERT_NE(line, std::string::npos);
    EXPECT_LT(clip, line);
    EXPECT_LT(clip, origin);
    EXPECT_LT(line, unclip);
    EXPECT_LT(origin, unclip);
    // npos is the largest std::size_t, so the two comparisons above also pass when the clip is not
    // lifted at all. This line is what demands the lifting.
    EXPECT_NE(unclip, std::string::npos);
  }
}

TEST_F(CurvesTrackTest, PenFromTheToolBarChangesCurveAndPresetInOneStep)
{
  auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
  curves::CurveHandler h(&editor(), &track(), &c);
  const gx::Pen pen(gx::Color::GREEN, 0.7, gx::Pen::Dash);
  // The handler was not made active, so the edit goes straight to it. Curve and preset must both
  // take the pen within one undo step.
  h.set_pen(pen);
  EXPECT_TRUE(c.pen().equal(pen));
  EXPECT_TRUE(c.options().pen.equal(pen));
  expect_one_step(L"changing pen style");
}

TEST_F(CurvesTrackTest, DeleteAndRemoveDropTheCurveAndLeaveTheTrackHandler)
{
  // Both ways to remove must end alike. The first pass leaves the track empty, so the second
  // starts with its own curve as the only one.
  for (const bool from_menu : {false, true}) {
    auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
    auto* h = new curves::CurveHandler(&editor(), &track(), &c);
    if (from_menu) {
      popup(h, 6010);
    } else {
      activate(h);
      EXPECT_TRUE(h->remove());
    }
    EXPECT_TRUE(track().curves().empty());
    // Checked through the canvas and not through h, since the handler belonged to a curve that has
    // gone.
    EXPECT_TRUE(active_is<curves::DataHandler>(canvas()));
    EXPECT_EQ(action::undo_name(), L"removing");
  }
}

// ---- Track menu ----

TEST_F(CurvesTrackTest, TrackMenusListTheirItemsWithPasteOnlyForClipboardText)
{
  auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
  // Whether Paste is offered depends on the clipboard at the moment the menu is built, so it is
  // set before each popup. A choice of 0 lists the items and runs no command.
  set_clipboard_text(true);
  EXPECT_EQ(popup(new curves::DataHandler(&editor(), &track()), 0), track_menu(true));
  set_clipboard_text(false);
  EXPECT_EQ(popup(new curves::DataHandler(&editor(), &track()), 0), track_menu(false));
  // step_curve gives the curve no ruler, so both kinds can be added. With a ruler present, as
  // below, the two items and one separator drop out.
  const std::vector<std::string> curve_items = {
      "-",          "6006 Add classic ruler", "6007 Add no zero ruler",
      "-",          "6009 Shift depth",       "-",
      "6010 Remove"};
  EXPECT_EQ(popup(new curves::CurveHandler(&editor(), &track(), &c), 0),
            track_menu(false) + curve_items);
  c.set_ruller(std::make_unique<krb::curve::ClassicRuller>());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(popup(new curves::CurveHandler(&editor(), &track(), &c), 0),
            (track_menu(false) + Items{"-", "6009 Shift depth", "-", "6010 Remove"}));
}

TEST_F(CurvesTrackTest, AddMarkRoundsTheDepthOnTheStepAndACancelChangesNothing)
{
  struct Case {
    double step;
    double depth;
  };
  // The same click at 112.34 m is rounded twice: to 112.3 on a step of 0.1 and to 112.5 on a step
  // of 0.5.
  for (const Case& c : {Case{0.1, 112.3}, Case{0.5, 112.5}}) {
    krb::options().gui.depth_tolerance = c.step;
    // Emptied for each step, so that index 0 is the mark just added.
    track().marks().clear();
    popup(new curves::DataHandler(&editor(), &track()), 6004, at(25, 112.34), {wxID_OK});
    ASSERT_EQ(track().marks().size(), 1u) << c.step;
    EXPECT_NEAR(track().marks()[0].depth(), c.depth, 1e-9);
    // The mark begins at the x of the popup point, 25 mm into the track, and is 20 mm long, hence
    // 45 at its other end.
    EXPECT_NEAR(track().marks()[0].extent().min, 25, 1e-9);
    EXPECT_NEAR(track().marks()[0].extent().max, 45, 1e-9);
    EXPECT_EQ(action::undo_name(), L"adding mark");
  }
  // An invalid step falls back to 0.1 m.
  krb::options().gui.depth_tolerance = NAN;
  // The marks are not cleared here, so this is the second one; the cancelled attempt below must
  // leave the count at two.
  popup(new curves::DataHandler(&editor(), &track()), 6004, at(25, 112.34), {wxID_OK});
  EXPECT_NEAR(track().marks().back().depth(), 112.3, 1e-9);
  lay_out();
  const unsigned before = steps();
  popup(new curves::DataHandler(&editor(), &track()), 6004, at(25, 150), {wxID_CANCEL});
  EXPECT_EQ(track().marks().size(), 2u);
  EXPECT_EQ(steps(), before);
}

TEST_F(CurvesTrackTest, SaveArrangeRecordsNoStepAndClearFromACurveLeavesTheTrackHandler)
{
  auto& c = add_curve(step_curve(L"GR", 7, constant(20)));
  const std::string before = command_test::krx_form(page->document());
  popup(new curves::CurveHandler(&editor(), &track(), &c), 6003);
  // Saving the arrangement writes the position into the presets alone, so the document's stored
  // form must equal the one taken before.
  expect_nothing(before);
  EXPECT_DOUBLE_EQ(c.options().pos, 7);
  popup(new curves::CurveHandler(&editor(), &track(), &c), 6001);
  EXPECT_TRUE(track().curves().empty());
  EXPECT_TRUE(active_is<curves::DataHandler>(canvas()));
  // Needed beside the line above, because a handler class derived from the track's would pass the
  // first check as well.
  EXPECT_FALSE(active_is<curves::CurveHandler>(canvas()));
  EXPECT_EQ(action::undo_name(), L"clearing");
}

TEST_F(CurvesTrackTest, AddingARulerFromTheCurveMenuLeavesNoHandler)
{
  auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
  popup(new curves::CurveHandler(&editor(), &track(), &c), 6007);
  EXPECT_NE(dynamic_cast<krb::curve::NoZeroRuller*>(c.ruller()), nullptr);
  // The new ruler ends the curve's handler without putting the track's in its place, unlike
  // removing or clearing.
  EXPECT_EQ(canvas().active, nullptr);
  EXPECT_EQ(action::undo_name(), L"changing ruler");
}

// ---- Fills and separator ----

TEST_F(CurvesTrackTest, FillAndSeparatorHitTestsNeedAFillValue)
{
  // Values from 20 to 40 mm around 150 m; fill value at 30.
  auto& c = add_curve(step_curve(L"GR", 0, [](double d) { return d < 150 ? 20 : 40; }));
  const double t = tolerance();
  struct Case {
    gx::Point2 point;
    // What each hit test must answer when the curve has a fill value of 30; without one the loop
    // expects no hit at all.
    bool hi, lo, separator;
  };
  // Above 150 m the curve stands at 20, so the low side spans 20 to 30 mm; from 150 m on it stands
  // at 40 and the high side spans 30 to 40. A point at 45 mm is therefore beyond the curve and in
  // neither. At 30 the separator and a side overlap.
  const Case with_fill[] = {
      // Each side is found where it is drawn: the low side above 150 m, the high one below.
      {at(35, 150), true, false, false},
      {at(25, 149), false, true, false},
      {at(30 + 0.5 * t, 150), true, false, true},
      {at(45, 150), false, false, false},
      // Where the curve has only high values the low side holds nothing.
      {at(25, 180), false, false, false},
      {at(35, 180), true, false, false},
  };
  for (const bool fill : {false, true}) {
    // NAN is how a curve says that it has no fill value, so the same points are tried with and
    // without one.
    c.set_fill_value(fill ? 30 : NAN);
    lay_out();
    for (const Case& k : with_fill) {
      const std::string where =
          "x " + std::to_string(k.point.x - left()) + " fill " + std::to_string(fill);
      EXPECT_EQ(curves::hit_hi_fill(&editor(), track(), c, k.point), fill && k.hi) << where;
      EXPECT_EQ(curves::hit_lo_fill(&editor(), track(), c, k.point), fill && k.lo) << where;
      EXPECT_EQ(curves::hit_separator(&editor(), track(), c, k.point), fill && k.separator)
          << where;
    }
  }
}

TEST_F(CurvesTrackTest, SeparatorClampsAtTheTrackEdgeAndIgnoresTinyMoves)
{
  auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
  // A fill value on the snap grid of the page.
  const double fill = canvas().snap(left() + 30) - left();
  // Already on the snap grid, the value would not shift by snapping alone, so the tiny drag below
  // tests the threshold and nothing else.
  c.set_fill_value(fill);
  lay_out();
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new curves::SeparatorHandler(&editor(), &track(), &c, at(fill, 150)));
  // Too small a move answers false here, whereas the curve's own handler consumes such a drag and
  // answers true.
  EXPECT_FALSE(drag(*h, at(fill, 150), at(fill + 0.0002, 150)));
  expect_nothing(before);
  // 130 mm lies past the track's 80 mm. With the curve at position 0 and 1 unit per mm, the
  // clamped edge reads as the value 80.
  h->mouse(mouse(Mouse::DRAG, at(130, 150), at(fill, 150)));
  EXPECT_DOUBLE_EQ(h->pending, 80);  // the right edge's value
  gx::gui::RecordingGraphics g;
  h->draw(g);
  // The preview writes the pending value beside the line, already clamped, before anything is
  // committed.
  EXPECT_NE(g.text().find("draw_text(\"80\""), std::string::npos) << g.text();
  EXPECT_TRUE(h->mouse(mouse(Mouse::LEFT_UP, at(130, 150), at(fill, 150))));
  EXPECT_DOUBLE_EQ(c.fill_value(), 80);
  expect_one_step(L"moving");
}

TEST_F(CurvesTrackTest, FillBrushChangesOneSideOnlyAndDeleteRemovesTheCurve)
{
  auto& c = add_curve(step_curve(L"GR", 0, constant(20)));
  c.set_fill_value(10);
  lay_out();
  // Both brushes are copied before the edit; references would follow the change and make the
  // comparisons empty.
  const gx::Brush preset_hi = c.options().fill.hi;
  const gx::Brush lo = c.lo_brush();
  auto* h = activate(new curves::HiFillHandler(&editor(), &track(), &c));
  h->set_brush(gx::Brush(gx::Color::GREEN, 0));
  EXPECT_EQ(c.hi_brush().color, gx::Color::GREEN);
  EXPECT_EQ(c.lo_brush().color, lo.color);
  // A brush change stays with this curve: unlike a pen, it is not written into the preset.
  EXPECT_EQ(c.options().fill.hi.color, preset_hi.color);
  expect_one_step(L"changing brush");
  // Delete on a fill takes away the whole curve and not just its fill, so the handler of the track
  // has to take over.
  EXPECT_TRUE(h->remove());
  EXPECT_TRUE(track().curves().empty());
  EXPECT_TRUE(active_is<curves::DataHandler>(canvas()));
}

// ---- Label ----

TEST_F(CurvesTrackTest, LabelGluesToTheTopEdgeAndCommitsTheSnappedStoredPosition)
{
  auto& c = add_curve(step_curve(L"GR", 10, constant(20)));
  // The stored x of 3.3 is off the snap grid on purpose, so the commit below shows whether the
  // stored position or the page position is snapped.
  c.label().set_position({3.3, 10});
  lay_out();
  const double t = tolerance();
  const krb::curve::Label& label = c.label();
  const double top = track().bounds().y;
  const double height = label.text().size.y;
  auto* h = activate(new curves::LabelHandler(&editor(), &track(), &c));
  const gx::Point2 from = label.abs_position();
  struct Case {
    double to_y;  // page y of the label's corner the drag aims at
    double glued_y;
  };
  // Either edge of the label can glue to the track's top: in the first case its upper edge, with
  // the corner at top, in the second its lower edge, with the corner one label height higher.
  for (const Case& k : {Case{top + 0.5 * t, top}, Case{top - height - 0.5 * t, top - height}}) {
    h->mouse(mouse(Mouse::DRAG, {from.x, k.to_y}, from));
    // A drag changes just the handler's offset. The label itself has not moved yet, so the
    // previewed place is its position plus dy.
    EXPECT_NEAR(label.abs_position().y + h->dy, k.glued_y, 1e-9) << k.to_y;
  }
  // Drops the preview offset of the glue cases, so that the drag below starts clean.
  h->cancel();
  EXPECT_TRUE(drag(*h, from, {from.x + 1.0, from.y}));
  // 3.3 + 1.0 = 4.3, which the step of 0.5 brings to 4.5; the preset gets the same x.
  EXPECT_NEAR(c.label().position().x, 4.5, 1e-9);
  EXPECT_NEAR(c.options().label.pos.x, 4.5, 1e-9);
  expect_one_step(L"moving");
}

TEST_F(CurvesTrackTest, DeleteHidesTheLabelWhichIsStillPicked)
{
  auto& c = add_curve(step_curve(L"GR", 10, constant(20)));
  // A point half a millimetre inside the label's corner, taken while the label is still visible.
  const gx::Point2 inside = c.label().abs_position() + gx::Point2{0.5, 0.5};
  auto* h = activate(new curves::LabelHandler(&editor(), &track(), &c));
  EXPECT_TRUE(h->remove());
  EXPECT_FALSE(c.label().visible());
  EXPECT_EQ(canvas().active, nullptr);
  expect_one_step(L"removing");
  lay_out();
  // Removing hides the label and keeps its place, so the point must still find it; otherwise the
  // user could not reach a hidden label again.
  EXPECT_TRUE(curves::hit_label(c, inside));
}

// ---- Marks ----

class MarksTest : public CurvesTrackTest {
 protected:
  // Adds a mark on the layer above the track's layout and lays it out. A transparent pen stands
  // for a mark without a line. The reference points into the track's list, so adding another mark
  // can make it invalid.
  krb::DepthMark& add_mark(double depth, bool line)
  {
    krb::DepthMark mark(depth, L"Top");
    if (!line) mark.set_pen(gx::Pen(gx::Color::BLUE, 0.5, gx::Pen::Transparent));
    track().marks().push_back(mark);
    lay_out();
    return track().marks().back();
  }
};

TEST_F(MarksTest, HitTestsOfTextEndsAndLine)
{
  const krb::DepthMark& m = add_mark(150, true);
  const double t = tolerance();
  const gx::Rect text = m.abs_text_rect();
  struct Case {
    gx::Point2 point;
    bool text, left, right, line;
  };
  // The mark runs from 0 to 20 mm. Its ends count as part of the line, so a point near an end hits
  // both; 1.5 tolerances below the line or 3 mm left of the track hits nothing.
  const Case cases[] = {
      {{text.x + text.w / 2, text.y + text.h / 2}, true, false, false, false},
      {at(0.5 * t, 150), false, true, false, true},
      {at(20 - 0.5 * t, 150), false, false, true, true},
      {at(10, 150), false, false, false, true},
      {{left() + 10, y(150) + 1.5 * t}, false, false, false, false},
      {{left() - 3, y(150)}, false, false, false, false},
  };
  for (const Case& k : cases) {
    const std::string where = std::to_string(k.point.x - left());
    EXPECT_EQ(curves::hit_mark_text(m, k.point), k.text) << where;
    EXPECT_EQ(curves::hit_mark_left(&editor(), m, k.point), k.left) << where;
    EXPECT_EQ(curves::hit_mark_right(&editor(), m, k.point), k.right) << where;
    EXPECT_EQ(curves::hit_mark_line(&editor(), m, k.point), k.line) << where;
  }
  // A mark without a line offers neither the line nor its ends to the pointer, which leaves its
  // text as the part to take hold of.
  const krb::DepthMark& hidden = add_mark(170, false);
  EXPECT_FALSE(curves::hit_mark_line(&editor(), hidden, at(10, 170)));
  EXPECT_FALSE(curves::hit_mark_left(&editor(), hidden, at(0, 170)));
}

TEST_F(MarksTest, TextDragMovesTheWholeMarkWithoutALineAndOnlyTheTextWithOne)
{
  krb::DepthMark& bare = add_mark(150, false);
  const gx::Rect r = bare.abs_text_rect();
  const gx::Point2 from{r.x + r.w / 2, r.y + r.h / 2};
  auto* h = activate(new curves::MarkTextHandler(&editor(), &track(), &bare));
  // The move down equals 2.34 m, giving 152.34, rounded to 152.3 on the fixture's step of 0.1. The
  // 3 mm sideways shift the extent from 0-20 to 3-23.
  EXPECT_TRUE(drag(*h, from, {from.x + 3, from.y + (y(152.34) - y(150))}));
  krb::DepthMark& moved = track().marks()[0];
  EXPECT_NEAR(moved.depth(), 152.3, 1e-9);
  EXPECT_NEAR(moved.extent().min, 3, 1e-9);
  EXPECT_NEAR(moved.extent().max, 23, 1e-9);
  expect_one_step(L"moving");

  krb::DepthMark& lined = add_mark(170, true);
  const gx::Rect r2 = lined.abs_text_rect();
  const gx::Point2 from2{r2.x + r2.w / 2, r2.y + r2.h / 2};
  auto* h2 = activate(new curves::MarkTextHandler(&editor(), &track(), &lined));
  drag(*h2, from2, {from2.x + 1.23, from2.y + 2.34});
  // With a line the text alone moves, and its offset is kept unrounded, on neither the snap step
  // nor the depth step. The depth stays at 170.
  EXPECT_NEAR(track().marks()[1].text_offset().x, 1.23, 1e-9);
  EXPECT_NEAR(track().marks()[1].text_offset().y, 2.34, 1e-9);
  EXPECT_DOUBLE_EQ(track().marks()[1].depth(), 170);
}

TEST_F(MarksTest, LineDragLandsOnTheDepthStepAndHideDepthIsOneStep)
{
  krb::options().gui.depth_tolerance = 0.5;
  krb::DepthMark& m = add_mark(150, true);
  auto* h = activate(new curves::MarkMoveHandler(&editor(), &track(), &m));
  h->mouse(mouse(Mouse::DRAG, at(10, 153.3), at(10, 150)));
  // 153.3 goes to 153.5 on the step of 0.5, and the preview already shows the rounded depth, the
  // one the release then stores.
  EXPECT_DOUBLE_EQ(h->preview.depth(), 153.5);
  h->mouse(mouse(Mouse::LEFT_UP, at(10, 153.3), at(10, 150)));
  EXPECT_DOUBLE_EQ(track().marks()[0].depth(), 153.5);
  EXPECT_EQ(action::undo_name(), L"moving");
  const std::vector<std::string> menu =
      popup(new curves::MarkMoveHandler(&editor(), &track(), &track().marks()[0]), 6012);
  // The list is read before the chosen command runs, so it still says "Hide depth"; the next popup
  // shows the label turned round.
  EXPECT_EQ(menu.front(), "6012 Hide depth");
  EXPECT_FALSE(track().marks()[0].show_depth());
  EXPECT_EQ(action::undo_name(), L"changing mark");
  EXPECT_EQ(popup(new curves::MarkMoveHandler(&editor(), &track(), &track().marks()[0]), 0).front(),
            "6012 Show depth");
}

TEST_F(MarksTest, AddMarkFromAMarksPopupKeepsItsHandlerOnItsMark)
{
  for (int i = 0; i < 3; ++i) add_mark(120 + i, true);
  // Asks for a list with no spare room, so that adding the fourth mark is likely to move the
  // others to new storage while the handler is on one of them.
  track().marks().shrink_to_fit();
  auto* h = new curves::MarkMoveHandler(&editor(), &track(), &track().marks()[1]);
  popup(h, 6004, at(5, 180), {wxID_OK});
  ASSERT_EQ(track().marks().size(), 4u);
  ASSERT_EQ(canvas().active, h);
  lay_out();
  // The second mark lies at 121 m. Dragging it by 19 m must end at 140 on that mark, which shows
  // that the handler still follows it after the list has grown.
  h->mouse(mouse(Mouse::DRAG, at(10, 140), at(10, 121)));
  h->mouse(mouse(Mouse::LEFT_UP, at(10, 140), at(10, 121)));
  EXPECT_DOUBLE_EQ(track().marks()[1].depth(), 140);
  EXPECT_DOUBLE_EQ(track().marks()[3].depth(), 180);
}

TEST_F(MarksTest, DeleteErasesTheMarkAndLeavesTheTrackHandler)
{
  add_mark(150, true);
  auto* h = activate(new curves::MarkLeftPosHandler(&editor(), &track(), &track().marks()[0]));
  // Delete on one end takes away the whole mark, not just that end.
  EXPECT_TRUE(h->remove());
  EXPECT_TRUE(track().marks().empty());
  EXPECT_TRUE(active_is<curves::DataHandler>(canvas()));
  expect_one_step(L"removing");
}

// ---- Statistics intervals ----

TEST_F(CurvesTrackTest, IntervalBrushAttachesAPayloadAndTitleDragsAccumulate)
{
  gx::floating::Range& range = add_range(120, 160);
  curves::RangeHandler h(&editor(), &track(), &range);
  // add_range inserts the interval without a payload, so the handler has to answer with a default
  // brush, and the title has no rectangle.
  EXPECT_EQ(h.brush().color, gx::Color::BLACK);
  EXPECT_EQ(h.brush().style, 1u);
  EXPECT_EQ(curves::range_title_rect(track(), range), gx::Rect::EMPTY);
  // There is no payload to hold the brush yet, so setting it must create one, with an empty title,
  // in the same undo step.
  h.set_brush(gx::Brush(gx::Color::GREEN, 0));
  const auto* payload = dynamic_cast<krb::CurveRange*>(range.data());
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->brush().color, gx::Color::GREEN);
  EXPECT_TRUE(payload->title().text.empty());
  expect_one_step(L"changing brush");
  EXPECT_EQ(h.depth_range(), gx::Range(120, 160));

  auto* titled = dynamic_cast<krb::CurveRange*>(range.data());
  titled->title().text = L"Zone";
  // The text was set directly on the payload, so it is updated before its rectangle is read below.
  titled->title().update();
  const gx::Rect before = curves::range_title_rect(track(), range);
  ASSERT_TRUE(curves::hit_range_title(track(), range, {before.x + 0.1, before.y + 0.1}));
  auto* title = activate(new curves::TitleHandler(&editor(), &track(), &range));
  // Both drags use the same press point, so it is the difference that counts: (3, 4) twice must
  // add up to (6, 8) and not replace the first offset.
  for (int i = 0; i < 2; ++i) {
    const gx::Point2 from{before.x + 1, before.y + 1};
    EXPECT_TRUE(drag(*title, from, {from.x + 3, from.y + 4}));
  }
  EXPECT_NEAR(titled->offset().x, 6, 1e-9);
  EXPECT_NEAR(titled->offset().y, 8, 1e-9);
  const std::vector<std::string> menu = popup(title, 0);
  // This test does not set the clipboard, so whether Paste is expected is asked from the clipboard
  // itself.
  EXPECT_EQ(menu, (track_menu(data::clipboard_supports(wxDF_UNICODETEXT)) +
                   Items{"-", "6011 Range name"}));
}

// ---- Rulers ----

class RullersTest : public CurvesTrackTest {
 protected:
  // step_curve takes the ruler away, so it is put back before add_curve lays the track out and the
  // ruler gets its bounds.
  krb::curve::Curve& ruled(std::unique_ptr<krb::curve::Ruller> r)
  {
    auto* c = step_curve(L"GR", 10, constant(20));
    c->set_ruller(std::move(r));
    return add_curve(c);
  }
  gx::Point2 centre(const gx::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

TEST_F(RullersTest, ClassicMovesOnlyVerticallyNoZeroBothWaysOnTheSnapGrid)
{
  auto& classic = ruled(std::make_unique<krb::curve::ClassicRuller>());
  const gx::Point2 from = centre(classic.ruller()->bounds());
  auto* h =
      activate(new curves::ClassicRullerHandler(&editor(), &track(), &classic, classic.ruller()));
  // The sideways part is dropped for this kind, and 4.2 down lands on 4 with the snap step of 0.5.
  drag(*h, from, {from.x + 3.3, from.y + 4.2});
  lay_out();
  EXPECT_DOUBLE_EQ(classic.ruller()->position().x, 0);
  EXPECT_DOUBLE_EQ(classic.ruller()->position().y, 4);
  EXPECT_EQ(action::undo_name(), L"moving");

  auto& nozero = ruled(std::make_unique<krb::curve::NoZeroRuller>());
  const gx::Point2 from2 = centre(nozero.ruller()->bounds());
  auto* h2 =
      activate(new curves::NoZeroRullerHandler(&editor(), &track(), &nozero, nozero.ruller()));
  drag(*h2, from2, {from2.x + 3.3, from2.y + 4.2});
  lay_out();
  // This kind follows both directions: 3.3 goes to 3.5 and 4.2 to 4.
  EXPECT_DOUBLE_EQ(nozero.ruller()->position().x, 3.5);
  EXPECT_DOUBLE_EQ(nozero.ruller()->position().y, 4);
}

TEST_F(RullersTest, TickDragKeepsFirstBelowSecondAndIgnoresSmallSteps)
{
  auto& c = ruled(std::make_unique<krb::curve::ClassicRuller>());
  auto* r = static_cast<krb::curve::ClassicRuller*>(c.ruller());
  const double step = r->step();
  // The page x of tick 0; tick n lies n steps to the right of it.
  const double origin = c.value_scaler().offset() + r->shift();
  const double y0 = r->bounds().y + r->bounds().h / 2;
  const gx::Point2 first{origin, y0};
  ASSERT_TRUE(curves::hit_ruller_first_mark(&editor(), c, *r, first));
  ASSERT_FALSE(curves::hit_ruller_second_mark(&editor(), c, *r, first));
  // The last argument picks the tick to drag: 0 the first, 1 the second.
  auto* h = activate(new curves::ClassicRullerMarkHandler(&editor(), &track(), &c, r, 0));
  // Onto and past the second tick (3): the last valid pair stays.
  h->mouse(mouse(Mouse::DRAG, {origin + 2.2 * step, y0}, first));
  h->mouse(mouse(Mouse::DRAG, {origin + 3.5 * step, y0}, first));
  // 2.2 steps give tick 2, still below 3. The next drag, to 3.5 steps, would reach or pass the
  // second tick, so it is ignored and 2 is kept.
  EXPECT_EQ(h->first, 2);
  EXPECT_EQ(h->second, 3);
  h->mouse(mouse(Mouse::LEFT_UP, {origin + 3.5 * step, y0}, first));
  EXPECT_EQ(r->marks(), gx::IntRange(2, 3));
  EXPECT_EQ(c.options().ruller.marks, gx::IntRange(2, 3));
  expect_one_step(L"moving");
  // Released at the tick it started from: nothing. The layout may have moved the ticks onto
  // the values: the handler starts from what the ruler holds now.
  const int s2 = r->marks().max;
  // Worked out again from the current scaler and shift, because the layout after the commit may
  // have changed both.
  const double o2 = c.value_scaler().offset() + r->shift();
  auto* again = activate(new curves::ClassicRullerMarkHandler(&editor(), &track(), &c, r, 1));
  // A fifth of a step is too little to reach another tick, so the release finds the same number
  // and the count stays at the one step made before.
  drag(*again, {o2 + s2 * step, y0}, {o2 + (s2 + 0.2) * step, y0});
  EXPECT_EQ(steps(), 1u);
  // A step below 1 mm ignores the drag.
  r->set_step(0.0);
  auto* tiny = activate(new curves::ClassicRullerMarkHandler(&editor(), &track(), &c, r, 1));
  tiny->mouse(mouse(Mouse::DRAG, {origin + 1e6, y0}, first));
  EXPECT_EQ(tiny->second, s2);
}

TEST_F(RullersTest, PopupsSwitchKindKeepingPositionAndDeleteIsOneStep)
{
  set_clipboard_text(false);
  auto& c = ruled(std::make_unique<krb::curve::ClassicRuller>());
  c.ruller()->set_position({0, 7});
  lay_out();
  const std::vector<std::string> classic =
      popup(new curves::ClassicRullerHandler(&editor(), &track(), &c, c.ruller()), 6007);
  // The classic ruler's popup adds to the plain track menu, whereas the other kind's, below, also
  // has the curve's own items, Shift depth and Remove.
  EXPECT_EQ(classic, (track_menu(false) + Items{"-", "6007 No zero ruler", "6005 Delete ruler"}));
  ASSERT_NE(dynamic_cast<krb::curve::NoZeroRuller*>(c.ruller()), nullptr);
  // The switch puts a new ruler object in place of the old one, so the position has to be carried
  // over explicitly to stay at 7.
  EXPECT_DOUBLE_EQ(c.ruller()->position().y, 7);
  EXPECT_EQ(c.options().ruller.type, 2u);
  EXPECT_TRUE(active_is<curves::DataHandler>(canvas()));
  lay_out();
  const std::vector<std::string> nozero =
      popup(new curves::NoZeroRullerHandler(&editor(), &track(), &c, c.ruller()), 0);
  EXPECT_EQ(nozero, (track_menu(false) + Items{"-", "6009 Shift depth", "-", "6010 Remove", "-",
                                               "6006 Classic ruler", "6005 Delete ruler"}));
  const unsigned before = steps();
  auto* h = activate(new curves::NoZeroRullerHandler(&editor(), &track(), &c, c.ruller()));
  EXPECT_TRUE(h->remove());
  // Delete takes away the ruler and leaves the curve, unlike the same key on a fill.
  EXPECT_EQ(c.ruller(), nullptr);
  EXPECT_EQ(steps(), before + 1);
  EXPECT_EQ(action::undo_name(), L"changing ruler");
  // The pending events run first, so the check is on the state the canvas settles in after the
  // ruler has gone.
  gui_test::process_events();
  EXPECT_EQ(canvas().active, nullptr);
}

}  // namespace
