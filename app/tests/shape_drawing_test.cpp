// Drawing and reshaping shapes in the shape editor: the creation modes with a real pointer,
// and the polyline, rectangle and text handlers with pointer records and popup commands.

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <gx/shape2/shape.h>

#include "editor/shape/create_modes.h"
#include "editor/shape/mode_edit.h"
#include "editor/shape/polyline_handlers.h"
#include "editor/shape/rect_resizer.h"
#include "editor/shape/shape_editor.h"
#include "editor/shape/text_handlers.h"
#include "harness/answers.h"
#include "harness/gui_test.h"

namespace {

using editor::Handler;
using editor::shape::ShapeEditor;
using Mouse = editor::Handler::Mouse;

// At this scale the 0.5 mm snap step is 2 pixels, so points on the grid fall on whole pixels and
// survive the rounding in screen().
constexpr double PxPerMm = 4;
constexpr double Origin = 20;  // the page origin's pixel on both axes
constexpr double Pi = 3.14159265358979323846;

// The execute pass of a popup: answers true for the chosen id and records the texts offered.
class ChosenCommand : public Handler::Menu {
 public:
  ChosenCommand(int chosen, const gx::Point2& at) : m_chosen(chosen), m_point(at) {}
  // Handlers ask about their entries in order and stop at the first true, so offered ends with the
  // chosen entry. An id that no entry has, such as wxID_NONE, collects the whole menu.
  bool item(int id, const wxString& text, bool) override
  {
    offered.push_back(text);
    return id == m_chosen;
  }
  void separator() override { offered.push_back(wxS("-")); }
  bool empty() const override { return false; }
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return false; }
  void title(const wxString&) override {}

  std::vector<wxString> offered;

 private:
  int m_chosen;
  gx::Point2 m_point;
};

// A dialog holding one shape editor at 4 px/mm with the page origin at (20, 20).
class ShapeDrawingTest : public gui_test::GuiTest {
 protected:
  // The order matters: the editor needs its final size before the view is fixed, since later size
  // events would fit the picture again and undo the zoom and origin that screen() relies on. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override
  {
    GuiTest::SetUp();
    dialog = new wxDialog(nullptr, wxID_ANY, wxS("Shapes"), wxPoint(0, 0), wxSize(500, 400));
    editor = new ShapeEditor(dialog);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor, 1, wxEXPAND);
    dialog->SetSizer(sizer);
    dialog->Show();
    ASSERT_TRUE(gui_test::wait_until_laid_out(*editor));
    ASSERT_GT(editor->GetClientSize().x, 100);
    gui_test::process_events();
    // The size events fit the picture; the fixed view comes after them.
    editor->transform.zoom = PxPerMm / editor->transform.ppm.x;
    editor->transform.view.x = editor->transform.view.y = Origin;
    editor->invalidate();
    // The snapped results in the tests follow from this step: a movement of 1.3 becomes 1.5, and
    // one of 0.2 becomes 0.
    editor->snap_step = 0.5;
    // Both bound functions only count and then call Skip(), so the event still reaches other
    // handlers.
    editor->Bind(EVT_SHAPE_CHANGED, [this](wxCommandEvent& event) {
      ++shape_changes;
      event.Skip();
    });
    editor->Bind(EVT_HANDLER_CHANGED, [this](wxCommandEvent& event) {
      ++handler_changes;
      event.Skip();
    });
  }
  void TearDown() override
  {
    // Destroy() puts off deleting a top-level window, so events are processed here to get rid of
    // it before the base class tears down. The editor is the dialog's child and goes with it.
    dialog->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  wxPoint screen(const gx::Point2& p) const
  {
    // Page millimetres to client pixels to screen: (10, 10) becomes client pixel 20 + 4 * 10 = 60
    // on both axes.
    return editor->ClientToScreen(wxPoint(static_cast<int>(std::lround(Origin + PxPerMm * p.x)),
                                          static_cast<int>(std::lround(Origin + PxPerMm * p.y))));
  }
  void click(const gx::Point2& p)
  {
    pointer.MouseMove(screen(p));
    pointer.MouseClick();
    gui_test::process_events();
  }
  // Waits until the queued events have run.
  void settle()
  {
    // Handling one event may queue another, so a single pass might not be enough.
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }

  // Takes shape s into the picture and gives it back.
  template <class S>
  S& add(std::unique_ptr<S> s)
  {
    // Taken before the move empties s. The group stores shapes by pointer, so the reference stays
    // good as long as the shape remains in the picture.
    S& added = *s;
    editor->group().push_back(std::move(s));
    return added;
  }
  // press is where the button went down and stays the same through a drag, while point is the
  // current position.
  Mouse event(int kind, const gx::Point2& press, const gx::Point2& point) const
  {
    Mouse m;
    m.kind = kind;
    m.press = press;
    m.point = point;
    return m;
  }
  // A press at from, a drag to `to` and the release there, given to handler h.
  void drag(Handler& h, const gx::Point2& from, const gx::Point2& to)
  {
    // No LEFT_DOWN is sent, so the handler has to take the start of the drag from press.
    h.mouse(event(Mouse::DRAG, from, to));
    h.mouse(event(Mouse::LEFT_UP, from, to));
  }
  // Sets h active and returns it.
  template <class H>
  H& activate(H* h)
  {
    // Callers pass a pointer straight from new and do not delete it; the editor keeps it as
    // active.
    editor->set_handler(h);
    return *h;
  }
  // The changes announced once the queued events have run.
  int changes_after_events()
  {
    // The editor queues its change events, so the counter is only meaningful after they have run.
    // It counts from the last time the test reset it, not from this call.
    settle();
    return shape_changes;
  }
  // The installed mode object (ShapeEditor::mode() is its number).
  Handler* installed() const { return static_cast<editor::Canvas*>(editor)->mode; }
  editor::shape::ModePolyline* polyline_mode() const
  {
    // Null when another mode is installed, which the tests use to check that the drawing mode is
    // still there.
    return dynamic_cast<editor::shape::ModePolyline*>(installed());
  }

  wxDialog* dialog = nullptr;
  ShapeEditor* editor = nullptr;
  wxUIActionSimulator pointer;
  int shape_changes = 0;
  int handler_changes = 0;
};

const gx::shape2::Polyline* polyline_at(const gx::shape2::Group& group, std::size_t i)
{
  // at() throws when there is no shape i; a shape of another kind gives null.
  return dynamic_cast<const gx::shape2::Polyline*>(group.members().at(i).get());
}

TEST_F(ShapeDrawingTest, RectangleModeAddsOneDraggedRectangleAndReturnsToEditing)
{
  editor->set_mode(editor::shape::MODE_RECT);
  settle();
  // Reset only after settling, so that events queued by the change of mode are not counted as
  // results of the drag.
  shape_changes = handler_changes = 0;

  pointer.MouseMove(screen({10, 10}));
  pointer.MouseDown();
  for (const gx::Point2& p : {gx::Point2{15, 12}, gx::Point2{25, 20}, gx::Point2{30, 25}})
    pointer.MouseMove(screen(p));
  // GTK may hold back the last of quick motions: the release waits until the rectangle has
  // followed the pointer to its end, leaving and coming back once more when it has not.
  auto* drawing = dynamic_cast<editor::shape::ModeRect*>(installed());
  ASSERT_NE(drawing, nullptr);
  // The corner being dragged has to come within 0.5 mm, 2 pixels, of the last pointer position
  // (30, 25).
  const auto followed = [&] {
    const gx::Rect& r = drawing->rect;
    return std::abs(r.x + r.w - 30) < 0.5 && std::abs(r.y + r.h - 25) < 0.5;
  };
  // Each attempt waits a fifth of the limit, so five of them take about as long as one full wait.
  // The short trip to (29, 24) and back produces fresh motion events.
  for (int attempt = 0; attempt < 5 && !gui_test::wait_until(followed, gui_test::WaitLimitMs / 5);
       ++attempt) {
    pointer.MouseMove(screen({29, 24}));
    pointer.MouseMove(screen({30, 25}));
  }
  ASSERT_TRUE(followed());
  pointer.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return editor->group().size() == 1; }));
  settle();

  EXPECT_EQ(editor->mode(), editor::shape::MODE_EDIT);
  EXPECT_NE(dynamic_cast<editor::shape::ModeEdit*>(installed()), nullptr);
  EXPECT_GE(shape_changes, 1);
  EXPECT_GE(handler_changes, 1);
  // Rectangles have no shape class of their own here: the mode adds a closed, uncurved polyline
  // with four points. Dragging from (10, 10) to (30, 25) gives a width of 20 and a height of 15.
  const gx::shape2::Polyline* rect = polyline_at(editor->group(), 0);
  ASSERT_NE(rect, nullptr);
  EXPECT_TRUE(rect->closed);
  EXPECT_FALSE(rect->curved);
  EXPECT_EQ(rect->points().size(), 4u);
  EXPECT_EQ(rect->bounds(), (gx::Rect{10, 10, 20, 15}));
  EXPECT_EQ(rect->pen.width, editor->pen.width);
}

TEST_F(ShapeDrawingTest, PolylineClicksCloseAPolygonEndALineOrAddNothing)
{
  // Each case clicks on its own row: a first click where the last case ended would make a
  // double click.
  const gx::Point2 a{10, 10}, b{30, 10}, c{20, 30}, d{10, 45}, e{30, 45}, f{10, 70};
  struct Case {
    const char* name;
    std::function<void()> clicks;
    gx::Points2 points;  // empty: nothing added
    bool closed;
  };
  // Clicking the first point again closes the polygon without storing that point twice, so A B C A
  // gives three points. A double click ends an open line and adds its own point once. Two clicks
  // on one spot give no shape.
  const Case cases[] = {
      {"A B C A",
       [&] {
         for (const gx::Point2& p : {a, b, c, a}) click(p);
       },
       {a, b, c},
       true},
      {"A, double click B",
       [&] {
         click(d);
         pointer.MouseMove(screen(e));
         pointer.MouseDblClick();
       },
       {d, e},
       false},
      {"A A",
       [&] {
         click(f);
         click(f);
       },
       {},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new group for each case, so that the size checks below count only that case's shapes.
    editor->set_group(new gx::shape2::Group);
    editor->set_mode(editor::shape::MODE_POLYLINE);
    settle();
    shape_changes = 0;
    k.clicks();
    // This holds for the "A A" case too: a change is announced although no shape is added.
    ASSERT_TRUE(gui_test::wait_until([&] { return shape_changes > 0; }));
    settle();
    if (k.points.empty()) {
      EXPECT_TRUE(editor->group().empty());
      ASSERT_NE(polyline_mode(), nullptr) << "the drawing mode stays";
      EXPECT_TRUE(polyline_mode()->points.empty());
      continue;
    }
    ASSERT_EQ(editor->group().size(), 1u);
    const gx::shape2::Polyline* line = polyline_at(editor->group(), 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points(), k.points);
    EXPECT_EQ(line->closed, k.closed);
    EXPECT_FALSE(line->curved);
    EXPECT_EQ(editor->mode(), editor::shape::MODE_EDIT);
  }
}

TEST_F(ShapeDrawingTest, DrawingModesWithoutAShapeStayAndRightPressForgetsPoints)
{
  editor->set_mode(editor::shape::MODE_RECT);
  // Press and release at one point without a DRAG between them: no rectangle is added and the mode
  // stays ready for a real drag.
  installed()->mouse(event(Mouse::LEFT_DOWN, {5, 5}, {5, 5}));
  installed()->mouse(event(Mouse::LEFT_UP, {5, 5}, {5, 5}));
  EXPECT_EQ(editor->mode(), editor::shape::MODE_RECT);
  EXPECT_NE(dynamic_cast<editor::shape::ModeRect*>(installed()), nullptr);
  EXPECT_TRUE(editor->group().empty());

  editor->set_mode(editor::shape::MODE_POLYLINE);
  installed()->mouse(event(Mouse::LEFT_DOWN, {5, 5}, {5, 5}));
  EXPECT_EQ(polyline_mode()->points.size(), 1u);
  // Pressed away from the collected point; the points are dropped wherever the press falls, and
  // the polyline mode stays installed.
  installed()->mouse(event(Mouse::RIGHT_DOWN, {5, 5}, {20, 5}));
  ASSERT_NE(polyline_mode(), nullptr);
  EXPECT_TRUE(polyline_mode()->points.empty());
  EXPECT_TRUE(editor->group().empty());
}

TEST_F(ShapeDrawingTest, ModePenChangesOnlyTheNextShapeAndAnnouncesNothing)
{
  gx::shape2::Polyline& old =
      add(std::make_unique<gx::shape2::Polyline>(gx::Point2{0, 0}, gx::Point2{5, 5}, editor->pen));
  // A copy, so that the later comparison would notice if set_pen reached the shape already in the
  // picture.
  const gx::Pen old_pen = old.pen;
  editor->set_mode(editor::shape::MODE_ELLIPSE);
  settle();
  shape_changes = 0;
  const gx::Pen red(gx::Color(255, 0, 0), 0.7, gx::Pen::Solid);
  // The drawing mode also implements PenHandler, and the pen it receives is kept for the shape it
  // draws next.
  auto* pens = dynamic_cast<editor::PenHandler*>(installed());
  ASSERT_NE(pens, nullptr);
  pens->set_pen(red);
  EXPECT_EQ(changes_after_events(), 0);
  EXPECT_TRUE(old.pen.equal(old_pen));

  // A drag shorter than half a step still adds a shape, at the snapped press point.
  handler_changes = 0;
  // The press point (10.1, 10.2) snaps to (10, 10), and the 0.1 mm of movement snaps to nothing,
  // which leaves an ellipse of zero size.
  drag(*installed(), {10.1, 10.2}, {10.2, 10.1});
  // The handlers bound in SetUp run only when events are processed, so both counters are still 0
  // right after the release.
  EXPECT_EQ(shape_changes + handler_changes, 0) << "queued, not sent";
  EXPECT_EQ(changes_after_events(), 1);
  EXPECT_EQ(handler_changes, 1);
  ASSERT_EQ(editor->group().size(), 2u);
  const auto* ellipse =
      dynamic_cast<const gx::shape2::Ellipse*>(editor->group().members().back().get());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->bounds(), (gx::Rect{10, 10, 0, 0}));
  EXPECT_TRUE(ellipse->pen.equal(red));
  EXPECT_EQ(ellipse->brush.style, 1) << "no fill by default";
  EXPECT_EQ(editor->mode(), editor::shape::MODE_EDIT);
}

TEST_F(ShapeDrawingTest, TextModePlacesTheTextAtTheReleaseOrNothingOnAnEmptyAnswer)
{
  editor->set_mode(editor::shape::MODE_TEXT);
  // Queued before the release, because the release opens the dialog and waits for its answer. The
  // empty answer leaves the text mode installed, so the second release below can try again.
  ui.answer(gui_test::type_text(wxS("")));
  installed()->mouse(event(Mouse::LEFT_UP, {3.3, 4.4}, {3.3, 4.4}));
  EXPECT_TRUE(editor->group().empty());
  EXPECT_EQ(editor->mode(), editor::shape::MODE_TEXT);

  ui.answer(gui_test::type_text(wxS("Sand")));
  installed()->mouse(event(Mouse::LEFT_UP, {3.3, 4.4}, {3.3, 4.4}));
  ASSERT_EQ(editor->group().size(), 1u);
  const auto* text = dynamic_cast<const gx::shape2::Text*>(editor->group().members().front().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, L"Sand");
  EXPECT_EQ(text->position, (gx::Point2{3.3, 4.4})) << "not snapped";
  EXPECT_EQ(text->font.name, editor->font.name);
  // The test never calls calc_bounds() on this text, so the mode must have measured it before
  // adding it.
  EXPECT_GT(text->bounds().w, 0);
  EXPECT_EQ(editor->mode(), editor::shape::MODE_EDIT);
}

TEST_F(ShapeDrawingTest, RemovingNodesOpensAndStraightensThenDeletesTheLine)
{
  auto& line = add(std::make_unique<gx::shape2::Polyline>(gx::Points2{{0, 0}, {10, 0}, {10, 10}},
                                                          true, true, editor->pen, editor->brush));
  // Node 1 is the vertex (10, 0). Removing it leaves two points, too few for a polygon or a curve,
  // so both flags are cleared along with it.
  auto& node = activate(new editor::shape::polyline::Node(editor, &line, 1));
  ChosenCommand remove_node(wxID_DELETE, {10, 0});
  node.menu(remove_node);
  EXPECT_EQ(remove_node.offered, (std::vector<wxString>{wxS("Uncurve"), wxS("Convert to polyline"),
                                                        wxS("-"), wxS("Remove node")}));
  EXPECT_EQ(line.points(), (gx::Points2{{0, 0}, {10, 10}}));
  EXPECT_FALSE(line.closed);
  EXPECT_FALSE(line.curved);
  ASSERT_NE(editor->active, nullptr);
  // typeid asks for exactly polyline::Handler; a dynamic_cast would also accept a class derived
  // from it.
  EXPECT_EQ(typeid(*editor->active), typeid(editor::shape::polyline::Handler));

  auto& last = activate(new editor::shape::polyline::Node(editor, &line, 0));
  ChosenCommand remove(wxID_DELETE, {0, 0});
  // With two points left, removing a node removes the whole line, so the menu offers just
  // "Remove". The shape leaves the picture here, and line must not be used after this.
  last.menu(remove);
  EXPECT_EQ(remove.offered, (std::vector<wxString>{wxS("Remove")}));
  EXPECT_TRUE(editor->group().empty());
  EXPECT_EQ(editor->active, nullptr);
  EXPECT_GE(changes_after_events(), 2);
}

TEST_F(ShapeDrawingTest, PolylineMovesBySnappedStepsAndGainsNodesOnItsSegments)
{
  const gx::Points2 start{{0, 0}, {10, 0}, {10, 10}};
  auto& line =
      add(std::make_unique<gx::shape2::Polyline>(start, false, false, editor->pen, editor->brush));
  auto& mover = activate(new editor::shape::polyline::Mover(editor, &line));
  drag(mover, {5, 0}, {5.2, 0.1});
  EXPECT_EQ(line.points(), start) << "below half a step";
  EXPECT_EQ(changes_after_events(), 1) << "announced all the same";
  // The movement of (1.3, 1.7) snaps to (1.5, 1.5). The movement is what is snapped, not the
  // vertices, so the line keeps its form.
  drag(mover, {5, 0}, {6.3, 1.7});
  gx::Points2 moved = start;
  moved.move({1.5, 1.5});
  EXPECT_EQ(line.points(), moved);

  // "Add node" far from every segment changes nothing; a double click on one adds a vertex.
  ChosenCommand far(editor::shape::polyline::ID_ADD_NODE, {30, 30});
  mover.menu(far);
  EXPECT_EQ(line.points().size(), 3u);
  EXPECT_EQ(editor->active, &mover);
  mover.mouse(event(Mouse::LEFT_DCLICK, {30, 30}, {30, 30}));
  EXPECT_EQ(line.points().size(), 3u) << "far from every segment";
  // After the move the first segment runs from (1.5, 1.5) to (11.5, 1.5). The double click lies on
  // it, so the new vertex goes in at index 1, between its ends, and a Node handler for it becomes
  // active.
  mover.mouse(event(Mouse::LEFT_DCLICK, {6.5, 1.5}, {6.5, 1.5}));
  ASSERT_EQ(line.points().size(), 4u);
  EXPECT_EQ(line.points()[1], (gx::Point2{6.5, 1.5}));
  auto* node = dynamic_cast<editor::shape::polyline::Node*>(editor->active);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->index, 1);

  // The new vertex released where it is stays exactly there.
  drag(*node, {6.5, 1.5}, {6.5, 1.5});
  EXPECT_EQ(line.points()[1], (gx::Point2{6.5, 1.5}));
}

TEST_F(ShapeDrawingTest, CurveAndClosureCommandsInvertTheirFlags)
{
  auto& line = add(std::make_unique<gx::shape2::Polyline>(
      gx::Points2{{0, 0}, {10, 0}, {10, 10}}, false, false, editor->pen, editor->brush));
  auto& handler = activate(new editor::shape::polyline::Rotator(editor, &line));
  ChosenCommand curved(editor::shape::polyline::ID_CURVED, {0, 0});
  handler.menu(curved);
  EXPECT_TRUE(line.curved);
  // The entry names the state it leads to: "Curved" while the line is straight, "Uncurve" once it
  // is curved. The list ends here because this entry was the chosen one.
  EXPECT_EQ(curved.offered, (std::vector<wxString>{wxS("Add node"), wxS("-"), wxS("Curved")}));
  ChosenCommand none(wxID_NONE, {0, 0});
  handler.menu(none);
  EXPECT_EQ(none.offered,
            (std::vector<wxString>{wxS("Add node"), wxS("-"), wxS("Uncurve"),
                                   wxS("Convert to polygon"), wxS("-"), wxS("Move front"),
                                   wxS("Move back"), wxS("-"), wxS("Delete")}));
  ChosenCommand closed(editor::shape::polyline::ID_CLOSED, {0, 0});
  handler.menu(closed);
  EXPECT_TRUE(line.closed);
  // One for each command that was carried out; the menu opened with wxID_NONE announces nothing.
  EXPECT_EQ(changes_after_events(), 2);
}

TEST_F(ShapeDrawingTest, HandlesResizeAndTurnALineAndMoveAnEllipseBySteps)
{
  auto& line = add(std::make_unique<gx::shape2::Polyline>(
      gx::Points2{{0, 0}, {10, 5}, {0, 10}}, false, false, editor->pen, editor->brush));
  auto& resizer = activate(new editor::shape::polyline::Resizer(editor, &line));
  // The edge snaps from 20.1 to 20, which doubles the width. Points stretch away from the fixed
  // left edge, so x = 10 becomes 20 and x = 0 stays.
  drag(resizer, {10, 5}, {20.1, 5});  // the right edge
  EXPECT_EQ(line.points(), (gx::Points2{{0, 0}, {20, 5}, {0, 10}}));
  EXPECT_EQ(resizer.resizer.rect, (gx::Rect{0, 0, 20, 10}));

  // A quarter turn clockwise about the centre of the bounds.
  auto& segment = add(
      std::make_unique<gx::shape2::Polyline>(gx::Point2{0, 50}, gx::Point2{10, 50}, editor->pen));
  auto& rotator = activate(new editor::shape::polyline::Rotator(editor, &segment));
  // The centre is (5, 50). The press lies 20 to its left and the release 20 above it, a quarter
  // turn clockwise with y pointing down. The end (0, 50), 5 left of the centre, therefore goes to
  // 5 above it, (5, 45).
  drag(rotator, {-15, 50}, {5, 30});
  ASSERT_EQ(segment.points().size(), 2u);
  EXPECT_NEAR(segment.points()[0].x, 5, 1e-9);
  EXPECT_NEAR(segment.points()[0].y, 45, 1e-9);
  EXPECT_NEAR(segment.points()[1].x, 5, 1e-9);
  EXPECT_NEAR(segment.points()[1].y, 55, 1e-9);
  EXPECT_EQ(rotator.rotator.angle, 0) << "ready for the next turn";

  auto& ellipse = add(
      std::make_unique<gx::shape2::Ellipse>(gx::Rect{30, 30, 10, 6}, editor->pen, editor->brush));
  auto& mover = activate(new editor::shape::rect::Resizer(editor, &ellipse));
  // The movement of (2.3, 0.9) snaps to (2.5, 1), so the corner (30, 30) goes to (32.5, 31) and
  // the size stays.
  drag(mover, {35, 33}, {37.3, 33.9});  // inside: moves
  EXPECT_EQ(ellipse.bounds(), (gx::Rect{32.5, 31, 10, 6}));
  EXPECT_EQ(changes_after_events(), 3) << "one per release";
}

TEST_F(ShapeDrawingTest, TextTurnsByWholeDegreesAndItsAnchorSnaps)
{
  gx::Font font = editor->font;
  font.angle = 10;
  auto& text = add(std::make_unique<gx::shape2::Text>(gx::Point2{10.2, 7.3}, L"Clay", font));
  text.calc_bounds();
  struct Case {
    double degrees;
    int angle;
  };
  // The fraction is dropped towards zero, not rounded: 10 + 45.9 gives 55, and 10 - 45.9 gives
  // -35.
  for (const Case& c : {Case{45.9, 55}, Case{-45.9, -35}}) {
    // Each case starts again from 10 degrees. The bounds are recalculated before the rotator is
    // made, because the centre is taken from the rotator's rectangle.
    text.font.angle = 10;
    text.calc_bounds();
    auto& rotator = activate(new editor::shape::text::Rotator(editor, &text));
    const gx::Rect& r = rotator.rotator.rect;
    const gx::Point2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // Pressed left of the centre, then turned clockwise on the page by the angle.
    const double a = (270 + c.degrees) * Pi / 180;
    drag(rotator, centre + gx::Point2{-20, 0},
         centre + gx::Point2{20 * std::sin(a), -20 * std::cos(a)});
    EXPECT_EQ(text.font.angle, c.angle) << c.degrees;
  }

  // A click without moving still commits: the anchor glues to the grid within 2 tolerances.
  settle();
  shape_changes = 0;
  auto& mover = activate(new editor::shape::text::Mover(editor, &text));
  drag(mover, {10.2, 7.3}, {10.2, 7.3});
  // 10.2 goes to 10.0 and 7.3 to 7.5, the nearest grid lines, each 0.2 away.
  EXPECT_EQ(text.position, (gx::Point2{10.0, 7.5}));
  EXPECT_EQ(changes_after_events(), 1);
}

TEST_F(ShapeDrawingTest, EditingATextKeepsItOnAnEmptyAnswerAndAnnouncesACancel)
{
  auto& text = add(std::make_unique<gx::shape2::Text>(gx::Point2{5, 5}, L"Silt", editor->font));
  text.calc_bounds();
  auto& handler = activate(new editor::shape::text::Mover(editor, &text));
  settle();
  struct Case {
    std::function<void()> answer;
    const wchar_t* text;
    int changes;
  };
  // The cases share one text and run in this order, so "Silt" has to survive the empty answer and
  // the cancel before "Shale" replaces it. The empty answer announces nothing, while the cancel
  // does.
  const Case cases[] = {
      {[&] { ui.answer(gui_test::type_text(wxS(""))); }, L"Silt", 0},
      {[&] { ui.answer(wxID_CANCEL); }, L"Silt", 1},
      {[&] { ui.answer(gui_test::type_text(wxS("Shale"))); }, L"Shale", 1},
  };
  for (const Case& c : cases) {
    shape_changes = 0;
    c.answer();
    handler.mouse(event(Mouse::LEFT_DCLICK, {5, 5}, {5, 5}));
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(changes_after_events(), c.changes) << c.text;
  }

  // A font from the tool bar shows at once and announces nothing.
  shape_changes = 0;
  gx::Font big = text.font;
  big.size = 30;
  // Held by value, so the change of font cannot alter it before the heights are compared.
  const gx::Rect before = text.bounds();
  dynamic_cast<editor::FontHandler&>(handler).set_font(big);
  EXPECT_GT(text.bounds().h, before.h);
  // An invalid buffer means that the picture will be drawn again, which is how the new font
  // becomes visible without a change event.
  EXPECT_FALSE(editor->buffer_valid());
  EXPECT_EQ(changes_after_events(), 0);
}

}  // namespace
