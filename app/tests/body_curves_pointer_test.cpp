// The curves track under a real pointer in the main frame: a curve dragged sideways lands on
// the snap step, Ctrl+Z puts it and its preset back and Ctrl+Y moves both again; hovering a
// curve changes the canvas only inside its track, and a sideways drag moves the overlay over
// the unchanged back buffer.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <krb/options/curve_options.h>

#include "body_curves_fixture.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/mode/mode.h"
#include "harness/held_motion.h"

namespace {

namespace curves = editor::block::body::curves;
using curves_test::CurvesTrackTest;
using curves_test::step_curve;

class CurvesPointerTest : public CurvesTrackTest {
 protected:
  void SetUp() override
  {
    CurvesTrackTest::SetUp();
    // A second track on the right, so that the picture outside the curve's track is checked.
    command_test::add<krb::BodyCurves>(page->document()[0]).set_size(40);
    curve = &add_curve(step_curve(L"GR", 12.3, [](double d) { return 20 + 3 * std::sin(d); }));
    frame->Raise();
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    settle();
  }
  void settle()
  {
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }
  // Where the curve is drawn at depth.
  gx::Point2 on_curve(double depth)
  {
    return {curve->value_scaler().to_mm(20 + 3 * std::sin(depth)), y(depth)};
  }
  // The track's pixel columns on the canvas.
  std::pair<int, int> columns(const krb::Block& b)
  {
    const gx::gui::Transform& t = canvas().transform;
    return {static_cast<int>(t.view.x + t.zoom * t.ppm.x * b.bounds().x),
            static_cast<int>(t.view.x + t.zoom * t.ppm.x * (b.bounds().x + b.bounds().w))};
  }

  krb::curve::Curve* curve = nullptr;
  std::string seen;  // the motions the canvas was given; the canvas lives until TearDown
};

TEST_F(CurvesPointerTest, ARealDragLandsOnTheSnapStepAndCtrlZPutsItBack)
{
  curve->options().pos = 12.3;
  // The middle of the values the curve takes within the pick tolerance of 110 m, so that a
  // pixel's rounding stays on the curve.
  const gx::Range near = curves::values_near(&editor(), track(), *curve, {left() + 1, y(110)});
  const gx::Point2 from{curve->value_scaler().to_mm((near.min + near.max) / 2), y(110)};
  const gx::gui::Transform& t = canvas().transform;
  const double mm = t.zoom * t.ppm.x;
  // What the canvas was given, told when a step does not come.
  canvas().Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
    auto* h = dynamic_cast<curves::CurveHandler*>(canvas().active);
    seen += "motion at " + std::to_string(e.GetX()) + (e.LeftIsDown() ? " pressed" : "") + ", dx " +
            (h ? std::to_string(h->dx) : "-") + "\n";
    e.Skip();
  });
  wxUIActionSimulator sim;
  sim.MouseMove(screen(from));
  gui_test::release_held_motion(canvas());
  // The press acts on what the last motion offered: the motion must have arrived.
  ASSERT_TRUE(gui_test::wait_until([&] {
    auto* mode = dynamic_cast<editor::block::mode::Mode*>(canvas().mode);
    return mode && dynamic_cast<curves::CurveHandler*>(mode->hover.get()) != nullptr;
  })) << seen;
  sim.MouseDown();
  // A step that fails must not leave the button down: the server would keep it pressed.
  gui_test::ButtonGuard up(sim);
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<curves::CurveHandler*>(canvas().active) != nullptr; }));
  sim.MouseMove(screen({from.x + 2, from.y}));
  sim.MouseMove(screen({from.x + 4, from.y}));
  gui_test::release_held_motion(canvas());
  ASSERT_TRUE(gui_test::wait_until([&] {
    auto* h = dynamic_cast<curves::CurveHandler*>(canvas().active);
    return h && std::abs(h->dx - 4) < 1 / mm;
  })) << "pointer at "
      << canvas().ScreenToClient(wxGetMousePosition()).x << "\n"
      << seen;
  up.release();
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_DOUBLE_EQ(track().curves().back().position(), 16.5);
  EXPECT_DOUBLE_EQ(track().curves().back().options().pos, 16.5);
  EXPECT_EQ(action::undo_name(), L"moving");
  // Undo and redo carry the preset of the curve's name with the position.
  sim.Char('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 0; }));
  EXPECT_DOUBLE_EQ(track().curves().back().position(), 12.3);
  EXPECT_DOUBLE_EQ(track().curves().back().options().pos, 12.3);
  sim.Char('Y', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_DOUBLE_EQ(track().curves().back().position(), 16.5);
  EXPECT_DOUBLE_EQ(track().curves().back().options().pos, 16.5);
}

TEST_F(CurvesPointerTest, HoverChangesOnlyTheCurvesTrackAndADragMovesTheOverlay)
{
  const gx::Point2 at_curve = on_curve(110);
  wxUIActionSimulator sim;
  // The pointer first rests outside the canvas: no hover.
  sim.MouseMove(canvas().ClientToScreen(wxPoint(-3, -3)));
  settle();
  canvas().Refresh(false);
  canvas().Update();
  settle();
  const wxImage before = gui_test::screenshot(canvas(), "curves_hover_before");
  sim.MouseMove(screen(at_curve));
  settle();
  canvas().Refresh(false);
  canvas().Update();
  settle();
  const wxImage hover = gui_test::screenshot(canvas(), "curves_hover");
  ASSERT_TRUE(before.IsOk() && hover.IsOk());
  ASSERT_EQ(before.GetSize(), hover.GetSize());
  const auto [x0, x1] = columns(track());
  int changed = 0;
  int outside = 0;
  for (int py = 0; py < hover.GetHeight(); ++py)
    for (int px = 0; px < hover.GetWidth(); ++px) {
      const bool same = before.GetRed(px, py) == hover.GetRed(px, py) &&
                        before.GetGreen(px, py) == hover.GetGreen(px, py) &&
                        before.GetBlue(px, py) == hover.GetBlue(px, py);
      if (same) continue;
      ++changed;
      if (px < x0 - 2 || px > x1 + 2) ++outside;
    }
  EXPECT_GT(changed, 0) << "the hover draws the highlight";
  EXPECT_EQ(outside, 0) << "changes outside the curve's track";

  // A sideways drag moves the overlay; the page stays painted as it was.
  sim.MouseDown();
  ASSERT_TRUE(gui_test::wait_until(
      [&] { return dynamic_cast<curves::CurveHandler*>(canvas().active) != nullptr; }));
  sim.MouseMove(screen({at_curve.x + 6, at_curve.y}));
  ASSERT_TRUE(gui_test::wait_until([&] {
    auto* h = dynamic_cast<curves::CurveHandler*>(canvas().active);
    return h && h->dx > 5;
  }));
  canvas().Update();
  settle();
  EXPECT_TRUE(canvas().buffer_valid());
  const wxImage dragged = gui_test::screenshot(canvas(), "curves_drag");
  ASSERT_TRUE(dragged.IsOk());
  EXPECT_FALSE(dragged.IsSameAs(hover));
  sim.MouseUp();
  settle();
}

}  // namespace
