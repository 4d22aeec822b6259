// The handlers of one shape of a graphics track on a real document page: which handler the
// selector makes where, arrows, groups and rectangles, segments with their depth label, texts
// and vertices with their depth menu, and shapes read with bad coordinates.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textdlg.h>

#include <gx/gui/recording_graphics.h>

#include "body_graphics_fixture.h"
#include "harness/answers.h"

namespace {

using namespace graphics_test;
using gx::gui::RecordingGraphics;

// Places shapes in a graphics track and exercises the handler of each kind: what the selector
// picks at a point, how drags are snapped, limited or refused, what is drawn, and what menus and
// dialogs change. Shapes are given in track coordinates, x in millimetres and y as depth in
// metres, while mouse records are in page millimetres; at() converts, and one metre is 10 mm on
// the page. A test keeps a reference to a shape it added and compares it after the gesture. The
// expect helpers tell a recorded step from an untouched document, and the last cases feed NaN,
// infinite, single-point and empty shapes.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Adds a textual form of a handler to the fixture, so a table of cases can name the expected
// choice as "segment 1 of 0": the second segment of the track's first shape.
class GraphicsShapes : public GraphicsTest {
 protected:
  // What the selector makes at (x, depth), named with the shape's place where it tells.
  std::string found(double x, double depth)
  {
    // The handler is made for inspection and not activated, so it is deleted here once it has been
    // described.
    std::unique_ptr<editor::Handler> h(
        graphics::find_shape_handler(&editor(), track(), at(x, depth)));
    return describe(h.get());
  }
  // The two handlers of an arrow's ends are tested before the one of the whole arrow, so a more
  // specific type is not reported as the general one.
  std::string describe(const editor::Handler* h)
  {
    if (!h) return "none";
    if (auto* v = dynamic_cast<const graphics::VertexHandler*>(h))
      return "vertex " + std::to_string(v->index) + " of " + member(v->polyline);
    if (auto* s = dynamic_cast<const graphics::SegmentHandler*>(h))
      return "segment " + std::to_string(s->index) + " of " + member(s->polyline);
    if (auto* r = dynamic_cast<const graphics::RectHandler*>(h)) return "rect " + member(r->rect);
    if (auto* g = dynamic_cast<const graphics::GroupHandler*>(h))
      return "group " + member(g->group);
    if (dynamic_cast<const graphics::ArrowBeginHandler*>(h)) return "begin";
    if (dynamic_cast<const graphics::ArrowEndHandler*>(h)) return "end";
    if (dynamic_cast<const graphics::ArrowHandler*>(h)) return "arrow";
    if (dynamic_cast<const graphics::TextHandler*>(h)) return "text";
    return typeid(*h).name();
  }
  // The shape's place among the track's top-level shapes.
  std::string member(const gx::shape2::Shape* s)
  {
    const auto it = shapes().find(*s);
    // A shape held inside a group is not found among the top-level shapes and reads as "?".
    return it == shapes().end() ? "?" : std::to_string(it - shapes().begin());
  }
  gx::Points2 points_of(std::size_t i)
  {
    return dynamic_cast<const gx::shape2::Polyline&>(*shapes().members().at(i)).points();
  }
  const editor::Handler* active() { return canvas().active; }
};

TEST_F(GraphicsShapes, TheSelectorTakesTheFirstShapeHitAndGroupsAsAWhole)
{
  struct Case {
    const char* what;
    std::function<void(GraphicsShapes&)> build;
    gx::Point2 point;  // track coordinates
    std::string expected;
  };
  // The first rectangle covers x 10 to 20 and depth 1 to 3, the second x 15 to 25 and depth 1.5 to
  // 3.5. (17, 2) lies in both and goes to the first; (24, 3) lies in the second alone.
  const auto rects = [](GraphicsShapes& t) {
    t.put_rect({10, 1, 10, 2});
    t.put_rect({15, 1.5, 10, 2});
  };
  // The point (5, 3) ends one segment and begins the next; the vertex there takes precedence over
  // both.
  const auto corner = [](GraphicsShapes& t) { t.put_line({{5, 1}, {5, 3}, {20, 3}}); };
  // Returns a builder with the flag captured by value, since it runs after this call has ended.
  // The left side, from the last point back to the first, exists as segment 3 when the line is
  // closed and cannot be hit when it is open.
  const auto box = [](bool closed) {
    return [closed](GraphicsShapes& t) { t.put_line({{5, 1}, {20, 1}, {20, 3}, {5, 3}}, closed); };
  };
  // An ellipse yields no handler, so the search goes on to the rectangle of the same size behind
  // it.
  const auto ellipse = [](GraphicsShapes& t) {
    t.put(std::make_unique<gx::shape2::Ellipse>(gx::Rect{10, 1, 10, 2}, pen_of(gx::Color::BLACK),
                                                gx::Brush(gx::Color::WHITE, 0)));
    t.put_rect({10, 1, 10, 2});
  };
  // The line is added first, so the group is shape 1. A point inside its rectangle must give the
  // group and not the member.
  const auto grouped = [](GraphicsShapes& t) {
    auto group = std::make_unique<gx::shape2::Group>();
    group->push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{10, 1, 10, 2},
                                                        pen_of(gx::Color::BLACK), gx::Brush()));
    t.put_line({{40, 1}, {50, 1}});
    t.put(std::move(group));
  };
  // The first arrow is 0.01 mm long, so both of its ends are within reach of one point, and the
  // beginning wins.
  const auto arrows = [](GraphicsShapes& t) {
    t.put_arrow({10, 5}, {10.01, 5});
    t.put_arrow({20, 8}, {40, 8});
  };
  const auto text = [](GraphicsShapes& t) { t.put_text({30, 10}, L"Sandstone"); };
  const Case cases[] = {
      {"empty track", [](GraphicsShapes&) {}, {15, 2}, "none"},
      {"overlapping rectangles", rects, {17, 2}, "rect 0"},
      {"behind the first", rects, {24, 3}, "rect 1"},
      {"corner of two segments", corner, {5, 3}, "vertex 1 of 0"},
      {"on a segment", corner, {12, 3}, "segment 1 of 0"},
      {"closing segment, closed", box(true), {5, 2}, "segment 3 of 0"},
      {"closing segment, open", box(false), {5, 2}, "none"},
      {"inside a closed line", box(true), {12, 2}, "none"},
      {"ellipse before a rectangle", ellipse, {15, 2}, "rect 1"},
      {"member of a group", grouped, {15, 2}, "group 1"},
      {"very short arrow", arrows, {10.005, 5}, "begin"},
      {"arrow stop", arrows, {40, 8}, "end"},
      {"arrow shaft", arrows, {30, 8}, "arrow"},
      {"text", text, {31, 10.1}, "text"},
  };
  for (const Case& c : cases) {
    // A new sheet for each case, so the shape numbers start from 0 again.
    show(graphics_sheet());
    c.build(*this);
    EXPECT_EQ(found(c.point.x, c.point.y), c.expected) << c.what;
  }
}

TEST_F(GraphicsShapes, ArrowMovesAreRefusedWholeAndEndsStopAtTheirLastPlaceInside)
{
  auto& arrow = put_arrow({10, 5}, {30, 5});
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new graphics::ArrowHandler(&editor(), &track(), &arrow));
  // A click without movement consumes the press and records nothing.
  EXPECT_TRUE(h->mouse(event(Mouse::LEFT_DOWN, at(20, 5), at(20, 5))));
  // A release without a drag is answered with false, unlike the press before it.
  EXPECT_FALSE(h->mouse(event(Mouse::LEFT_UP, at(20, 5), at(20, 5))));
  // 40 mm to the right would take the stop out of the 60 mm track.
  EXPECT_FALSE(drag(*h, at(20, 5), at(60, 5)));
  // The preview goes back to the arrow's own place after the refusal. A move that would push the
  // stop to 70 is not shortened to fit.
  EXPECT_TRUE(near_point(h->preview.b, at(30, 5)));
  expect_nothing(before);

  // 5 mm to the right and 1 m deeper, applied to both ends alike: (10, 5) becomes (15, 6) and (30,
  // 5) becomes (35, 6).
  EXPECT_TRUE(drag(*h, at(20, 5), at(25, 6)));
  expect_one_step(L"moving");
  EXPECT_TRUE(near_point(arrow.start, {15, 6}));
  EXPECT_TRUE(near_point(arrow.stop, {35, 6}));

  auto* end = activate(new graphics::ArrowEndHandler(&editor(), &track(), &arrow));
  // The press is on the shaft, 10 mm from the stop, so the end's handler does not take it.
  EXPECT_FALSE(end->mouse(event(Mouse::LEFT_DOWN, at(25, 6), at(25, 6))));
  ASSERT_TRUE(end->mouse(event(Mouse::LEFT_DOWN, at(35, 6), at(35, 6))));
  end->mouse(event(Mouse::DRAG, at(50, 6), at(35, 6)));
  // The second drag leaves the track at x 70 and is ignored as a whole. Its depth of 9 is not
  // taken either, and the stop keeps the last place inside, (50, 6).
  end->mouse(event(Mouse::DRAG, at(70, 9), at(35, 6)));
  EXPECT_TRUE(end->mouse(event(Mouse::LEFT_UP, at(70, 9), at(35, 6))));
  // The count includes the step of the arrow's move above.
  expect_steps(2, L"moving");
  EXPECT_TRUE(near_point(arrow.start, {15, 6}));
  EXPECT_TRUE(near_point(arrow.stop, {50, 6}));
  // The end's marker: a white square in a one-pixel black frame at the end.
  RecordingGraphics g;
  end->draw(g);
  EXPECT_NE(g.text().find("set_brush(FFFFFF, 0)"), std::string::npos) << g.text();
}

TEST_F(GraphicsShapes, AGroupMovesOnTheSnapGridAndACornerDragScalesItsMembers)
{
  auto group = std::make_unique<gx::shape2::Group>();
  // The raw pointer is kept to look at the member later; ownership passes to the group on the next
  // line.
  auto* first = new gx::shape2::Rect({10, 1, 10, 2}, pen_of(gx::Color::BLACK), gx::Brush());
  group->push_back(std::unique_ptr<gx::shape2::Shape>(first));
  group->push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{20, 3, 10, 2},
                                                      pen_of(gx::Color::BLACK), gx::Brush()));
  auto& g = put(std::move(group));
  auto* h = activate(new graphics::GroupHandler(&editor(), &track(), &g));
  const gx::Rect shown = h->bounds.resizer.rect;
  // The members span x 10 to 30 and depth 1 to 5: 20 mm wide, and 4 m at 10 mm a metre make 40 mm.
  ASSERT_TRUE(near_point({shown.w, shown.h}, {20, 40}));

  // A release where the press was records nothing.
  const std::string before = command_test::krx_form(page->document());
  EXPECT_TRUE(drag(*h, at(20, 3), at(20, 3)));
  expect_nothing(before);

  // Neither 3.3 nor 4.6 is a multiple of the 0.5 mm step, so an unsnapped move would fail the
  // checks below.
  EXPECT_TRUE(drag(*h, at(20, 3), {at(20, 3).x + 3.3, at(20, 3).y + 4.6}));
  expect_one_step(L"moving");
  const gx::Rect moved = track().shape_scaler().to_global(g.bounds());
  // std::remainder gives the signed distance to the nearest multiple of 0.5, so a value a rounding
  // error below the grid passes as well as one above.
  EXPECT_NEAR(std::remainder(moved.x, 0.5), 0, 1e-9);
  EXPECT_NEAR(std::remainder(moved.y, 0.5), 0, 1e-9);
  EXPECT_NEAR(moved.w, 20, 1e-9);
  EXPECT_NEAR(first->bounds().w, 10, 1e-9);
  // The handler's resize frame has to follow the move, because the corner drag below starts from
  // it.
  EXPECT_TRUE(near_point({h->bounds.resizer.rect.x, h->bounds.resizer.rect.y}, {moved.x, moved.y}));

  // The bottom-right corner, caught just outside, dragged to twice the size doubles every
  // member.
  const double out = canvas().pick_tolerance() / 2;
  const gx::Point2 corner{moved.x + moved.w + out, moved.y + moved.h + out};
  // The frame is 20 by 40 mm, so adding the same again doubles it. The member grows from 10 to 20
  // mm in width and from 2 to 4 m in depth.
  EXPECT_TRUE(drag(*h, corner, {corner.x + 20, corner.y + 40}));
  expect_steps(2, L"moving");
  EXPECT_NEAR(first->bounds().w, 20, 1e-9);
  EXPECT_NEAR(first->bounds().h, 4, 1e-9);
}

TEST_F(GraphicsShapes, SegmentsMoveByTheirOrientationAndTheClosingOneMovesBothEnds)
{
  struct Case {
    const char* what;
    gx::Points2 points;
    bool closed;
    int index;
    gx::Point2 by;  // page mm
    gx::Points2 expected;
  };
  // A 12.34 mm drag is 1.234 m, so depth 1 becomes 2.234 and is stored as 2.2. The vertical
  // segment goes from 25 to 28.4 and is stored as 28, with the 7 mm of height ignored. The closing
  // segment joins point 3 to point 0, and both go from 5 to 2.8, stored as 3.
  const Case cases[] = {
      {"horizontal: depth to tenths",
       {{5, 1}, {25, 1}, {25, 4}},
       false,
       0,
       {0, 12.34},
       {{5, 2.2}, {25, 2.2}, {25, 4}}},
      {"vertical: x to whole mm",
       {{5, 1}, {25, 1}, {25, 4}},
       false,
       1,
       {3.4, 7},
       {{5, 1}, {28, 1}, {28, 4}}},
      {"oblique: stays", {{5, 1}, {15, 3}}, false, 0, {4, 4}, {{5, 1}, {15, 3}}},
      {"closing, vertical",
       {{5, 1}, {20, 1}, {20, 4}, {5, 4}},
       true,
       3,
       {-2.2, 0},
       {{3, 1}, {20, 1}, {20, 4}, {3, 4}}},
  };
  for (const Case& c : cases) {
    show(graphics_sheet());
    // Set again after show(), which may bring a new canvas.
    canvas().snap_step = 0.5;
    auto& line = put_line(c.points, c.closed);
    const std::string before = command_test::krx_form(page->document());
    auto* h = activate(new graphics::SegmentHandler(&editor(), &track(), &line, c.index));
    // The press need not lie on the segment: the handler was chosen already, and what counts is
    // how far the drag goes.
    const gx::Point2 from = at(10, 10);
    EXPECT_TRUE(drag(*h, from, {from.x + c.by.x, from.y + c.by.y}));
    EXPECT_TRUE(near_points(line.points(), c.expected)) << c.what;
    // Equal lists mark the case where the segment must not move; the gesture is consumed all the
    // same, but no step may be recorded.
    if (near_points(c.points, c.expected))
      expect_nothing(before);
    else
      expect_one_step(L"moving");
  }
}

TEST_F(GraphicsShapes, AHorizontalSegmentShowsItsDepthRightOfItsRightEnd)
{
  // The first segment runs from right to left, so its right end is its first point. The label must
  // go by x and not by the order of the points.
  auto& line = put_line({{25, 1.5}, {5, 1.5}, {5, 4}});
  const graphics::SegmentHandler h(&editor(), &track(), &line, 0);
  RecordingGraphics g;
  h.draw(g);
  const gx::Point2 q = at(25, 1.5);
  const std::string text = g.text();
  EXPECT_NE(
      text.find("draw_text(\"1.5\", " + RecordingGraphics::str(gx::Point2{q.x + 5, q.y}) + ")"),
      std::string::npos)
      << text;
  // A 4 mm line leads from the segment's end towards the label, which starts 5 mm from it.
  EXPECT_NE(text.find("draw_line(" + RecordingGraphics::str(q.x) + ", " +
                      RecordingGraphics::str(q.y) + ", " + RecordingGraphics::str(q.x + 4) + ", "),
            std::string::npos)
      << text;
  // A vertical segment has no label.
  RecordingGraphics v;
  graphics::SegmentHandler(&editor(), &track(), &line, 1).draw(v);
  EXPECT_EQ(v.count("draw_text"), 0u);
}

TEST_F(GraphicsShapes, ATextFramesByItsAlignmentMovesAndIsNeverEmptied)
{
  struct Align {
    int x, y;
  };
  // The alignment counts 0, 1 and 2 for the near side, the middle and the far side. The anchor
  // then lies at that many halves of the frame: with 2 the right side is on the anchor, with 0 the
  // left side is.
  for (const Align a : {Align{2, 2}, Align{1, 1}, Align{0, 0}}) {
    auto& t = put_text({30, 10}, L"Clay", a.x, a.y);
    const gx::Rect r = graphics::text_page_rect(&track(), &t);
    const gx::Point2 anchor = at(30, 10);
    EXPECT_NEAR(r.x + r.w * a.x / 2.0, anchor.x, 1e-9) << a.x;
    EXPECT_NEAR(r.y + r.h * a.y / 2.0, anchor.y, 1e-9) << a.y;
    EXPECT_GT(r.w, 0);
  }
  show(graphics_sheet());
  auto& t = put_text({30, 10}, L"Clay");
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new graphics::TextHandler(&editor(), &track(), &t));
  // A release with no press before it is consumed and changes nothing.
  EXPECT_TRUE(h->mouse(event(Mouse::LEFT_UP, at(30, 10), at(30, 10))));
  ui.answer(gui_test::type_text("Clay"));
  // Typing the same text again counts as no change, and an empty text is refused. Both answer
  // false and leave no step.
  EXPECT_FALSE(h->edit_text());
  ui.answer(gui_test::type_text(""));
  EXPECT_FALSE(h->edit_text());
  ui.answer(wxID_CANCEL);
  // The double click opens the same dialog. It is consumed even though the dialog is cancelled.
  EXPECT_TRUE(h->mouse(event(Mouse::LEFT_DCLICK, at(30, 10), at(30, 10))));
  expect_nothing(before);

  ui.answer(gui_test::type_text("Sand"));
  EXPECT_TRUE(h->edit_text());
  expect_one_step(L"changing text");
  EXPECT_EQ(t.text, L"Sand");

  show(graphics_sheet());
  auto& moved = put_text({30, 10}, L"Clay");
  auto* mover = activate(new graphics::TextHandler(&editor(), &track(), &moved));
  // The text is held 1 mm right of its anchor and moves by the difference, 3 mm and 2 m, so the
  // anchor ends at (33, 12) and not under the pointer.
  EXPECT_TRUE(drag(*mover, at(31, 10), at(34, 12)));
  expect_one_step(L"moving");
  EXPECT_TRUE(near_point(moved.position, {33, 12}));
  // The offset used during the drag is cleared once it has gone into the position; left in place,
  // it would shift the text twice.
  EXPECT_EQ(mover->offset, (gx::Point2{0, 0}));
  // The font of the text alone, recorded also when it does not change.
  gx::Font same = moved.font;
  mover->set_font(same);
  expect_steps(2, L"changing font");
}

TEST_F(GraphicsShapes, TheVertexMenuListsOtherDepthsOnceInAscendingOrder)
{
  auto& line = put_line({{5, 1}, {5, 3}, {20, 3.0004}});
  put_rect({30, 7, 10, 2});
  put_line({{40, 12}, {50, 12}});
  auto* h = new graphics::VertexHandler(&editor(), &track(), &line, 0);
  EXPECT_EQ(popup(h, 11000, at(5, 1)),
            "To depth 0 m\nTo depth 3 m\nTo depth 7 m\nTo depth 9 m\nTo depth 12 m\nTo depth 20 m"
            "\n-\nSelect depth\n-\nRemove node");
  expect_one_step(L"moving");
  // The chosen id belongs to the entry of 3 m, the second one listed. The vertex keeps its x.
  EXPECT_EQ(line.points()[0], (gx::Point2{5, 3}));
  EXPECT_EQ(h->depth_choices.size(), 6u);

  // Two points: "Remove line" under the same id, and Delete removes the shape.
  show(graphics_sheet());
  auto& two = put_line({{5, 1}, {20, 1}});
  // wxID_NONE closes the popup without a command, which leaves the handler active for the removal
  // below.
  const wxString menu =
      popup(new graphics::VertexHandler(&editor(), &track(), &two, 1), wxID_NONE, at(20, 1));
  EXPECT_TRUE(menu.EndsWith("-\nRemove line")) << menu;
  EXPECT_TRUE(canvas().active->remove());
  EXPECT_TRUE(shapes().empty());
  expect_one_step(L"Removing");
  // With its shape gone the vertex handler cannot stay, so the track's general edit handler takes
  // over.
  EXPECT_EQ(typeid(*active()), typeid(graphics::EditHandler));

  // Three points: only the vertex goes and segment 0 is selected.
  show(graphics_sheet());
  auto& three = put_line({{5, 1}, {5, 3}, {20, 3}});
  popup(new graphics::VertexHandler(&editor(), &track(), &three, 1), 6006, at(5, 3));
  expect_one_step(L"removing");
  // The neighbours of the removed corner are joined directly, which makes an oblique line of a
  // single segment.
  EXPECT_EQ(three.points(), (gx::Points2{{5, 1}, {20, 3}}));
  const auto* segment = dynamic_cast<const graphics::SegmentHandler*>(active());
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->index, 0);
}

TEST_F(GraphicsShapes, AVertexDragRecordsOneStepOnlyWhenTheSnappedPlaceChanges)
{
  auto& line = put_line({{5, 1}, {5, 3}, {20, 3}});
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new graphics::VertexHandler(&editor(), &track(), &line, 2));
  const gx::Point2 p = at(20, 3);
  // 0.2 and 0.1 mm are less than half of the 0.5 mm snap step, so the vertex snaps back to where
  // it was.
  EXPECT_TRUE(drag(*h, p, {p.x + 0.2, p.y - 0.1}));
  expect_nothing(before);
  EXPECT_TRUE(drag(*h, p, at(30, 5)));
  expect_one_step(L"moving");
  EXPECT_TRUE(near_points(line.points(), {{5, 1}, {5, 3}, {30, 5}}));
  // The first two points keep their exact values.
  EXPECT_EQ(line.points()[0], (gx::Point2{5, 1}));
  RecordingGraphics g;
  h->draw(g);
  EXPECT_EQ(g.count("draw_polyline"), 1u);
  EXPECT_NE(g.text().find("set_brush(FFFFFF, 0)"), std::string::npos);
}

TEST_F(GraphicsShapes, SelectDepthIgnoresAnythingButAFiniteNumberAndShowsNoNan)
{
  // The first vertex has no valid depth, so the dialog has no number to propose for it.
  auto& line = put_line({{5, NaN}, {5, 3}, {20, 3}});
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new graphics::VertexHandler(&editor(), &track(), &line, 0));
  // "inf" can be read as a number but is not finite. It has to be turned down like the plain text
  // and the empty answer.
  for (const char* typed : {"abc", "inf", ""}) {
    ui.answer(gui_test::type_text(typed));
    h->ask_depth();
  }
  // Starts with a text the dialog would not show, so an empty result proves that the dialog was
  // opened and its field was empty.
  wxString shown = "unset";
  ui.answer([&shown](wxDialog& d) {
    shown = dynamic_cast<wxTextEntryDialog&>(d).GetValue();
    return wxID_CANCEL;
  });
  h->ask_depth();
  EXPECT_EQ(shown, "");
  expect_nothing(before);
  ui.answer(gui_test::type_text("4.5"));
  h->ask_depth();
  expect_one_step(L"moving");
  // A finite depth replaces the NaN, and the x of 5 is kept.
  EXPECT_EQ(line.points()[0], (gx::Point2{5, 4.5}));
}

TEST_F(GraphicsShapes, RemovingAShapeHeldInsideAGroupLeavesTheGroupUnchanged)
{
  auto group = std::make_unique<gx::shape2::Group>();
  // The vertex handler is given a line that is a member of the group and so is not among the
  // track's own shapes, where a removal looks for it.
  auto* member =
      new gx::shape2::Polyline(gx::Point2{5, 1}, gx::Point2{20, 1}, pen_of(gx::Color::BLACK));
  group->push_back(std::unique_ptr<gx::shape2::Shape>(member));
  auto& g = put(std::move(group));
  const std::string before = command_test::krx_form(page->document());
  auto* h = activate(new graphics::VertexHandler(&editor(), &track(), member, 0));
  EXPECT_FALSE(h->remove());
  EXPECT_EQ(g.size(), 1u);
  // A refused removal leaves the handler active, as its shape still exists.
  EXPECT_EQ(active(), h);
  expect_nothing(before);
}

TEST_F(GraphicsShapes, ShapesWithBadCoordinatesAreHoveredAndEditedSafely)
{
  // The first shape mixes NaN and infinity in both coordinates, so distances to it cannot be
  // compared in the usual way.
  auto& bad = put_line({{NaN, 1}, {Inf, 2}, {5, NaN}});
  auto& single = put_line({{10, 4}});
  put_arrow({NaN, NaN}, {Inf, 3});
  auto& empty = put(std::make_unique<gx::shape2::Group>());
  put_text({NaN, 5}, L"lost");
  const gx::Rect& b = track().bounds();
  // Sweeps a grid over the track, from 2 mm outside it to 80 mm down, and asks the selector at
  // each point. The temporary unique_ptr deletes each handler at once; reaching the end without a
  // crash is what is tested.
  for (double x = b.x - 2; x <= b.x + b.w + 2; x += 1.7)
    for (double y = b.y - 2; y <= b.y + 80; y += 1.3)
      std::unique_ptr<editor::Handler>(graphics::find_shape_handler(&editor(), track(), {x, y}));

  // A one-point line: its only segment and vertex do nothing harmful.
  auto* segment = activate(new graphics::SegmentHandler(&editor(), &track(), &single, 0));
  drag(*segment, at(10, 4), at(13, 6));
  RecordingGraphics g;
  segment->draw(g);
  auto* vertex = new graphics::VertexHandler(&editor(), &track(), &single, 0);
  EXPECT_TRUE(popup(vertex, wxID_NONE, at(10, 4)).EndsWith("Remove line"));
  // The single vertex can still be dragged, and the release is consumed.
  EXPECT_TRUE(drag(*vertex, at(10, 4), at(12, 5)));
  vertex->draw(g);
  auto* nan_vertex = new graphics::VertexHandler(&editor(), &track(), &bad, 1);
  // The vertex has an infinite x and other points have NaN depths; neither may turn up as a menu
  // text.
  EXPECT_FALSE(popup(nan_vertex, wxID_NONE, at(5, 1)).Contains("nan"));
  nan_vertex->draw(g);
  // An empty group has no extent to move or scale, and the gesture must not add anything to it.
  auto* group = activate(new graphics::GroupHandler(&editor(), &track(), &empty));
  drag(*group, at(0, 0), at(5, 5));
  group->draw(g);
  EXPECT_EQ(empty.size(), 0u);
}

}  // namespace
