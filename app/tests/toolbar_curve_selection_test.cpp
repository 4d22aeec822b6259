// The pen, font, brush and curve tool bars of the main frame bound to a real curve picked by a
// real click on the canvas: what they show, one undo step per choice made on them with a real
// click, their unbinding when Ctrl+Z or Escape lets the handler go, and their binding to the
// curve picked again afterwards.

#include <cmath>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <krb/options/curve_options.h>

#include "body_curves_fixture.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/mode/mode.h"
#include "main_frame.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/pen_toolbar.h"
#include "toolbar_fixture.h"

namespace {

namespace curves = editor::block::body::curves;
using curves_test::step_curve;
using tool::BrushToolbar;
using tool::CurveToolbar;
using tool::PenToolbar;

double wave(double depth)
{
  return 20 + 3 * std::sin(depth);
}

class ToolbarCurveSelectionTest : public curves_test::CurvesTrackTest {
 protected:
  void SetUp() override
  {
    CurvesTrackTest::SetUp();
    track().ruller_style().font.name = L"Courier";
    auto* c = step_curve(L"GR", 12.3, wave);
    c->set_pen(gx::Pen(gx::Color(0, 0, 255), 0.7, gx::Pen::Solid));
    add_curve(c);
    curve().options().pen = curve().pen();
    curve().options().logbase = 0;
    // Every bar of the tool bar row on the screen, for real clicks at its tools.
    frame->SetSize(0, 0, 1400, 800);
    frame->Raise();
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    settle();
  }
  void settle()
  {
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }
  // Undo replaces the document: the curve is found again each time.
  krb::curve::Curve& curve() { return track().curves().back(); }

  // A real click on the curve at 110 m; the handler it made active once the bars were
  // rebound by the handler-changed event.
  curves::CurveHandler* pick()
  {
    // The middle of the values the curve takes within the pick tolerance of 110 m: a pixel's
    // rounding stays on the curve.
    const gx::Range near = curves::values_near(&editor(), track(), curve(), {left() + 1, y(110)});
    const gx::Point2 at{curve().value_scaler().to_mm((near.min + near.max) / 2), y(110)};
    sim.MouseMove(screen(at));
    // The press acts on what the last motion offered: the motion must have arrived.
    EXPECT_TRUE(gui_test::wait_until([&] {
      auto* mode = dynamic_cast<editor::block::mode::Mode*>(canvas().mode);
      return mode && dynamic_cast<curves::CurveHandler*>(mode->hover.get()) != nullptr;
    }));
    sim.MouseClick();
    EXPECT_TRUE(gui_test::wait_until(
        [&] { return dynamic_cast<curves::CurveHandler*>(canvas().active) != nullptr; }));
    settle();
    return dynamic_cast<curves::CurveHandler*>(canvas().active);
  }
  void expect_unbound_and_disabled()
  {
    EXPECT_EQ(frame->pen_toolbar->handler(), nullptr);
    EXPECT_EQ(frame->font_toolbar->handler(), nullptr);
    EXPECT_EQ(frame->brush_toolbar->handler, nullptr);
    EXPECT_EQ(frame->curve_toolbar->handler(), nullptr);
    for (const int id : {PenToolbar::ID_COLOR, PenToolbar::ID_WIDTH, PenToolbar::ID_STYLE})
      EXPECT_FALSE(frame->pen_toolbar->GetToolEnabled(id)) << id;
    EXPECT_FALSE(frame->brush_toolbar->GetToolEnabled(BrushToolbar::ID_BRUSH));
    EXPECT_FALSE(frame->curve_toolbar->GetToolEnabled(CurveToolbar::ID_RULLER));
    EXPECT_FALSE(frame->curve_toolbar->GetToolEnabled(CurveToolbar::ID_FILL));
    EXPECT_FALSE(frame->curve_toolbar->scale_box()->IsEnabled());
  }
  void expect_bound_to(curves::CurveHandler* h)
  {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(frame->pen_toolbar->handler(), static_cast<editor::PenHandler*>(h));
    EXPECT_EQ(frame->curve_toolbar->handler(), static_cast<editor::CurveHandler*>(h));
    EXPECT_EQ(frame->font_toolbar->handler(), static_cast<editor::FontHandler*>(h));
    EXPECT_TRUE(frame->pen_toolbar->GetToolEnabled(PenToolbar::ID_STYLE));
    EXPECT_TRUE(frame->curve_toolbar->scale_box()->IsEnabled());
  }
  // Ctrl+Z as the user types it; the handler goes and the bars follow.
  void undo_by_key(const unsigned steps_after)
  {
    sim.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::wait_until([&] { return steps() == steps_after; }));
    settle();
  }

  wxUIActionSimulator sim;
};

TEST_F(ToolbarCurveSelectionTest, BarsBindToTheClickedCurveAndEditItInOneStepEach)
{
  expect_unbound_and_disabled();
  curves::CurveHandler* h = pick();
  expect_bound_to(h);
  // What the bars show: the curve's pen and scale, the track's font; a curve has no brush.
  EXPECT_EQ(frame->pen_toolbar->m_pen.color, gx::Color(0, 0, 255));
  EXPECT_DOUBLE_EQ(frame->pen_toolbar->m_pen.width, 0.7);
  EXPECT_EQ(frame->curve_toolbar->scale_box()->GetValue(), wxS("10"));
  EXPECT_EQ(frame->font_toolbar->font().name, L"Courier");
  EXPECT_EQ(frame->brush_toolbar->handler, nullptr);
  EXPECT_FALSE(frame->brush_toolbar->GetToolEnabled(BrushToolbar::ID_BRUSH));

  // "Dash" from the pen bar's style arrow: one step, the preset of the name too.
  ui.answer(PenToolbar::ID_STYLE_DASH);
  toolbar_test::click(*frame->pen_toolbar, PenToolbar::ID_STYLE, true);
  ASSERT_EQ(steps(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing pen style");
  EXPECT_TRUE(curve().pen().style.equal(gx::Pen::Dash));
  EXPECT_TRUE(curve().options().pen.style.equal(gx::Pen::Dash));
  settle();

  undo_by_key(0);
  EXPECT_TRUE(curve().pen().style.equal(gx::Pen::Solid));
  EXPECT_TRUE(curve().options().pen.style.equal(gx::Pen::Solid));
  expect_unbound_and_disabled();

  // The curve picked again in the restored document: the bars bind to the new handler.
  h = pick();
  expect_bound_to(h);
  EXPECT_EQ(h->curve(), &curve());

  // "Log10 scale" from the curve bar's menu: one step, curve and preset.
  ui.answer(CurveToolbar::ID_LOG10);
  toolbar_test::click(*frame->curve_toolbar, CurveToolbar::ID_RULLER);
  ASSERT_EQ(steps(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing scale");
  EXPECT_EQ(curve().value_scaler().log_base(), 10);
  EXPECT_EQ(curve().options().logbase, 10);
  settle();

  undo_by_key(0);
  EXPECT_EQ(curve().value_scaler().log_base(), 0);
  EXPECT_EQ(curve().options().logbase, 0);
  expect_unbound_and_disabled();
  expect_bound_to(pick());
}

TEST_F(ToolbarCurveSelectionTest, EscapeDropsTheCurveAndUnbindsTheBars)
{
  expect_bound_to(pick());
  sim.Char(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().active == nullptr; }));
  settle();
  expect_unbound_and_disabled();
  EXPECT_EQ(steps(), 0u);
}

}  // namespace
