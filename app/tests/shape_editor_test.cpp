// The shape editor of glyph pictures: fitting and zooming, the hit test of the edit mode,
// the selection handlers' commands and band selection, a real pointer in a test dialog, and
// the glyph and grid previews' pictures.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include <gx/gui/graphics_dc.h>
#include <gx/shape2/shape.h>
#include <krb/options/options.h>

#include "editor/glyph/glyph_preview.h"
#include "editor/grid/grid_preview.h"
#include "editor/shape/create_modes.h"
#include "editor/shape/group_selector.h"
#include "editor/shape/mode_edit.h"
#include "editor/shape/polyline_handlers.h"
#include "editor/shape/rect_resizer.h"
#include "editor/shape/shape_editor.h"
#include "editor/shape/shape_selector.h"
#include "editor/shape/text_handlers.h"
#include "harness/gui_test.h"

namespace {

using editor::Handler;
using editor::shape::Hit;
using editor::shape::ShapeEditor;
namespace shape2 = gx::shape2;

// The second argument of gx::Brush in these tests. In the hit test cases it alone decides whether
// the inside of a closed polyline can be picked.
constexpr std::int32_t Filled = 0;
constexpr std::int32_t Hollow = 1;
const gx::Pen black(gx::Color::BLACK, 0.3, gx::Pen::Solid);

// Open and hollow unless told otherwise, so a test shape is picked by its outline, its vertices or
// its bounds, not by an area it encloses.
std::unique_ptr<shape2::Polyline> line(const gx::Points2& points, bool closed = false,
                                       std::int32_t brush = Hollow)
{
  return std::make_unique<shape2::Polyline>(points, closed, false, black,
                                            gx::Brush(gx::Color::BLACK, brush));
}

// Hands the shape to the group and gives back a plain pointer of the concrete type, so tests can
// go on to read points() or pen. The pointer is good only while the shape stays in a living
// picture.
template <class T>
T* append(shape2::Group& group, std::unique_ptr<T> shape)
{
  // Taken before the move: afterwards the unique_ptr is null.
  T* raw = shape.get();
  group.push_back(std::move(shape));
  return raw;
}

// The handler class that edits each kind of hit.
std::type_index handler_type(const Hit::Kind kind)
{
  namespace s = editor::shape;
  switch (kind) {
    case Hit::POLYLINE_NODE:
      return typeid(s::polyline::Node);
    case Hit::POLYLINE_MOVE:
      return typeid(s::polyline::Mover);
    case Hit::POLYLINE_ROTATE:
      return typeid(s::polyline::Rotator);
    case Hit::POLYLINE_RESIZE:
      return typeid(s::polyline::Resizer);
    case Hit::RECT_RESIZE:
      return typeid(s::rect::Resizer);
    case Hit::TEXT_ROTATE:
      return typeid(s::text::Rotator);
    case Hit::TEXT_MOVE:
      return typeid(s::text::Mover);
    // NONE leaves the switch instead of returning, so it ends at the rubber band below: a press on
    // nothing starts a band selection.
    case Hit::NONE:
      break;
  }
  return typeid(s::group::RectSelector);
}

// The context menu in its two passes: records the build pass, runs one id.
class ScriptedMenu : public Handler::Menu {
 public:
  // The id picks the pass. With wxID_NONE the menu is being built and creating() is true; with a
  // real id, as in ScriptedMenu(5120), the handler is asked to run just that command.
  explicit ScriptedMenu(int chosen = wxID_NONE) : m_chosen(chosen) {}
  // The text is recorded in both passes. The result tells the handler whether this is the command
  // to run, so at most the entry with the chosen id gets true.
  bool item(int id, const wxString& text, bool) override
  {
    items.push_back(text);
    return id == m_chosen;
  }
  void separator() override { items.push_back(wxS("-")); }
  bool empty() const override { return items.empty(); }
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return m_chosen == wxID_NONE; }
  void title(const wxString&) override {}

  std::vector<wxString> items;

 private:
  int m_chosen;
  gx::Point2 m_point{0, 0};
};

// Puts a real editor into a shown dialog and counts its announcements there. The events arrive
// through the event loop, so a test zeroes a counter, acts, calls settle() and only then compares.
class ShapeEditorTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // The options are global to the process. They are reset before the editor is constructed, so
    // nothing an earlier test changed is there when its constructor runs.
    krb::options() = krb::Options();
    dialog = new wxDialog(nullptr, wxID_ANY, wxS("picture"), wxPoint(0, 0), wxSize(500, 400));
    editor = new ShapeEditor(dialog);
    editor->SetSize(0, 0, 400, 300);
    // Command events travel up from a window to its parent, which is why binding on the dialog is
    // enough. The lambdas hold this, so the dialog must be gone before the fixture is.
    dialog->Bind(EVT_SHAPE_CHANGED, [this](wxCommandEvent&) { ++changes; });
    dialog->Bind(EVT_HANDLER_CHANGED, [this](wxCommandEvent&) { ++handler_changes; });
    dialog->Show();
    ASSERT_TRUE(gui_test::wait_until_laid_out(*editor));
    gui_test::process_events();
    // Zeroed last, so that announcements made while the window was built, shown and laid out do
    // not count in a test.
    changes = handler_changes = 0;
  }
  void TearDown() override
  {
    // Destroying a top-level window only queues its deletion. Events are run once more so that it
    // happens here, while the counters still exist and before the base class tears down. The
    // editor goes with it as a child window.
    dialog->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  // A known view: 4 px/mm, zoom 5 (20 px per mm, a 0.25 mm pick tolerance), origin at the
  // window's corner.
  void set_view()
  {
    // The fields are written directly, which replaces whatever resolution the monitor gave; the
    // points and tolerances in the tests then mean the same pixels on each machine.
    editor->transform.ppm = gx::Point2{4, 4};
    editor->transform.zoom = 5;
    editor->transform.view.x = 0;
    editor->transform.view.y = 0;
    editor->invalidate();
  }
  // From picture millimetres to desktop pixels, for the simulated pointer. In the view of
  // set_view, (8, 5) mm is pixel (160, 100) of the editor, to which ClientToScreen adds the
  // window's position. Rounding matters: a product that falls a hair below a whole number would
  // lose a pixel if it were cut off.
  wxPoint screen(const gx::Point2& p) const
  {
    const gx::gui::Transform& t = editor->transform;
    return editor->ClientToScreen(
        wxPoint(static_cast<int>(std::lround(t.view.x + t.zoom * t.ppm.x * p.x)),
                static_cast<int>(std::lround(t.view.y + t.zoom * t.ppm.y * p.y))));
  }
  // Lets queued events run, then gives the counters.
  void settle()
  {
    // Several rounds, because handling one event may queue another. The number is fixed rather
    // than tied to a counter, so tests that expect no event at all can use it too.
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }

  // Both are plain pointers: the dialog owns the editor as its child, and TearDown destroys the
  // dialog alone.
  wxDialog* dialog = nullptr;
  ShapeEditor* editor = nullptr;
  int changes = 0;
  int handler_changes = 0;
};

TEST_F(ShapeEditorTest, StartsInEditModeWithItsDefaults)
{
  EXPECT_EQ(editor->mode(), 0);
  // Qualified because the editor's own mode(), which gives the number, hides the base class member
  // that points to the mode object.
  EXPECT_NE(dynamic_cast<editor::shape::ModeEdit*>(editor->Canvas::mode), nullptr);
  EXPECT_EQ(editor->transform.zoom_range.min, 0.5);
  EXPECT_EQ(editor->transform.zoom_range.max, 50.0);
  EXPECT_EQ(editor->pen.width, 0.3);
  EXPECT_EQ(editor->brush.style, Hollow);
  EXPECT_EQ(editor->font.align.x.mode, 1);
  EXPECT_EQ(editor->font.charset, 204);
  EXPECT_EQ(editor->preview_width, 20.0);
  EXPECT_TRUE(editor->group().empty());
}

TEST_F(ShapeEditorTest, FitCentresThePictureAtEightTenthsOfTheView)
{
  // Read from the laid out window instead of assuming 400 x 300, so the expected values follow the
  // size and resolution the editor really has.
  const double W = editor->transform.window.w;
  const double H = editor->transform.window.h;
  ASSERT_GT(W, 100);
  ASSERT_GT(H, 100);
  const double px = editor->transform.ppm.x;
  struct Case {
    const char* name;
    std::function<void(shape2::Group&)> build;
    // Before the clamp to the zoom range, which the loop applies; it may therefore be given as a
    // plain quotient.
    double zoom;
    gx::Point2 centre;  // of the bounds, lands at the view's centre
  };
  const Case cases[] = {
      // zero bounds divide to infinity on both axes: the range's maximum
      {"no picture yet", [](shape2::Group&) {}, 50.0, {0, 0}},
      {"a 40 x 10 mm polyline",
       [](shape2::Group& g) {
         // With a 400 x 300 px view at 4 px/mm there is room for 100 x 75 mm. The width allows 100
         // / 40 = 2.5 and the height 75 / 10 = 7.5; the smaller one times 0.8 gives zoom 2.
         append(g, line({{10, 10}, {50, 20}}));
       },
       std::min(W / px / 40, H / px / 10) * 0.8,
       {30, 15}},
      // a horizontal line has no height: only its width limits the zoom
      {"a horizontal line",
       [](shape2::Group& g) {
         append(g, line({{0, 5}, {30, 5}}));
       },
       W / px / 30 * 0.8,
       {15, 5}},
      {"an emptied picture",
       [](shape2::Group& g) {
         // A group that had a member and lost it is not treated like a fresh one: the fit is
         // expected to frame 20 x 20 mm around (10, 10). In a 100 x 75 mm view that is 75 / 20 *
         // 0.8 = 3.
         auto* p = append(g, line({{0, 0}, {1, 1}}));
         g.extract(*p);
       },
       std::min(W / px / 20, H / px / 20) * 0.8,
       {10, 10}},
  };
  for (const Case& c : cases) {
    auto* group = new shape2::Group;
    c.build(*group);
    editor->set_group(group);
    // Zeroed between the two calls, so that the single announcement expected below is the one of
    // the fit.
    changes = 0;
    editor->zoom_to_fit();
    settle();
    const double zoom = std::min(std::max(c.zoom, 0.5), 50.0);
    EXPECT_NEAR(editor->transform.zoom, zoom, 1e-9) << c.name;
    // The bounds' centre must land in the middle of the view. For the 40 mm polyline in a 400 px
    // view, zoom 2 at 4 px/mm gives 200 - 30 * 8 = -40: x = 10 mm then lies at 40 px and x = 50 mm
    // at 360 px, a tenth of the view free on either side.
    EXPECT_NEAR(editor->transform.view.x, W / 2 - c.centre.x * zoom * px, 1e-6) << c.name;
    EXPECT_NEAR(editor->transform.view.y, H / 2 - c.centre.y * zoom * editor->transform.ppm.y, 1e-6)
        << c.name;
    EXPECT_EQ(changes, 1) << c.name;
  }
}

TEST_F(ShapeEditorTest, FitWithoutAViewChangesNothing)
{
  // A canvas not yet laid out has no size: the fit waits for the first size event instead
  // of making the zoom NaN.
  editor->transform.window = gx::Rect{0, 0, 0, 0};
  // Inside the zoom range and at neither end, so both a recomputed and a clamped zoom would show.
  editor->transform.zoom = 2;
  editor->zoom_to_fit();
  settle();
  EXPECT_EQ(editor->transform.zoom, 2);
  EXPECT_TRUE(std::isfinite(editor->transform.view.x));
  EXPECT_EQ(changes, 0);
}

TEST_F(ShapeEditorTest, ZoomStepsStopAtTheRangeAndAlwaysAnnounce)
{
  struct Case {
    double from;
    bool in;
    double to;
  };
  // From 1 a step leads to 1.3 or 0.7. At the ends, 50 and 0.5, the range holds the zoom where it
  // is, and the step is announced all the same.
  const Case cases[] = {{1, true, 1.3}, {1, false, 0.7}, {50, true, 50}, {0.5, false, 0.5}};
  for (const Case& c : cases) {
    editor->transform.zoom = c.from;
    const double x = editor->transform.view.x;
    changes = 0;
    c.in ? editor->zoom_in() : editor->zoom_out();
    settle();
    EXPECT_NEAR(editor->transform.zoom, c.to, 1e-12) << c.from << (c.in ? " in" : " out");
    // A step changes the scale only; the view's origin stays where it was.
    EXPECT_EQ(editor->transform.view.x, x);
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(ShapeEditorTest, AnUnknownModeNumberIsOnlyStored)
{
  // Kept to compare identity: after an unknown number the very same mode object must still be
  // installed, although mode() already reports the new number.
  Handler* const mode = editor->Canvas::mode;
  editor->set_mode(6);
  settle();
  EXPECT_EQ(editor->mode(), 6);
  EXPECT_EQ(editor->Canvas::mode, mode);
  EXPECT_EQ(handler_changes, 0);
  // Every known number installs its own mode object.
  struct Case {
    int number;
    std::type_index type;
  };
  // Each number differs from the one stored before it (6, then 5, then 3), so each step is a real
  // change of mode with one announcement.
  const Case cases[] = {{5, typeid(editor::HandMode)},
                        {3, typeid(editor::shape::ModeEllipse)},
                        {0, typeid(editor::shape::ModeEdit)}};
  for (const Case& c : cases) {
    handler_changes = 0;
    editor->set_mode(c.number);
    settle();
    EXPECT_EQ(editor->mode(), c.number);
    // Must hold before the next line, since typeid of a dereferenced null pointer throws. On a
    // valid object it gives the exact dynamic type, where a dynamic_cast would also accept a
    // derived class.
    ASSERT_NE(editor->Canvas::mode, nullptr);
    EXPECT_EQ(std::type_index(typeid(*editor->Canvas::mode)), c.type) << c.number;
    EXPECT_EQ(handler_changes, 1);
  }
}

TEST_F(ShapeEditorTest, HitTestOffersTheTopmostThingUnderThePointer)
{
  set_view();
  const double tol = editor->tolerance();
  // 5 px at 20 px per mm. The points in the table are placed by this distance, so a different
  // tolerance ends the test here instead of failing in many cases below.
  ASSERT_NEAR(tol, 0.25, 1e-12);
  struct Case {
    const char* name;
    // Builds the picture; gives the shape that must be picked (null: nothing).
    std::function<shape2::Shape*(shape2::Group&)> build;
    gx::Point2 point;
    Hit::Kind kind;
  };
  const Case cases[] = {
      {"the later of two crossing polylines",
       [](shape2::Group& g) -> shape2::Shape* {
         // Both diagonals pass through (5, 5). Members are drawn in order, so the later one lies
         // on top and must win.
         append(g, line({{0, 0}, {10, 10}}));
         return append(g, line({{0, 10}, {10, 0}}));
       },
       {5, 5},
       Hit::POLYLINE_MOVE},
      {"a later outline over an earlier vertex",
       [](shape2::Group& g) -> shape2::Shape* {
         // The point is the end vertex of the first line and the middle of the second. Being later
         // counts for more than being a vertex: the result is a move of the second line, not a
         // node of the first.
         append(g, line({{0, 0}, {10, 0}}));
         return append(g, line({{10, -5}, {10, 5}}));
       },
       {10, 0},
       Hit::POLYLINE_MOVE},
      {"a vertex",
       [](shape2::Group& g) -> shape2::Shape* {
         // The point is about 0.14 mm from the end (10, 0), within the tolerance. The line itself
         // is just as near, so the node must take precedence over moving the same shape.
         return append(g, line({{0, 0}, {10, 0}}));
       },
       {10.1, 0.1},
       Hit::POLYLINE_NODE},
      {"an arrow alone",
       [](shape2::Group& g) -> shape2::Shape* {
         // The point lies right on the arrow's shaft, yet an arrow offers no handler.
         append(g, std::make_unique<shape2::Arrow>(gx::Point2{0, 0}, gx::Point2{10, 0}, black,
                                                   gx::ArrowEnd()));
         return nullptr;
       },
       {5, 0},
       Hit::NONE},
      {"a member of a nested group",
       [](shape2::Group& g) -> shape2::Shape* {
         auto outer = std::make_unique<shape2::Group>();
         auto inner = std::make_unique<shape2::Group>();
         // Taken before the groups are moved into each other. Moving a unique_ptr does not move
         // the object it owns, so the pointer still identifies the member, and the hit must name
         // this member, not a group around it.
         auto* member = append(*inner, line({{0, 0}, {10, 0}}));
         outer->push_back(std::move(inner));
         g.push_back(std::move(outer));
         return member;
       },
       {5, 0},
       Hit::POLYLINE_MOVE},
      {"inside a filled polygon",
       [](shape2::Group& g) -> shape2::Shape* {
         // Differs from the next case in the brush alone: the middle of the square is 5 mm from
         // each edge, so only the filling can make it a hit.
         return append(g, line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, Filled));
       },
       {5, 5},
       Hit::POLYLINE_MOVE},
      {"inside a hollow polygon",
       [](shape2::Group& g) -> shape2::Shape* {
         append(g, line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, Hollow));
         return nullptr;
       },
       {5, 5},
       Hit::NONE},
      {"on a hollow polygon's closing segment",
       [](shape2::Group& g) -> shape2::Shape* {
         // The segment from (0, 10) back to (0, 0) is not in the list of points; it exists because
         // the polyline is closed.
         return append(g, line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, Hollow));
       },
       {0, 5},
       Hit::POLYLINE_MOVE},
      {"two tolerances outside a polyline's corner",
       [](shape2::Group& g) -> shape2::Shape* {
         // The point is 0.5 mm beyond the corner on both axes: too far for the vertex, whose reach
         // is 0.25 mm, but within the zone around the bounds that rotates.
         return append(g, line({{0, 0}, {10, 10}}));
       },
       {10.5, 10.5},
       Hit::POLYLINE_ROTATE},
      {"on a polyline's bounds away from its line",
       [](shape2::Group& g) -> shape2::Shape* {
         // The right edge of the 10 x 10 mm bounds is at x = 10, while the diagonal is more than 5
         // mm away, so only the bounds can answer.
         return append(g, line({{0, 0}, {10, 10}}));
       },
       {10, 2},
       Hit::POLYLINE_RESIZE},
      {"inside an ellipse",
       [](shape2::Group& g) -> shape2::Shape* {
         return append(
             g, std::make_unique<shape2::Ellipse>(gx::Rect{0, 0, 10, 10}, black, gx::Brush()));
       },
       {5, 5},
       Hit::RECT_RESIZE},
      {"nothing there",
       [](shape2::Group& g) -> shape2::Shape* {
         append(g, line({{0, 0}, {10, 0}}));
         return nullptr;
       },
       {50, 50},
       Hit::NONE},
  };
  for (const Case& c : cases) {
    auto* group = new shape2::Group;
    shape2::Shape* expected = c.build(*group);
    editor->set_group(group);
    editor::shape::ShapeSelectVisitor visitor(editor, c.point);
    // The visit fills hit and candidate. They are checked before take(), which hands the handler
    // over.
    editor->group().accept(visitor);
    EXPECT_EQ(visitor.hit.kind, c.kind) << c.name;
    EXPECT_EQ(visitor.hit.shape, expected) << c.name;
    EXPECT_EQ(visitor.candidate != nullptr, expected != nullptr) << c.name;
    // The test owns what it takes. The result is a handler even when nothing was hit, so the
    // typeid below always has an object.
    const std::unique_ptr<Handler> taken(visitor.take());
    EXPECT_EQ(std::type_index(typeid(*taken)), handler_type(c.kind)) << c.name;
    // Nothing offered: an empty rubber band.
    if (!expected) {
      const auto* band = dynamic_cast<editor::shape::group::RectSelector*>(taken.get());
      ASSERT_NE(band, nullptr) << c.name;
      EXPECT_EQ(band->band.w, 0) << c.name;
    }
  }
}

TEST_F(ShapeEditorTest, TextsRotateAroundAndMoveInside)
{
  set_view();
  const double tol = editor->tolerance();
  auto* group = new shape2::Group;
  auto* text =
      append(*group, std::make_unique<shape2::Text>(gx::Point2{10, 10}, L"Abc", editor->font));
  editor->set_group(group);
  // A text's size depends on the font the system supplies, so the points are derived from the
  // measured bounds instead of being written as numbers.
  const gx::Rect b = text->bounds();
  // With more than four tolerances of width, the middle of the text is over two tolerances from
  // its left and right edges, and the first point is clearly inside horizontally.
  ASSERT_GT(b.w, 4 * tol);
  struct Case {
    gx::Point2 point;
    Hit::Kind kind;
  };
  // In units of the 0.25 mm tolerance: the middle moves the text, 0.5 mm outside an edge or a
  // corner rotates it, and 1 mm outside is already out of reach.
  const Case cases[] = {{{b.x + b.w / 2, b.y + b.h / 2}, Hit::TEXT_MOVE},
                        {{b.x + b.w / 2, b.y - 2 * tol}, Hit::TEXT_ROTATE},
                        {{b.x + b.w + 2 * tol, b.y + b.h + 2 * tol}, Hit::TEXT_ROTATE},
                        {{b.x + b.w / 2, b.y - 4 * tol}, Hit::NONE}};
  for (const Case& c : cases) {
    editor::shape::ShapeSelectVisitor visitor(editor, c.point);
    editor->group().accept(visitor);
    EXPECT_EQ(visitor.hit.kind, c.kind) << c.point.x << ", " << c.point.y;
    const std::unique_ptr<Handler> taken(visitor.take());
    EXPECT_EQ(std::type_index(typeid(*taken)), handler_type(c.kind));
  }
}

TEST_F(ShapeEditorTest, OrderAndDeleteCommandsWorkOnTopLevelMembers)
{
  auto* group = new shape2::Group;
  auto* a = append(*group, line({{0, 0}, {10, 0}}));
  auto* b = append(*group, line({{0, 5}, {10, 5}}));
  auto nested = std::make_unique<shape2::Group>();
  auto* inner = append(*nested, line({{0, 9}, {10, 9}}));
  append(*nested, line({{0, 8}, {10, 8}}));
  shape2::Group* nest = append(*group, std::move(nested));
  editor->set_group(group);
  // Reads the editor's group afresh on each call, so it gives the order after the command just
  // run.
  auto order = [&] {
    std::vector<const shape2::Shape*> members;
    for (const auto& m : editor->group()) members.push_back(m.get());
    return members;
  };

  ScriptedMenu build;
  editor::shape::ShapeSelector(editor, a).menu(build);
  EXPECT_EQ(build.items,
            (std::vector<wxString>{wxS("Move front"), wxS("Move back"), wxS("-"), wxS("Delete")}));

  struct Case {
    shape2::Shape* shape;
    int id;
    std::vector<const shape2::Shape*> after;
  };
  // The cases build on each other: each starts from the order the one before it left. Id 5120
  // moves a shape one place towards the end of the list, so a, b, nest becomes b, a, nest and then
  // b, nest, a; id 5121 moves towards the start.
  const Case cases[] = {
      {a, 5120, {b, a, nest}},
      {a, 5120, {b, nest, a}},
      {a, 5120, {b, nest, a}},  // already last: nothing moves, still announced
      {b, 5121, {b, nest, a}},  // already first
      {nest, 5121, {nest, b, a}},
      // a member of a nested group is no top-level member: the picture stays as it is
      {inner, 5120, {nest, b, a}},
      {inner, 5121, {nest, b, a}},
  };
  for (const Case& c : cases) {
    changes = 0;
    ScriptedMenu run(c.id);
    editor::shape::ShapeSelector handler(editor, c.shape);
    EXPECT_FALSE(handler.menu(run));
    settle();
    EXPECT_EQ(order(), c.after) << c.id;
    // One announcement per command, whether or not the order changed.
    EXPECT_EQ(changes, 1);
  }
  EXPECT_EQ(nest->size(), 2u);
  // remove() reports failure for a shape that is not a direct member of the picture, and the
  // nested group keeps both of its lines.
  EXPECT_FALSE(editor::shape::ShapeSelector(editor, inner).remove());
  EXPECT_EQ(nest->size(), 2u);
  EXPECT_EQ(nest->members().front().get(), inner);
}

TEST_F(ShapeEditorTest, DeleteFromThePopupRemovesTheShapeAndTheHandler)
{
  auto* group = new shape2::Group;
  append(*group, line({{0, 0}, {10, 0}}));
  // Three times as long as the other line, so the bounds' width shows which of the two is left: 30
  // with this one, 10 without it.
  auto* b = append(*group, line({{0, 5}, {30, 5}}));
  editor->set_group(group);
  auto* handler = new editor::shape::ShapeSelector(editor, b);
  editor->set_handler(handler);
  // Run before the counter is zeroed, so that announcements queued by the new picture and the new
  // handler are not taken for the deletion's.
  settle();
  changes = 0;
  ScriptedMenu run(5038);
  // The command ends the handler it runs on: active is null as soon as the call returns. Neither
  // handler nor b may be used from here on.
  editor->active->menu(run);
  EXPECT_EQ(editor->active, nullptr);
  settle();
  EXPECT_EQ(editor->group().size(), 1u);
  // The bounds follow the remaining member.
  EXPECT_EQ(editor->group().bounds().w, 10);
  EXPECT_EQ(changes, 1);
}

TEST_F(ShapeEditorTest, ANewPictureDropsTheHandlersOfTheOldOne)
{
  set_view();
  auto* group = new shape2::Group;
  auto* p = append(*group, line({{2, 2}, {8, 2}}));
  editor->set_group(group);
  auto* mode = dynamic_cast<editor::shape::ModeEdit*>(editor->Canvas::mode);
  ASSERT_NE(mode, nullptr);
  Handler::Mouse m;
  m.point = {5, 2};
  // The press comes first because it drops the hover handler. Only a press followed by a motion
  // leaves both an active and a hover handler, and both then refer to the old picture.
  m.kind = Handler::Mouse::LEFT_DOWN;
  mode->mouse(m);
  m.kind = Handler::Mouse::MOVE;
  mode->mouse(m);
  ASSERT_NE(editor->active, nullptr);
  ASSERT_NE(mode->hover, nullptr);
  ASSERT_EQ(dynamic_cast<editor::shape::ShapeSelector*>(editor->active)->shape, p);

  editor->set_group(new shape2::Group);
  EXPECT_EQ(editor->active, nullptr);
  EXPECT_EQ(mode->hover, nullptr);
  // Painting and pointing afterwards touch nothing of the old picture.
  editor->Refresh();
  editor->Update();
  // Still a motion at (5, 2), where the old line lay. The new picture is empty, so a handler kept
  // from before would be noticed here.
  mode->mouse(m);
  settle();
}

TEST_F(ShapeEditorTest, BandSelectsStrictlyInsideMembersInEitherDirection)
{
  auto* group = new shape2::Group;
  auto* p1 = append(*group, line({{1, 1}, {4, 4}}));
  // A small size keeps the text inside the 10 x 10 mm band; the assertion further down checks this
  // against the real font.
  gx::Font small = editor->font;
  small.size = 6;
  auto* text = append(*group, std::make_unique<shape2::Text>(gx::Point2{7, 5}, L"x", small));
  auto* p2 = append(*group, line({{2, 6}, {5, 8}}));
  // Inside the band horizontally, but at y = 0, exactly on its edge. Strictly inside means such a
  // shape is left out.
  append(*group, line({{0, 0}, {9, 0}}));  // touches the band's top edge
  auto nested = std::make_unique<shape2::Group>();
  append(*nested, line({{20, 20}, {21, 21}}));
  append(*group, std::move(nested));
  editor->set_group(group);
  ASSERT_TRUE(text->bounds().is_inside_of(gx::Rect{0, 0, 10, 10}, true));
  const gx::Pen red(gx::Color(255, 0, 0), 1, gx::Pen::Solid);

  // The same two corners in both orders: a band drawn up and to the left must select what one
  // drawn down and to the right does.
  for (const auto& corners : {std::make_pair(gx::Point2{0, 0}, gx::Point2{10, 10}),
                              std::make_pair(gx::Point2{10, 10}, gx::Point2{0, 0})}) {
    editor::shape::group::Selector selection(editor,
                                             gx::Rect::from_points(corners.first, corners.second));
    // In the order of the picture, not by position. The bounds start at (1, 1), the first point of
    // p1.
    EXPECT_EQ(selection.shapes, (std::vector<shape2::Shape*>{p1, text, p2}));
    EXPECT_EQ(selection.bounds.x, 1);
    EXPECT_EQ(selection.bounds.y, 1);
  }

  // Texts only: a transparent default pen, and a pen change announced though nothing took it.
  editor::shape::group::Selector texts(editor, gx::Rect::from_points({5.5, 0.5}, {9.9, 9.9}));
  ASSERT_EQ(texts.shapes, (std::vector<shape2::Shape*>{text}));
  EXPECT_EQ(texts.pen().width, 0);
  EXPECT_TRUE(texts.pen().style.equal(gx::Pen::Transparent));
  EXPECT_EQ(texts.brush().style, Hollow);
  changes = 0;
  texts.set_pen(red);
  settle();
  EXPECT_EQ(changes, 1);

  // Pen and brush come from the first line shape, the font from the text; a change reaches
  // only the shapes that have the property.
  editor::shape::group::Selector selection(editor, gx::Rect{0, 0, 10, 10});
  // Changed after the selection was made: pen() must read the shape as it is now, not a value
  // stored at construction.
  p1->pen = gx::Pen(gx::Color(1, 2, 3), 0.5, gx::Pen::Solid);
  EXPECT_EQ(selection.pen().color, gx::Color(1, 2, 3));
  changes = 0;
  selection.set_pen(red);
  gx::Font big = editor->font;
  big.size = 30;
  // A copy, taken before the font changes, to compare the widths.
  const gx::Rect text_before = text->bounds();
  selection.set_font(big);
  settle();
  EXPECT_EQ(p1->pen.color, red.color);
  EXPECT_EQ(p2->pen.color, red.color);
  EXPECT_EQ(selection.font().size, 30);
  EXPECT_GT(text->bounds().w, text_before.w);
  // One for the pen and one for the font, however many shapes each of them reached.
  EXPECT_EQ(changes, 2);
}

TEST_F(ShapeEditorTest, RealPointerBandSelectsThenDragsTheSelection)
{
  set_view();
  auto* group = new shape2::Group;
  auto* p1 = append(*group, line({{2, 2}, {4, 4}}));
  auto* p2 = append(*group, line({{5, 2}, {7, 3}}));
  auto* outside = append(*group, line({{12, 2}, {14, 4}}));
  editor->set_group(group);
  editor->invalidate();
  // Simulated pointer events go to whatever window is on top at that place of the screen.
  dialog->Raise();
  settle();

  wxUIActionSimulator mouse;
  // A band from (1, 1) to (8, 5) mm.
  mouse.MouseMove(screen({1, 1}));
  // The pointer is 1 mm, four tolerances, from the corner of p1 on both axes. That is outside the
  // zone that rotates, so the press starts a band.
  settle();
  mouse.MouseDown();
  settle();
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<editor::shape::group::RectSelector*>(editor->active); }));
  auto* band = dynamic_cast<editor::shape::group::RectSelector*>(editor->active);
  // GTK may hold back the last of quick motions: move again (a hair further) until the band
  // has followed, so the release never ends a shorter band. A motion that was not held back
  // ends the wait when it comes, however long a loaded machine takes to deliver it.
  const auto band_to = [&](const gx::Point2& p, const double w, const double h) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      mouse.MouseMove(screen({p.x + 0.1 * attempt, p.y + 0.1 * attempt}));
      if (gui_test::wait_until([&] { return band->band.w > w && band->band.h > h; },
                               gui_test::WaitLimitMs / 5))
        return true;
    }
    return false;
  };
  // From (1, 1) this band measures 3 x 2 mm and the next one 7 x 4. The limits are half a
  // millimetre lower to allow for a motion held back. Even 6.5 mm reaches x = 7.5, past the end of
  // p2 at 7.
  ASSERT_TRUE(band_to({4, 3}, 2.5, 1.5));
  ASSERT_TRUE(band_to({8, 5}, 6.5, 3.5));
  // The release replaces the band handler by the selection, so band must not be used after this.
  mouse.MouseUp();
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<editor::shape::group::Selector*>(editor->active); }));
  auto* selection = dynamic_cast<editor::shape::group::Selector*>(editor->active);
  EXPECT_EQ(selection->shapes, (std::vector<shape2::Shape*>{p1, p2}));

  // A press inside a selected shape drags the whole selection by the raw displacement; the
  // picture changes only on the release.
  settle();
  changes = 0;
  // The middle of p1, on its line. From here to (5, 5.5) the displacement is (2, 2.5) mm.
  mouse.MouseMove(screen({3, 3}));
  settle();
  mouse.MouseDown();
  mouse.MouseMove(screen({4, 4}));
  mouse.MouseMove(screen({5, 5.5}));
  // An exact comparison works because the pointer moves by whole pixels: 40 px at 20 px per mm.
  ASSERT_TRUE(gui_test::wait_until([&] { return selection->offset.x == 2; }));
  EXPECT_EQ(p1->points()[0].x, 2);
  mouse.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return changes > 0; }));
  EXPECT_EQ(editor->active, selection);
  // The displacement added to the old points: 2 + 2 = 4, 2 + 2.5 = 4.5, and for the end of p2, 7 +
  // 2 = 9. The line outside the band keeps its place.
  EXPECT_NEAR(p1->points()[0].x, 4, 1e-9);
  EXPECT_NEAR(p1->points()[0].y, 4.5, 1e-9);
  EXPECT_NEAR(p2->points()[1].x, 9, 1e-9);
  EXPECT_EQ(outside->points()[0].x, 12);
  EXPECT_EQ(changes, 1);

  // A press on empty space ends the selection; released there, nothing stays active.
  mouse.MouseMove(screen({15, 10}));
  settle();
  mouse.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return editor->active == nullptr; }));
}

TEST_F(ShapeEditorTest, HoverShowsTheCursorOfWhatLiesUnderThePointer)
{
  set_view();
  auto* group = new shape2::Group;
  append(*group, line({{2, 2}, {8, 2}}));
  editor->set_group(group);
  auto* mode = dynamic_cast<editor::shape::ModeEdit*>(editor->Canvas::mode);
  ASSERT_NE(mode, nullptr);
  // The events are passed straight to the mode, without the window or a real pointer. The result
  // of mouse() tells whether the mode dealt with the event.
  Handler::Mouse m;
  m.kind = Handler::Mouse::MOVE;
  m.point = {5, 2};
  EXPECT_TRUE(mode->mouse(m));
  EXPECT_NE(mode->hover, nullptr);
  EXPECT_NE(dynamic_cast<editor::shape::ShapeSelector*>(mode->hover.get()), nullptr);
  // A press selects afresh; the hover handler goes.
  m.kind = Handler::Mouse::LEFT_DOWN;
  EXPECT_TRUE(mode->mouse(m));
  EXPECT_EQ(mode->hover, nullptr);
  EXPECT_NE(dynamic_cast<editor::shape::ShapeSelector*>(editor->active), nullptr);
  // Other kinds are not the mode's.
  m.kind = Handler::Mouse::LEFT_UP;
  EXPECT_FALSE(mode->mouse(m));
}

// The previews paint into a bitmap with the canvas's own transform.
gx::Bitmap painted(editor::Canvas& canvas, editor::ViewPainter& painter)
{
  // The bitmap gets the size of the canvas's window, so a pixel of the bitmap is a pixel of the
  // view. The previews are canvas and painter in one, which is why the tests pass the same object
  // twice.
  const auto w = static_cast<unsigned>(canvas.transform.window.w);
  const auto h = static_cast<unsigned>(canvas.transform.window.h);
  gx::gui::GraphicsBitmap g(canvas.transform, w, h);
  painter.paint(g);
  return g.get_bitmap();
}

// The columns of one row that have exactly this colour, in ascending order; a blended shade does
// not count. Neighbours can therefore be subtracted as unsigned numbers.
std::vector<unsigned> columns_of(const gx::Bitmap& bitmap, unsigned row, const gx::Bitmap::Pixel& p)
{
  std::vector<unsigned> xs;
  for (unsigned x = 0; x < bitmap.width; ++x)
    if (bitmap.get_pixel(x, row) == p) xs.push_back(x);
  return xs;
}

bool all_white(const gx::Bitmap& bitmap)
{
  for (const auto& p : bitmap.pixels)
    if (p != gx::Bitmap::Pixel(255, 255, 255)) return false;
  return true;
}

// Only shows the dialog. Each test creates its previews as children of it, and they go when the
// dialog is destroyed.
class PreviewTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    dialog = new wxDialog(nullptr, wxID_ANY, wxS("preview"), wxDefaultPosition, wxSize(500, 300));
    dialog->Show();
  }
  void TearDown() override
  {
    dialog->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }
  wxDialog* dialog = nullptr;
};

TEST_F(PreviewTest, GlyphPreviewZoomsToItsExtentWithAGridWhenClose)
{
  auto* preview = new editor::glyph::GlyphPreview(dialog);
  // Set before the extent, because the zoom is computed from it: 400 px / 4 px/mm / 20 mm = 5.
  preview->transform.ppm = gx::Point2{4, 4};
  preview->SetSize(0, 0, 400, 100);
  gui_test::process_events();
  ASSERT_EQ(preview->transform.window.w, 400);
  const gx::Bitmap::Pixel grey(220, 220, 220);

  preview->set_extent(20);
  EXPECT_EQ(preview->extent, 20);
  EXPECT_NEAR(preview->transform.zoom, 5.0, 1e-12);
  // 1 mm is 20 px: a grid line every 20 px.
  const std::vector<unsigned> xs = columns_of(painted(*preview, *preview), 50, grey);
  // 400 px hold 20 lines at this spacing. One fewer is accepted, since a line may fall on the
  // border.
  ASSERT_GE(xs.size(), 19u);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 20u) << i;

  // At zoom 0.5 a millimetre is only 2 px wide. The grid is then left out, and without a picture
  // the view stays white.
  preview->set_extent(200);
  EXPECT_NEAR(preview->transform.zoom, 0.5, 1e-12);
  EXPECT_TRUE(all_white(painted(*preview, *preview)));

  // Beyond the range: its ends; no extent gives the maximum rather than infinity.
  struct Case {
    double extent;
    double zoom;
  };
  // The quotients for 1 mm and 1e6 mm would be 100 and 0.0001, and for 0 infinity. They are cut to
  // the ends of the range, 10 and 0.1, hence the exact comparison.
  for (const Case c : {Case{1, 10.0}, Case{1e6, 0.1}, Case{0, 10.0}}) {
    preview->set_extent(c.extent);
    EXPECT_EQ(preview->transform.zoom, c.zoom) << c.extent;
  }
}

TEST_F(PreviewTest, PreviewsWithNothingToShowAreWhite)
{
  auto* glyph = new editor::glyph::GlyphPreview(dialog);
  glyph->SetSize(0, 0, 120, 80);
  auto* grid = new editor::grid::GridPreview(dialog);
  // Below the other preview, which ends at y = 80, so the two do not overlap.
  grid->SetSize(0, 100, 120, 80);
  gui_test::process_events();
  // Without a grid to show, the view keeps the neutral zoom 1 and its origin at 0.
  EXPECT_EQ(grid->transform.zoom, 1.0);
  EXPECT_EQ(grid->transform.view.x, 0);
  EXPECT_TRUE(all_white(painted(*glyph, *glyph)));
  EXPECT_TRUE(all_white(painted(*grid, *grid)));
}

}  // namespace
