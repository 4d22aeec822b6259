// A graphics track in the main frame with a real pointer and keyboard: "Add line" from the
// track's popup, clicked corners and Escape, a vertex dragged and Ctrl+Z; and the painted
// track with a rectangle, an arrow, a text and a line, the selected vertex's marker on top.

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <gx/shape2/shape.h>
#include <krb/block/body_graphics.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "body_graphics_fixture.h"
#include "document_frame.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace {

namespace graphics = editor::block::body::graphics;

// Runs a graphics track inside the real main frame, with simulated pointer and keyboard input
// instead of records fed to a handler. show() puts a document in a page and fixes zoom, scroll,
// snap step and mode; it has to run first, since page is null until then. The helpers then turn
// page millimetres into client and screen pixels, send one input and let the event loop handle it
// before the next. One test draws, drags and undoes a line, the other reads pixel colours from a
// screenshot of the canvas.
class GraphicsFrame : public gui_test::DocumentFrameTest {
 protected:
  void show(std::unique_ptr<krb::Document> document)
  {
    // The document is laid out before the page takes it.
    document->update();
    page = &add_page(std::move(document));
    frame->SetSize(1200, 900);
    frame->Raise();
    // The zoom and scroll below are set after the canvas has its final size. A failed assertion
    // leaves show() alone, not the calling test.
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    gui_test::process_events();
    editor::Canvas& c = canvas();
    // 2 zoom: a pixel is about 0.13 mm, well inside the 0.5 mm snap step.
    c.transform.zoom = 2;
    // The track's top-left corner 20 pixels inside the view.
    const gx::Rect& b = track().bounds();
    // Chooses the scroll so that the track's left side lands on device pixel 20. With about 3.8
    // pixels a millimetre and b.x at 10, the zoomed position is 76, the scroll becomes -56 and the
    // sum is 20 again.
    c.transform.view.x = 20 - std::lround(2 * c.transform.ppm.x * b.x);
    c.transform.view.y = 20 - std::lround(2 * c.transform.ppm.y * b.y);
    c.snap_step = 0.5;
    c.invalidate();
    page->editor().set_mode(editor::block::DocumentEditor::DataMode);
    gui_test::process_events();
  }

  editor::Canvas& canvas() { return *page->editor().canvas; }
  // Looked up on each call, because an undo may put another document in the page.
  krb::BodyGraphics& track()
  {
    return *command_test::tracks<krb::BodyGraphics>(page->document()).at(0);
  }
  wxPoint client(const gx::Point2& p)
  {
    const gx::gui::Transform& t = canvas().transform;
    return {t.to_device_x(p.x), t.to_device_y(p.y)};
  }
  // The simulator works in screen pixels, so a page point goes through the canvas's transform and
  // then its window position.
  wxPoint screen(const gx::Point2& p) { return canvas().ClientToScreen(client(p)); }
  void move(const gx::Point2& p)
  {
    mouse.MouseMove(screen(p));
    gui_test::process_events();
  }
  // Moves before pressing, so the canvas has handled the motion to this point when the button goes
  // down.
  void click(const gx::Point2& p, int button = wxMOUSE_BTN_LEFT)
  {
    move(p);
    mouse.MouseClick(button);
    gui_test::process_events();
  }
  void key(int code, int modifiers = wxMOD_NONE)
  {
    mouse.Char(code, modifiers);
    gui_test::process_events();
  }
  // Gives null when the track is empty or its first shape is no polyline. The pointer is not to be
  // kept across an undo.
  const gx::shape2::Polyline* line()
  {
    const auto& members = track().shapes().members();
    return members.empty() ? nullptr : dynamic_cast<const gx::shape2::Polyline*>(members[0].get());
  }

  wxUIActionSimulator mouse;
  pane::center::DocumentPage* page = nullptr;
};

TEST_F(GraphicsFrame, AddLineByClicksThenAVertexDragIsUndoneByCtrlZ)
{
  show(graphics_test::graphics_sheet());
  const gx::Rect& b = track().bounds();
  // Rounding up to whole millimetres puts the corners on the 0.5 mm snap grid, so snapping leaves
  // them where they were clicked: a track starting at 12.3 gives 23.
  const gx::Point2 p{std::ceil(b.x) + 10, std::ceil(b.y) + 10};

  // The popup opens away from the first corner, so the move there is a real motion.
  ui.answer(6002);
  click({p.x + 5, p.y + 5}, wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<graphics::LineAppender*>(canvas().active) != nullptr; }));
  click(p);
  click({p.x, p.y + 10});
  click({p.x, p.y + 20});
  key(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 1; }));
  EXPECT_EQ(action::undo_name(), L"adding line");
  ASSERT_NE(line(), nullptr);
  // Three corners were clicked but two are expected: the middle one lies on the straight line
  // between its neighbours and is not kept.
  const gx::Points2 drawn{p, {p.x, p.y + 20}};
  EXPECT_TRUE(
      graphics_test::near_points(track().shape_scaler().to_global(line()->points()), drawn));
  // A copy of the points in track coordinates, for an exact comparison once the drag has been
  // undone.
  const gx::Points2 stored = line()->points();

  // The upper vertex dragged 5 mm to the right (the lower one was clicked last: a press
  // there now would make a double click).
  const gx::Point2 vertex = p;
  move({vertex.x + 0.1, vertex.y});
  move(vertex);
  mouse.MouseDown();
  gui_test::process_events();
  // Ten moves of 0.5 mm, one snap step each. The start is a whole number and halves are exact in
  // binary, so the loop does reach the last place at +5.
  for (double x = vertex.x + 0.5; x <= vertex.x + 5; x += 0.5) move({x, vertex.y});
  mouse.MouseUp();
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 2; }));
  EXPECT_EQ(action::undo_name(), L"moving");
  EXPECT_TRUE(graphics_test::near_points(track().shape_scaler().to_global(line()->points()),
                                         {{p.x + 5, p.y}, {p.x, p.y + 20}}));

  key('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 1; }));
  ASSERT_NE(line(), nullptr);
  // Compared without a tolerance: the undo has to bring back the stored values themselves, not
  // values computed back from the page.
  EXPECT_EQ(line()->points(), stored);
}

TEST_F(GraphicsFrame, ThePaintedTrackShowsEachShapeInItsPenAndTheSelectedVertex)
{
  // Each shape has a colour of its own, so a hit in the screenshot can come from no other shape.
  const gx::Color red(220, 0, 0), green(0, 170, 0), blue(0, 0, 220), violet(150, 0, 150);
  auto doc = graphics_test::graphics_sheet();
  auto& g = *command_test::tracks<krb::BodyGraphics>(*doc).at(0);
  const gx::Pen thick(red, 0.6, gx::Pen::Solid);
  g.shapes().push_back(
      std::make_unique<gx::shape2::Rect>(gx::Rect{5, 0.5, 20, 1}, thick, gx::Brush(red, 1)));
  g.shapes().push_back(std::make_unique<gx::shape2::Arrow>(
      gx::Point2{5, 2}, gx::Point2{40, 2}, gx::Pen(green, 0.6, gx::Pen::Solid), gx::ArrowEnd{}));
  gx::Font font = g.font();
  font.size = 16;
  font.color = blue;
  auto text = std::make_unique<gx::shape2::Text>(gx::Point2{5, 3}, L"WWWW", font);
  // The text's bounds are computed before it is added, as they depend on the font set just above.
  text->calc_bounds();
  g.shapes().push_back(std::move(text));
  auto polyline = std::make_unique<gx::shape2::Polyline>(
      gx::Points2{{10, 4.2}, {10, 5.5}, {40, 5.5}}, false, false,
      gx::Pen(violet, 0.6, gx::Pen::Solid), gx::Brush(violet, 1));
  // Taken before the unique_ptr is moved away. The moves pass ownership on and leave the polyline
  // at its address, so the handler below can still use it.
  auto* line_shape = polyline.get();
  g.shapes().push_back(std::move(polyline));
  show(std::move(doc));
  canvas().set_handler(new graphics::VertexHandler(&page->editor(), &track(), line_shape, 2));
  canvas().invalidate();
  canvas().Refresh();
  // The screenshot makes sense once the canvas has painted its buffer with the new handler.
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().buffer_valid(); }));
  gui_test::process_events();
  const wxImage shot = gui_test::screenshot(canvas(), "body_graphics_track");
  ASSERT_TRUE(shot.IsOk());

  // Searches a square around a track point for a pixel whose three channels each differ from the
  // colour by less than 40. A reach of 3 covers 7 by 7 pixels, which allows for rounding and for
  // blended edges.
  const auto colour_near = [&](const gx::Point2& local, const gx::Color& c, int reach) {
    const wxPoint at = client(track().shape_scaler().to_global(local));
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int x = at.x + dx, y = at.y + dy;
        // A square near the border may stick out of the image, where reading a pixel is not
        // allowed.
        if (x < 0 || y < 0 || x >= shot.GetWidth() || y >= shot.GetHeight()) continue;
        if (std::abs(shot.GetRed(x, y) - c.r()) < 40 &&
            std::abs(shot.GetGreen(x, y) - c.g()) < 40 && std::abs(shot.GetBlue(x, y) - c.b()) < 40)
          return true;
      }
    return false;
  };
  // The rectangle runs from 5 to 25 mm with its top at 0.5 m, so this is the middle of its top
  // side.
  EXPECT_TRUE(colour_near({15, 0.5}, red, 3)) << "rectangle";
  EXPECT_TRUE(colour_near({20, 2}, green, 3)) << "arrow";
  EXPECT_TRUE(colour_near({25, 5.5}, violet, 3)) << "line";
  // The text's letters lie right of and below its anchor.
  const gx::Rect r = graphics::text_page_rect(
      &track(), &dynamic_cast<const gx::shape2::Text&>(*track().shapes().members()[2]));
  // The rectangle is in page millimetres while colour_near expects track coordinates, hence the
  // way back. The larger reach below is for the gaps between the strokes of the letters.
  const gx::Point2 middle = track().shape_scaler().to_local({r.x + r.w / 2, r.y + r.h / 2});
  EXPECT_TRUE(colour_near(middle, blue, 6)) << "text";

  // The selected vertex: white in the middle, black on its frame (1 mm square at zoom 2).
  const wxPoint v = client(track().shape_scaler().to_global({40, 5.5}));
  // The vertex's centre pixel is compared exactly, as the marker's filling lies over the violet
  // line there.
  EXPECT_EQ(wxColour(shot.GetRed(v.x, v.y), shot.GetGreen(v.x, v.y), shot.GetBlue(v.x, v.y)),
            *wxWHITE);
  // Half of the 1 mm square in pixels: 0.5 times zoom 2 times about 3.8 gives 4. The frame's left
  // side is searched one pixel to either side of that.
  const int half =
      static_cast<int>(std::lround(0.5 * canvas().transform.zoom * canvas().transform.ppm.x));
  bool frame_black = false;
  for (int d = -1; d <= 1; ++d) {
    const int x = v.x - half + d;
    if (shot.GetRed(x, v.y) < 60 && shot.GetGreen(x, v.y) < 60 && shot.GetBlue(x, v.y) < 60)
      frame_black = true;
  }
  EXPECT_TRUE(frame_black);
}

}  // namespace
