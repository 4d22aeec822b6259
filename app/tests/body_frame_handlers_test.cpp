// The body's frame in the Structure mode: tracks moved in the row and resized, a table's
// colour line moved inside its table, blocks removed with Delete, and the steps they record.
// The handlers are driven with mouse records on a document held by a real page.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/core/demangle.hpp>

#include <gx/gui/recording_graphics.h>
#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_table.h>

#include "body_fixture.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/handlers.h"
#include "editor/block/mode/mode.h"

namespace {

using body_test::at;
using body_test::Mouse;
namespace frame = editor::block::body::frame;

// Builds rows of tracks in a body, drives the frame handlers over them with mouse records, and
// compares the order, width or position that results with the undo steps recorded. A case shows a
// new body, takes page rectangles from the tracks' bounds, makes a handler for a press point,
// feeds it a drag and a release, then reads the tracks again. An undo replaces the document, so
// the tests look tracks up through track(i) instead of holding references across it. The last test
// has no gestures: it asks the selectors of three modes which handler class they would create at a
// point.
std::unique_ptr<krb::EmptyBlock> named(const wchar_t* name, double size = 20)
{
  auto track = std::make_unique<krb::EmptyBlock>();
  track->set_name(name);
  track->set_size(size);
  return track;
}

class BodyFrame : public body_test::BodyTest {
 protected:
  krb::Body& show_abc()
  {
    return show_body(gx::Range{0, 100}, named(L"A"), named(L"B"), named(L"C"));
  }
  // Joins the names without a separator, which stays readable because the tracks here have
  // one-letter names. The wide characters are narrowed one by one, so this suits plain ASCII
  // names.
  std::string order()
  {
    std::string names;
    for (krb::Block& b : body()) names += std::string(b.name().begin(), b.name().end());
    return names;
  }
  gx::Point2 middle(const krb::Block& b)
  {
    const gx::Rect& r = b.bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

// A is dragged in each case. Dropped on C's left edge it is taken out and put before C, giving
// BAC; on C's right edge it goes last, giving BCA. B's left edge and A's own left edge are where A
// already stands, so nothing changes.
TEST_F(BodyFrame, ATrackDroppedOnALeftEdgeOrTheRowsEndMovesThereInOneStep)
{
  struct Case {
    const char* where;
    std::string order;
  };
  const Case cases[] = {
      {"C left", "BAC"}, {"C right", "BCA"},        {"B left", "ABC"},
      {"A left", "ABC"}, {"above the body", "ABC"}, {"between edges", "ABC"},
  };
  for (const Case& c : cases) {
    show_abc();
    const gx::Rect b = track(1).bounds();
    const gx::Rect cr = track(2).bounds();
    const gx::Rect a = track(0).bounds();
    const double y = b.y + b.h / 2;
    const std::string where = c.where;
    gx::Point2 to{cr.x, y};
    if (where == "C right") to = {cr.x + cr.w, y};
    if (where == "B left") to = {b.x, y};
    if (where == "A left") to = {a.x, y};
    // The x is C's left edge, a valid place in the first case, so the y above the row is what
    // refuses this drop.
    if (where == "above the body") to = {cr.x, b.y - 5};
    // 7 mm past C's left edge is too far from either edge of the 20 mm track to be taken as a drop
    // on one.
    if (where == "between edges") to = {cr.x + 7, y};
    auto* h = activate(new frame::MoveBlockHandler(&editor(), &track(0), middle(track(0))));
    h->mouse(at(Mouse::LEFT_DOWN, middle(track(0)), middle(track(0))));
    h->mouse(at(Mouse::DRAG, to, middle(track(0))));
    // An expected order of ABC doubles as the mark of a refused drop: no target, no step and
    // nothing to undo.
    const bool shown = c.order != "ABC";
    // target() gives NaN when the pointer is at no insertion place, hence the isnan test instead
    // of a comparison with a coordinate.
    EXPECT_EQ(!std::isnan(h->target(at(Mouse::DRAG, to, {}), false)), shown) << c.where;
    // The release is answered with true even when the track stays where it was.
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, to, middle(track(0))))) << c.where;
    EXPECT_EQ(order(), c.order) << c.where;
    if (shown) {
      expect_one_step(L"moving");
      action::undo();
      events();
      EXPECT_EQ(order(), "ABC") << c.where << ": undone";
    } else {
      EXPECT_EQ(steps(), 0u) << c.where;
    }
  }
}

TEST_F(BodyFrame, TheMoveDrawsTheFollowingFrameTheNameAndTheInsertionLine)
{
  show_abc();
  const gx::Rect a = track(0).bounds();
  const gx::Rect c = track(2).bounds();
  // The handler lives on the stack and is drawn directly, without becoming the canvas's active
  // one, so the log holds just its own drawing.
  frame::MoveBlockHandler h(&editor(), &track(0), middle(track(0)));
  const gx::Point2 to{c.x, a.y + 10};
  h.mouse(at(Mouse::DRAG, to, middle(track(0))));
  gx::gui::RecordingGraphics g;
  h.draw(g);
  // The frame is shifted by the pointer's way from the press. With 20 mm tracks side by side, C
  // begins 40 mm right of A and the press is 10 mm inside A, so dx is 30. The pointer's height
  // differs from the press too, but the frame keeps A's y.
  const double dx = to.x - middle(track(0)).x;
  using R = gx::gui::RecordingGraphics;
  const std::string log = g.text();
  EXPECT_NE(log.find("draw_rect(" + R::str(gx::Rect{a.x + dx, a.y, a.w, a.h}) + ")"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("draw_text(\"A\""), std::string::npos) << log;
  // The insertion line stands on C's left edge and spans the height of the row.
  EXPECT_NE(log.find("draw_line(" + R::str(c.x) + ", " + R::str(a.y) + ", " + R::str(c.x) + ", " +
                     R::str(a.y + a.h) + ")"),
            std::string::npos)
      << log;
}

// Widths are rounded to whole millimetres: 33.5 is stored as 34 and 7.49 as 7. 20.4 rounds to the
// present 20 and so records no step, while 0.4 falls below one millimetre and leaves the old width
// in place.
TEST_F(BodyFrame, AResizeStoresWholeMillimetresAndKeepsTheWidthBelowOne)
{
  struct Case {
    double release;  // mm right of the left edge
    double stored;
    bool step;
  };
  const Case cases[] = {
      {33.5, 34, true}, {0.4, 20, false}, {20, 20, false}, {20.4, 20, false}, {7.49, 7, true}};
  for (const Case& c : cases) {
    show_abc();
    const gx::Rect a = track(0).bounds();
    const gx::Point2 edge{a.x + a.w, a.y + 5};
    auto* h = frame::make_resize_block_handler(&editor(), track(0), edge);
    // The maker returns null away from the right edge, so the test stops here before the pointer
    // is used.
    ASSERT_NE(h, nullptr);
    activate(h);
    h->mouse(at(Mouse::LEFT_DOWN, edge, edge));
    h->mouse(at(Mouse::DRAG, {a.x + c.release, a.y + 5}, edge));
    if (c.release < 1) {
      EXPECT_EQ(h->width(), 20) << "shown while dragging";
    }
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {a.x + c.release, a.y + 5}, edge)));
    EXPECT_EQ(track(0).size(), c.stored) << c.release;
    // After the release the handler's width equals the stored one, so a drag to 33.5 ends with 34
    // in both places.
    EXPECT_EQ(h->width(), c.stored) << "reset to the stored size";
    if (c.step) {
      expect_one_step(L"moving");
    } else {
      EXPECT_EQ(steps(), 0u) << c.release;
    }
  }
}

TEST_F(BodyFrame, TheResizerIsOfferedOnlyAtTheRightEdgeAndNeverForAnUndefinedTrack)
{
  show_body(gx::Range{0, 100}, named(L"A"), named(L"Zero", 0), named(L"C"));
  const gx::Rect a = track(0).bounds();
  const double t = tolerance();
  struct Case {
    gx::Point2 p;
    bool offered;
  };
  // Sideways the catch reaches about one tolerance past the edge: 0.9 of it is accepted and 1.1 is
  // not. Vertically there is no margin: the top and bottom ends of the edge count, 0.1 mm above
  // the top does not. A NaN coordinate must give no handler.
  const Case cases[] = {{{a.x + a.w, a.y}, true},
                        {{a.x + a.w + 0.9 * t, a.y + a.h}, true},
                        {{a.x + a.w + 1.1 * t, a.y + 1}, false},
                        {{a.x + a.w, a.y - 0.1}, false},
                        {{std::nan(""), a.y}, false}};
  for (const Case& c : cases) {
    // These handlers are not handed to the canvas, so the unique_ptr deletes them; it may also
    // hold null.
    std::unique_ptr<editor::Handler> h(frame::make_resize_block_handler(&editor(), track(0), c.p));
    EXPECT_EQ(h != nullptr, c.offered) << c.p.x << ", " << c.p.y;
  }
  // A track of width 0: a resize that lands on its left edge keeps it, one right of it stores.
  const gx::Rect z = track(1).bounds();
  // With a width of 0 the left and right edges coincide, so z.x is a point on the right edge.
  std::unique_ptr<frame::ResizeBlockHandler> h(
      frame::make_resize_block_handler(&editor(), track(1), {z.x, z.y + 1}));
  ASSERT_NE(h, nullptr);
  // 0.2 mm is less than one millimetre, so the width stays at 0 and the release records nothing.
  h->mouse(at(Mouse::DRAG, {z.x + 0.2, z.y + 1}, {z.x, z.y + 1}));
  EXPECT_EQ(h->width(), 0);
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {z.x + 0.2, z.y + 1}, {z.x, z.y + 1})));
  EXPECT_EQ(steps(), 0u);
}

TEST_F(BodyFrame, ASubBlockMovesOnlySidewaysAndStaysInsideItsTable)
{
  auto table = std::make_unique<krb::BodyTable>();
  auto colors = std::make_unique<krb::BodyColors>();
  colors->set_size(5);
  table->append(std::move(colors));
  show_body(gx::Range{0, 100}, named(L"A"), std::move(table));
  auto& t = track<krb::BodyTable>(1);
  ASSERT_EQ(t.count(), 1u);
  // The rectangles are copied, so they remain usable for the expected values after an undo has
  // replaced the table.
  const gx::Rect tb = t.bounds();
  const gx::Rect cb = t[0].bounds();
  const gx::Point2 press{cb.x + 1, cb.y + 10};
  struct Case {
    gx::Point2 to;
    double x;
  };
  // The first two moves overshoot by 100 mm and stop with the column against the table's right and
  // left side. The third stays inside and lands on the canvas's snap grid. The 30 mm up or down in
  // the first two must leave y at the table's top.
  const Case cases[] = {{{press.x + 100, press.y + 30}, tb.x + tb.w - cb.w},
                        {{press.x - 100, press.y - 30}, tb.x},
                        {{press.x + 2.2, press.y}, canvas().snap(cb.x + 2.2)}};
  for (const Case& c : cases) {
    // Undo brings a copy of the document: the table is found again.
    auto& live = track<krb::BodyTable>(1);
    auto* h = frame::make_move_sub_block_handler(&editor(), live, press);
    ASSERT_NE(h, nullptr);
    activate(h);
    EXPECT_TRUE(drag(*h, press, c.to));
    EXPECT_DOUBLE_EQ(live[0].bounds().x, c.x);
    EXPECT_DOUBLE_EQ(live[0].bounds().y, tb.y);
    action::undo();
    events();
  }
  // One millimetre right of the table there is no sub-block to take, and the maker returns null.
  EXPECT_EQ(frame::make_move_sub_block_handler(&editor(), track<krb::BodyTable>(1),
                                               {tb.x + tb.w + 1, press.y}),
            nullptr);
}

TEST_F(BodyFrame, DeleteOnTheBodysHandlerRemovesTheBodyUndoably)
{
  show_abc();
  auto* h = activate(new frame::StructBaseHandler(&editor(), &body()));
  // The serialized document is kept as text, so the undo is checked on the whole content and not
  // just on the number of blocks.
  const std::string before = command_test::krx_form(page->document());
  // The canvas's Delete: remove, then the handler is gone.
  EXPECT_TRUE(h->remove());
  EXPECT_EQ(canvas().active, nullptr);
  expect_one_step(L"removing");
  EXPECT_EQ(page->document().count(), 0u);
  action::undo();
  events();
  EXPECT_EQ(command_test::krx_form(page->document()), before);
  // A block without a parent is not removed.
  krb::Body loose;
  frame::StructBaseHandler lone(&editor(), &loose);
  EXPECT_FALSE(lone.remove());
}

}  // namespace

namespace {

// The class the selector of a mode offers at a point, with the program's makers installed.
template <class Selector>
std::string offered(editor::block::DocumentEditor& e, krb::Document& doc, const gx::Point2& p)
{
  // The selector is a visitor: it is given the point, walks the document and leaves its choice in
  // candidate. It keeps owning that handler, so the name has to be read before the selector goes
  // out of scope.
  Selector selector(&e, p);
  doc.accept(static_cast<krb::Visitor&>(selector));
  const editor::Handler* h = selector.candidate.get();
  if (!h) return "none";
  const std::string name = boost::core::demangle(typeid(*h).name());
  // Cuts the namespaces off the dynamic type's name:
  // "editor::block::body::frame::MoveBlockHandler" becomes "MoveBlockHandler".
  return name.substr(name.rfind("::") + 2);
}

TEST_F(BodyFrame, TheModesOfferTheFrameAndEdgeHandlersOfTheTracksRows)
{
  namespace mode = editor::block::mode;
  auto curves = std::make_unique<krb::BodyCurves>();
  // A single interval from 20 to 40 gives one edge to hit at 20 and a place at 30 that is far from
  // both edges.
  curves->ranges().insert(gx::Range{20, 40}, gx::Range::EMPTY, nullptr);
  show_body(gx::Range{0, 100}, named(L"A"), std::move(curves));
  krb::Document& doc = page->document();
  const gx::Rect a = track(0).bounds();
  const gx::Rect c = track(1).bounds();
  const double y20 = track(1).scaler().to_mm(20);
  const double y30 = track(1).scaler().to_mm(30);
  // The right edge of the last track: no track to its right takes the point.
  EXPECT_EQ(offered<mode::StructSelector>(editor(), doc, {c.x + c.w, c.y + 5}),
            "ResizeBlockHandler");
  EXPECT_EQ(offered<mode::StructSelector>(editor(), doc, {a.x + 5, a.y + 5}), "MoveBlockHandler");
  EXPECT_EQ(offered<mode::StructSelector>(editor(), doc, {c.x + 5, c.y + 5}), "RangesMoveHandler");
  EXPECT_EQ(offered<mode::EdgeSelector>(editor(), doc, {c.x + 5, y20}), "EdgeHandler");
  // On the interval's edge the edge mode offers to work on that edge; in the middle of the
  // interval it offers to add one.
  EXPECT_EQ(offered<mode::EdgeSelector>(editor(), doc, {c.x + 5, y30}), "EdgeAppender");
  // The same point as the edge at 20 above, but the data mode answers with the curves' own handler
  // class.
  EXPECT_EQ(offered<mode::DataSelector>(editor(), doc, {c.x + 5, y20}), "CurvesEdgeHandler");
}

}  // namespace
