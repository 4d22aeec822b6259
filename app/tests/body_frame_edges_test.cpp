// The edges of interval tracks: added and dragged by depth in the Edge mode, dragged by their
// shown position in the Data mode, the curves track's statistics edges with their pen and
// popup, and settings or axes that would give no number. Handlers are driven with mouse
// records on a document held by a real page; one drag goes through the real pointer.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_text.h>
#include <krb/options/options.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "body_fixture.h"
#include "editor/block/body/curves/kind.h"
#include "editor/block/body/frame/curves_edge_handler.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/body/handlers.h"
#include "editor/block/mode/mode.h"
#include "harness/held_motion.h"

namespace {

using body_test::at;
using body_test::Item;
using body_test::Mouse;
using body_test::Separator;
namespace body = editor::block::body;
namespace frame = editor::block::body::frame;
using Edge = gx::floating::Edge;

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

std::vector<double> values(const krb::BodyRanges& track)
{
  std::vector<double> v;
  for (const Edge* e = track.ranges().first_edge(); e; e = e->next_edge()) v.push_back(e->value());
  return v;
}

// The edge at value (within 0.001).
Edge& edge_at(krb::BodyRanges& track, double value)
{
  Edge* e = track.ranges().find_edge_value(value, 0.001);
  if (!e) throw std::logic_error("no edge");
  return *e;
}

// A chain with edges at the given depths, gaps between them.
template <class Track>
std::unique_ptr<Track> with_edges(std::vector<double> depths)
{
  auto track = std::make_unique<Track>();
  if (depths.size() >= 2)
    track->ranges().insert(gx::Range{depths[0], depths[1]}, gx::Range::EMPTY, nullptr);
  for (std::size_t i = 2; i < depths.size(); ++i) track->ranges().insert(depths[i], nullptr);
  return track;
}

class BodyEdges : public body_test::BodyTest {
 protected:
  template <class Track>
  Track& show_track(std::unique_ptr<Track> t, gx::Range depth = {0, 100})
  {
    show_body(depth, std::move(t));
    return track<Track>(0);
  }
  gx::Point2 at_depth(const krb::BodyBlock& t, double depth)
  {
    return {t.bounds().x + t.bounds().w / 2, t.scaler().to_mm(depth)};
  }
  void set_depth_step(double step) { krb::options().gui.depth_tolerance = step; }
};

TEST_F(BodyEdges, APressAddsAnEdgeOnTheDepthStepAndTheChainsEndsItNeeds)
{
  struct Case {
    std::vector<double> chain;
    double step;
    double pressed;
    std::vector<double> after;
  };
  const Case cases[] = {
      {{}, 0.1, 42.34, {0, 42.3, 100}},         // an empty track gets its top and bottom
      {{}, 0.5, 42.25, {0, 42.5, 100}},         // halves away from zero
      {{20, 30}, 0.1, 10.04, {0, 10, 20, 30}},  // above the chain: the top too
      {{20, 30}, 0.1, 55, {20, 30, 55, 100}},   // below: the bottom too
      {{20, 30}, 0.1, 25, {20, 25, 30}},
      {{20, 30}, 0.1, 30.02, {20, 30}},  // on an edge: nothing more
      {{}, 0.1, 0.02, {0, 100}},         // on the top
  };
  for (const Case& c : cases) {
    set_depth_step(c.step);
    auto& t = show_track(with_edges<krb::BodyCurves>(c.chain));
    const gx::Point2 p = at_depth(t, c.pressed);
    auto* h = activate(new frame::EdgeAppender(&editor(), &t, p));
    EXPECT_FALSE(h->mouse(at(Mouse::MOVE, p, p)));
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_DOWN, p, p))) << c.pressed;
    const std::vector<double> got = values(track<krb::BodyCurves>(0));
    ASSERT_EQ(got.size(), c.after.size()) << c.pressed;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.after[i], 1e-9) << c.pressed;
    // The edge at the pressed depth, new or not, is shown and held at once.
    auto* held = dynamic_cast<frame::EdgeHandler*>(canvas().active);
    ASSERT_NE(held, nullptr) << c.pressed;
    EXPECT_NEAR(held->proposed(), frame::round_depth(c.pressed), 1e-9) << c.pressed;
    expect_one_step(L"adding edge");
  }
}

TEST_F(BodyEdges, ANewEdgeInARockTrackRecomputesTheIntervalsBesideIt)
{
  auto document = std::make_unique<krb::Document>();
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  document->rock().insert(L"Rocks").insert(sand, nullptr);
  auto& b = command_test::add<krb::Body>(*document);
  b.set_depth({0, 100});
  auto& rock = command_test::add<krb::BodyRock>(b);
  auto* payload = new krb::RockRange;
  payload->layers().append(krb::rock::Layer(L"Sand"));
  rock.ranges().insert({10, 50}, gx::Range::EMPTY, payload);
  show(std::move(document));
  auto& t = track<krb::BodyRock>(0);
  // A size no layout gives, so that a recomputed interval shows.
  constexpr double Stale = 77;
  dynamic_cast<krb::RockRange*>(t.ranges().first_range()->data())->set_min_size(Stale);
  frame::EdgeAppender(&editor(), &t, at_depth(t, 30)).add_edge(30);
  Edge& added = edge_at(t, 30);
  for (gx::floating::Range* r : {added.prev_range(), added.next_range()}) {
    auto* rock_range = dynamic_cast<krb::RockRange*>(r->data());
    ASSERT_NE(rock_range, nullptr);
    EXPECT_NE(rock_range->min_size(), Stale);
  }
}

TEST_F(BodyEdges, AnEdgeDraggedByDepthStaysOneStepInsideItsNeighbours)
{
  struct Case {
    double step;
    double to;
    double proposed;
    bool step_recorded;
  };
  const Case cases[] = {
      {0.1, 33.34, 33.3, true}, {0.1, 10, 20.1, true}, {0.1, 55, 39.9, true},
      {0.5, 10, 20.5, true},    {0.5, 55, 39.5, true}, {0.1, 30.0004, 30, false},
      {0.1, 20, 20, true},  // on the neighbour: previewed there, kept 0.1 off by the chain
  };
  for (const Case& c : cases) {
    set_depth_step(c.step);
    auto& t = show_track(with_edges<krb::BodyText>({0, 20, 30, 40, 100}));
    const gx::Point2 press = at_depth(t, 30);
    auto* h = activate(new frame::EdgeHandler(&editor(), &t, &edge_at(t, 30), press));
    h->mouse(at(Mouse::LEFT_DOWN, press, press));
    h->mouse(at(Mouse::DRAG, at_depth(t, c.to), press));
    EXPECT_NEAR(h->proposed(), c.proposed, 1e-9) << c.to;
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, at_depth(t, c.to), press)));
    if (c.step_recorded) {
      expect_one_step(L"moving");
      EXPECT_NEAR(values(track<krb::BodyText>(0))[2], std::max(c.proposed, 20.1), 1e-9) << c.to;
    } else {
      EXPECT_EQ(steps(), 0u) << c.to;
    }
  }
}

TEST_F(BodyEdges, DeleteRemovesTheEdgeInOneStep)
{
  auto& t = show_track(with_edges<krb::BodyRock>({0, 20, 30, 100}));
  auto* h = activate(new frame::EdgeHandler(&editor(), &t, &edge_at(t, 20), at_depth(t, 20)));
  EXPECT_TRUE(h->remove());
  expect_one_step(L"removing");
  EXPECT_EQ(values(track<krb::BodyRock>(0)).size(), 3u);

  auto& shown = track<krb::BodyRock>(0);
  auto* v = activate(new frame::VisibleEdgeHandler(&editor(), &shown, &edge_at(shown, 30)));
  EXPECT_TRUE(v->remove());
  EXPECT_EQ(canvas().active, nullptr);
  EXPECT_EQ(values(track<krb::BodyRock>(0)).size(), 2u);
}

TEST_F(BodyEdges, AVisibleEdgeRecordsMovingOnEveryReleaseAndMovesOnTheSnapGrid)
{
  auto& t = show_track(with_edges<krb::BodyText>({0, 20, 30, 100}));
  Edge& e = edge_at(t, 20);
  const gx::Point2 press = at_depth(t, 20);
  auto* h = activate(new frame::VisibleEdgeHandler(&editor(), &t, &e));
  h->mouse(at(Mouse::LEFT_DOWN, press, press));
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, press, press)));
  expect_one_step(L"moving");
  Edge& same = edge_at(track<krb::BodyText>(0), 20);
  EXPECT_EQ(same.delta(), 0);

  auto& live = track<krb::BodyText>(0);
  auto* v = activate(new frame::VisibleEdgeHandler(&editor(), &live, &same));
  const double y = live.scaler().to_mm(20);
  // 3.3 mm down on a 0.5 mm grid: the shown position lands 3.5 mm lower (at 1:200, 0.7 m).
  canvas().snap_step = 0.5;
  v->mouse(at(Mouse::DRAG, {press.x, press.y + 3.3}, press));
  EXPECT_NEAR(live.scaler().to_mm(v->drag_depth()), canvas().snap(y + 3.3), 1e-9);
  v->mouse(at(Mouse::LEFT_UP, {press.x, press.y + 3.3}, press));
  Edge& moved = edge_at(track<krb::BodyText>(0), 20);
  EXPECT_NEAR(moved.value() + moved.delta(), live.scaler().from_mm(canvas().snap(y + 3.3)), 1e-9);
}

TEST_F(BodyEdges, StepsThatAreNoPositiveNumbersFallBackToTheirDefaults)
{
  for (const double bad : {0.0, -1.0, NaN, Inf}) {
    set_depth_step(bad);
    EXPECT_EQ(frame::depth_step(), 0.1) << bad;
    auto& t = show_track(with_edges<krb::BodyCurves>({0, 20, 30, 100}));
    canvas().snap_step = bad;
    EXPECT_EQ(frame::snap_step(editor()), 0.5) << bad;

    frame::EdgeAppender appender(&editor(), &t, at_depth(t, 42.34));
    EXPECT_NEAR(appender.depth(), 42.3, 1e-9) << bad;
    const gx::Point2 press = at_depth(t, 20);
    frame::EdgeHandler h(&editor(), &t, &edge_at(t, 20), press);
    h.mouse(at(Mouse::DRAG, at_depth(t, 24.44), press));
    EXPECT_NEAR(h.proposed(), 24.4, 1e-9) << bad;
    frame::VisibleEdgeHandler v(&editor(), &t, &edge_at(t, 30));
    v.mouse(at(Mouse::DRAG, {press.x, at_depth(t, 30).y + 1.3}, at_depth(t, 30)));
    EXPECT_TRUE(std::isfinite(v.drag_depth())) << bad;
  }
  EXPECT_EQ(frame::round_to(7.25, 0.5), 7.5);
  EXPECT_EQ(frame::round_to(-7.25, 0.5), -7.5);
  EXPECT_EQ(frame::round_to(1e300, 1e-300), 1e300);
  EXPECT_TRUE(std::isnan(frame::round_to(NaN, 0.1)));
}

TEST_F(BodyEdges, AnAxisWithoutADepthAddsAndMovesNothing)
{
  auto& t = show_track(with_edges<krb::BodyCurves>({0, 20, 30, 100}));
  const std::string before = command_test::krx_form(page->document());
  const gx::Point2 nowhere{t.bounds().x + 1, NaN};
  auto* a = activate(new frame::EdgeAppender(&editor(), &t, nowhere));
  EXPECT_TRUE(std::isnan(a->depth()));
  EXPECT_TRUE(a->mouse(at(Mouse::LEFT_DOWN, nowhere, nowhere)));
  const gx::Point2 press = at_depth(t, 20);
  auto* h = activate(new frame::EdgeHandler(&editor(), &t, &edge_at(t, 20), press));
  h->mouse(at(Mouse::DRAG, {press.x, Inf}, press));
  h->mouse(at(Mouse::LEFT_UP, {press.x, Inf}, press));
  auto* c = activate(new frame::CurvesEdgeHandler(&editor(), &t, &edge_at(t, 30), press));
  c->mouse(at(Mouse::DRAG, {press.x, NaN}, press));
  c->mouse(at(Mouse::LEFT_UP, {press.x, NaN}, press));
  expect_nothing(before);
}

// The track's own data handler, for its menu: one item.
struct TrackMenu : editor::Handler {
  bool menu(Menu& m) override
  {
    m.item(5999, "Track");
    return false;
  }
};
struct CurvesWithTrackMenu : body::curves::Kind {
  editor::Handler* data_handler(Editor, krb::BodyBlock&) const override { return new TrackMenu; }
};

TEST_F(BodyEdges, ACurvesEdgeMovesOnATenthOfAMetreWhateverTheDepthStep)
{
  struct Case {
    double to;
    double proposed;
    double stored;
  };
  const Case cases[] = {{123.46, 123.5, 123.5},
                        {110, 120.1, 120.1},
                        {140, 129.9, 129.9},
                        {120, 120, 120.1},
                        {125.0004, 125, 125}};
  set_depth_step(0.5);
  for (const Case& c : cases) {
    auto& t = show_track(with_edges<krb::BodyCurves>({100, 120, 125, 130, 150}), {100, 150});
    const gx::Point2 press = at_depth(t, 125);
    auto* h = activate(new frame::CurvesEdgeHandler(&editor(), &t, &edge_at(t, 125), press));
    h->mouse(at(Mouse::LEFT_DOWN, press, press));
    h->mouse(at(Mouse::DRAG, at_depth(t, c.to), press));
    EXPECT_NEAR(h->pending(), c.proposed, 1e-9) << c.to;
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, at_depth(t, c.to), press)));
    EXPECT_NEAR(values(track<krb::BodyCurves>(0))[2], c.stored, 1e-9) << c.to;
    if (c.stored == 125) {
      EXPECT_EQ(steps(), 0u);
    } else {
      expect_one_step(L"moving");
    }
  }
}

TEST_F(BodyEdges, ACurvesEdgeTakesAPenAndOffersTheTrackMenuThenRemove)
{
  const CurvesWithTrackMenu row;
  const body::ScopedRow<body::curves::Kind> swap(row);
  auto& t = show_track(with_edges<krb::BodyCurves>({100, 120, 130}), {100, 150});
  auto* h =
      activate(new frame::CurvesEdgeHandler(&editor(), &t, &edge_at(t, 120), at_depth(t, 120)));
  EXPECT_TRUE(h->pen() == page->document().pen());
  const gx::Pen red(gx::Color::RED, 0.5, gx::Pen::Solid);
  h->set_pen(red);
  expect_one_step(L"changing pen style");
  // The step copied the document; the live edge is the same object.
  EXPECT_TRUE(h->pen() == red);
  EXPECT_NE(dynamic_cast<krb::PenEdge*>(edge_at(track<krb::BodyCurves>(0), 120).data()), nullptr);

  EXPECT_EQ(items(*h),
            (std::vector<Item>{{5999, "Track", false}, Separator, {6010, "Remove", false}}));
  choose(6010);
  EXPECT_EQ(canvas().active, nullptr);
  EXPECT_EQ(values(track<krb::BodyCurves>(0)).size(), 2u);
  EXPECT_EQ(action::undo_name(), L"removing");
}

// The main frame with a curves track whose statistics edges lie at 100, 120 and 130 m, at
// 1:1000 and 5 pixels a millimetre, driven by the real pointer in the Data mode.
class PointerEdge : public BodyEdges {
 protected:
  static constexpr double PxPerMm = 5;
  static constexpr int Anchor = 200;  // the pixel row of 123.46 m

  void SetUp() override
  {
    BodyEdges::SetUp();
    // Wide enough for the tool bars in one row, so the canvas keeps its height.
    frame->SetSize(0, 0, 1280, 800);
    show_track(with_edges<krb::BodyCurves>({90, 100, 120, 130, 140}), {90, 140});
    body().set_scale(1000);
    page->document().update();
    editor().set_mode(0);
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    ASSERT_GT(canvas().GetClientSize().y, 300);
    gui_test::process_events();
    auto& t = track<krb::BodyCurves>(0);
    canvas().transform.zoom = PxPerMm / canvas().transform.ppm.y;
    canvas().transform.view.y = Anchor - PxPerMm * t.scaler().to_mm(123.46);
    canvas().transform.view.x = 100 - PxPerMm * t.bounds().x;
    canvas().invalidate();
    gui_test::process_events();
  }
  wxPoint screen(double depth)
  {
    const auto& t = track<krb::BodyCurves>(0);
    const double y = canvas().transform.view.y + PxPerMm * t.scaler().to_mm(depth);
    return canvas().ClientToScreen(wxPoint(100 + static_cast<int>(PxPerMm * t.bounds().w / 2),
                                           static_cast<int>(std::lround(y))));
  }
  void drag(double from, double to)
  {
    pointer.MouseMove(screen(from));
    gui_test::process_events();
    pointer.MouseDown();
    gui_test::process_events();
    for (int i = 1; i <= 4; ++i) {
      pointer.MouseMove(screen(from + (to - from) * i / 4));
      gui_test::release_held_motion(canvas());
    }
    pointer.MouseUp();
    gui_test::process_events();
  }
  double middle_edge() { return values(track<krb::BodyCurves>(0))[2]; }

  wxUIActionSimulator pointer;
};

TEST_F(PointerEdge, AStatisticsEdgeDraggedWithThePointerMovesInOneStepThatCtrlZUndoes)
{
  drag(120.0, 123.46);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_NEAR(middle_edge(), 123.5, 1e-9);
  EXPECT_EQ(action::undo_name(), L"moving");

  canvas().SetFocus();
  pointer.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 0; }));
  EXPECT_NEAR(middle_edge(), 120.0, 1e-9);
}

TEST_F(PointerEdge, AStatisticsEdgeDraggedPastItsNeighbourStopsATenthBelowIt)
{
  drag(120.0, 97.0);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_NEAR(middle_edge(), 100.1, 1e-9);
}

// The main frame in the Edge mode with a text track whose edges lie at 0, 20, 30 and 100 m, at
// 1:200 and 100 % zoom, where half the depth step (0.05 m) is about one pixel: driven by the
// real pointer.
class EdgeModePointer : public BodyEdges {
 protected:
  void SetUp() override
  {
    BodyEdges::SetUp();
    // Wide enough for the tool bars in one row, so the canvas keeps its height.
    frame->SetSize(0, 0, 1280, 800);
    set_depth_step(0.1);
    show_track(with_edges<krb::BodyText>({0, 20, 30, 100}));
    ASSERT_EQ(body().scaler().scale(), 200);
    editor().set_mode(1);
    frame->Raise();
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    ASSERT_GT(canvas().GetClientSize().y, 300);
    canvas().transform.zoom = 1;
    auto& t = track<krb::BodyText>(0);
    canvas().transform.view.y = 150 - px_per_mm() * t.scaler().to_mm(30);
    canvas().transform.view.x = 100 - px_per_mm() * t.bounds().x;
    canvas().invalidate();
    settle();
  }
  void settle()
  {
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }
  double px_per_mm() { return canvas().transform.ppm.y * canvas().transform.zoom; }
  // The canvas pixel row of a depth in the track, and its screen point, dy pixels lower.
  int row(double depth)
  {
    const auto& t = track<krb::BodyText>(0);
    return static_cast<int>(
        std::lround(canvas().transform.view.y + px_per_mm() * t.scaler().to_mm(depth)));
  }
  wxPoint screen(double depth, int dy = 0)
  {
    const auto& t = track<krb::BodyText>(0);
    return canvas().ClientToScreen(
        wxPoint(100 + static_cast<int>(px_per_mm() * t.bounds().w / 2), row(depth) + dy));
  }
  // Black pixels within a pixel of the row of 25 m, inside the track, on a shot taken with
  // the given view.
  int black_in_row(const wxImage& shot, const gx::Rect& view)
  {
    const auto& t = track<krb::BodyText>(0);
    const double k = px_per_mm();
    const int y = static_cast<int>(std::lround(view.y + k * t.scaler().to_mm(25)));
    int black = 0;
    for (int x = static_cast<int>(view.x + k * t.bounds().x) + 2;
         x < static_cast<int>(view.x + k * (t.bounds().x + t.bounds().w)) - 2; ++x)
      for (int dy = -1; dy <= 1; ++dy)
        black += x >= 0 && x < shot.GetWidth() && y + dy >= 0 && y + dy < shot.GetHeight() &&
                 shot.GetRed(x, y + dy) == 0 && shot.GetGreen(x, y + dy) == 0 &&
                 shot.GetBlue(x, y + dy) == 0;
    return black;
  }
  template <class H>
  bool hovering()
  {
    auto* mode = dynamic_cast<editor::block::mode::Mode*>(canvas().mode);
    return mode && dynamic_cast<H*>(mode->hover.get()) != nullptr;
  }

  wxUIActionSimulator pointer;
};

TEST_F(EdgeModePointer, AnEdgePressedThreePixelsAwayIsDraggedNotDoubled)
{
  ASSERT_GE(krb::options().gui.mouse_tolerance, 3);
  pointer.MouseMove(screen(30, 3));
  ASSERT_TRUE(gui_test::wait_until([&] { return hovering<frame::EdgeHandler>(); }))
      << "3 pixels below the edge at 30 m offer its handler, not the appender";
  pointer.MouseDown();
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<frame::EdgeHandler*>(canvas().active) != nullptr; }));
  for (int i = 1; i <= 4; ++i) pointer.MouseMove(screen(30 + 1.25 * i, 3));
  ASSERT_TRUE(gui_test::wait_until([&] {
    auto* h = dynamic_cast<frame::EdgeHandler*>(canvas().active);
    return h && h->proposed() > 34.9;
  }));
  pointer.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_EQ(action::undo_name(), L"moving");
  const std::vector<double> after = values(track<krb::BodyText>(0));
  ASSERT_EQ(after.size(), 4u) << "no edge was added";
  EXPECT_NEAR(after[2], 35.1, 0.11);  // 3 pixels below 35 m, on the depth step
}

TEST_F(EdgeModePointer, APressAwayFromTheEdgesShowsTheNewEdgeAtOnce)
{
  // The pointer first rests outside the canvas: no hover preview.
  pointer.MouseMove(canvas().ClientToScreen(wxPoint(-3, -3)));
  settle();
  canvas().Refresh(false);
  canvas().Update();
  settle();
  const wxImage before = gui_test::screenshot(canvas(), "edge_mode_before_press");
  const gx::Rect before_view = canvas().transform.view;
  pointer.MouseMove(screen(25));
  ASSERT_TRUE(gui_test::wait_until([&] { return hovering<frame::EdgeAppender>(); }));
  pointer.MouseDown();
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_EQ(action::undo_name(), L"adding edge");
  // Held by the new edge's handler while the button is down, with no further motion.
  auto* held = dynamic_cast<frame::EdgeHandler*>(canvas().active);
  ASSERT_NE(held, nullptr);
  EXPECT_NEAR(held->proposed(), 25, 0.11);
  settle();
  canvas().Update();
  const wxImage after = gui_test::screenshot(canvas(), "edge_mode_new_edge");
  pointer.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().active == nullptr || steps() == 1; }));
  settle();
  EXPECT_EQ(steps(), 1u) << "a release on the spot records nothing more";
  EXPECT_EQ(values(track<krb::BodyText>(0)).size(), 5u);

  // The track's row of 25 m held no line before and holds the new edge's black line now
  // (under the handler's dashed depth line). The view may have moved with the new layout.
  ASSERT_TRUE(before.IsOk() && after.IsOk());
  EXPECT_LT(black_in_row(before, before_view), 4);
  EXPECT_GT(black_in_row(after, canvas().transform.view), 10);
}

}  // namespace
