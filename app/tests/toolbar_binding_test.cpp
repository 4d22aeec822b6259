// The main frame's pen, font, brush and curve tool bars bound to the canvas's active handler:
// what they show, one undo step per choice, their unbinding the moment the canvas lets the
// handler go (a press before the rebinding event acts on nothing), the brush bar's tool and
// presets and the curve bar's scale box and menu.

#include <cmath>
#include <string>

#include <memory>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <krb/block/collect_blocks.h>
#include <krb/curve/ruller.h>
#include <krb/options/curve_options.h>

#include "action/current.h"
#include "action/undo.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "harness/answers.h"
#include "main_frame.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"
#include "toolbar_fixture.h"

namespace {

using tool::BrushToolbar;
using tool::CurveToolbar;
using tool::PenToolbar;
using toolbar_test::press;

class ToolbarBindingTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    add_page(toolbar_test::curves_sheet());
    gui_test::process_events();
  }

  editor::Canvas& canvas() { return *action::current_page()->editor().canvas; }
  krb::BodyCurves& track()
  {
    return *krb::collect_blocks<krb::BodyCurves>(*action::current_document()).at(0);
  }
  krb::curve::Curve& curve(const std::size_t i = 0) { return track().curves()[i]; }
  // The handler of curve i made active and the tool bars rebound by the queued event.
  toolbar_test::CurveHandler& bind(const std::size_t i = 0)
  {
    auto* handler = new toolbar_test::CurveHandler(track(), curve(i));
    canvas().set_handler(handler);
    gui_test::process_events();
    return *handler;
  }
  bool all_unbound() const
  {
    return !frame->pen_toolbar->handler() && !frame->font_toolbar->handler() &&
           !frame->brush_toolbar->handler && !frame->curve_toolbar->handler();
  }
  bool all_disabled() const
  {
    return !frame->pen_toolbar->GetToolEnabled(PenToolbar::ID_COLOR) &&
           !frame->brush_toolbar->GetToolEnabled(BrushToolbar::ID_BRUSH) &&
           !frame->curve_toolbar->GetToolEnabled(CurveToolbar::ID_RULLER) &&
           !frame->curve_toolbar->scale_box()->IsEnabled() &&
           !frame->font_toolbar->GetToolEnabled(tool::FontToolbar::ID_DIALOG);
  }
  // Presses on the tools that act on the bound handler; nothing may open. (The pen and font
  // bars' disabled tools get no presses.)
  void press_everything()
  {
    press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH);
    press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH, true);
    press(*frame->curve_toolbar, CurveToolbar::ID_RULLER);
    press(*frame->curve_toolbar, CurveToolbar::ID_FILL);
    toolbar_test::command(*frame->curve_toolbar, CurveToolbar::ID_LOG10);
  }
};

TEST_F(ToolbarBindingTest, BarsShowTheActiveCurveAndEditItInOneStep)
{
  EXPECT_TRUE(all_unbound());
  EXPECT_TRUE(all_disabled());
  track().ruller_style().font.name = L"Courier";
  curve().set_pen(gx::Pen(gx::Color(0, 0, 255), 0.7, gx::Pen::Solid));
  toolbar_test::CurveHandler& handler = bind();
  EXPECT_EQ(frame->pen_toolbar->handler(), static_cast<editor::PenHandler*>(&handler));
  EXPECT_EQ(frame->pen_toolbar->m_pen.color, gx::Color(0, 0, 255));
  EXPECT_DOUBLE_EQ(frame->pen_toolbar->m_pen.width, 0.7);
  EXPECT_EQ(frame->curve_toolbar->scale_box()->GetValue(), wxS("10"));
  EXPECT_EQ(frame->font_toolbar->font().name, L"Courier");
  EXPECT_TRUE(frame->brush_toolbar->GetToolEnabled(BrushToolbar::ID_BRUSH));

  ui.answer(PenToolbar::ID_STYLE_DASH);
  press(*frame->pen_toolbar, PenToolbar::ID_STYLE, true);
  EXPECT_TRUE(curve().pen().style.equal(gx::Pen::Dash));
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing pen style");
  gui_test::process_events();

  // Undo replaces the document: the handler goes and every bar lets go of it at once.
  action::undo();
  EXPECT_TRUE(all_unbound());
  gui_test::process_events();
  EXPECT_TRUE(curve().pen().style.equal(gx::Pen::Solid));
  EXPECT_TRUE(all_unbound());
  EXPECT_TRUE(all_disabled());
}

TEST_F(ToolbarBindingTest, PressBeforeTheRebindingEventActsOnNothing)
{
  bind();
  ui.answer(BrushToolbar::ID_RED);
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH, true);
  ASSERT_EQ(action::undo_count(), 1u);
  gui_test::process_events();
  const std::size_t shown = ui.shown().size();

  // Undo: the canvas keeps the dropped handler until its events have run.
  action::undo();
  EXPECT_TRUE(all_unbound());
  EXPECT_TRUE(all_disabled());
  press_everything();
  EXPECT_EQ(ui.shown().size(), shown);
  EXPECT_EQ(action::redo_count(), 1u);
  EXPECT_EQ(action::undo_count(), 0u);
  gui_test::process_events();

  // Replaced outside the canvas's events, a handler is deleted at once.
  bind();
  canvas().set_handler(nullptr);
  EXPECT_TRUE(all_unbound());
  EXPECT_TRUE(all_disabled());
  press_everything();
  EXPECT_EQ(ui.shown().size(), shown);
  gui_test::process_events();
  EXPECT_EQ(action::undo_count(), 0u);
}

TEST_F(ToolbarBindingTest, ToolbarAreaShowsIconsAndTheBoundPensColour)
{
  frame->SetSize(1400, 800);
  curve().set_pen(gx::Pen(gx::Color(255, 0, 0), 0.5, gx::Pen::Solid));
  bind();
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->pen_toolbar->IsShownOnScreen(); }));
  gui_test::process_events();
  const auto not_blank = [](const wxImage& image, const wxRect& r) {
    const unsigned char* first = nullptr;
    for (int y = r.y; y < r.GetBottom(); ++y)
      for (int x = r.x; x < r.GetRight(); ++x) {
        const unsigned char* p = image.GetData() + 3 * (y * image.GetWidth() + x);
        if (!first) first = p;
        if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) return true;
      }
    return false;
  };
  struct Bar {
    wxAuiToolBar* bar;
    const char* name;
  };
  const Bar bars[] = {{frame->file_toolbar, "toolbar_file"},
                      {frame->mode_toolbar, "toolbar_mode"},
                      {frame->pen_toolbar, "toolbar_pen"},
                      {frame->brush_toolbar, "toolbar_brush"},
                      {frame->font_toolbar, "toolbar_font"}};
  for (const Bar& b : bars) {
    const wxImage image = gui_test::screenshot(*b.bar, b.name);
    ASSERT_TRUE(image.IsOk()) << b.name;
    for (std::size_t i = 0; i < b.bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* item = b.bar->FindToolByIndex(static_cast<int>(i));
      if (item->GetKind() == wxITEM_SEPARATOR || item->GetWindow()) continue;
      const wxRect rect = b.bar->GetToolRect(item->GetId())
                              .Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
      EXPECT_TRUE(not_blank(image, rect)) << b.name << " tool " << item->GetId();
    }
  }
  // The colour strip at the foot of the pen bar's colour tool.
  const wxImage pen = gui_test::screenshot(*frame->pen_toolbar, "toolbar_pen_red");
  const wxRect tool = frame->pen_toolbar->GetToolRect(PenToolbar::ID_COLOR);
  int red = 0;
  for (int y = tool.y; y < tool.GetBottom() && y < pen.GetHeight(); ++y)
    for (int x = tool.x; x < tool.GetRight() && x < pen.GetWidth(); ++x)
      if (pen.GetRed(x, y) > 200 && pen.GetGreen(x, y) < 60 && pen.GetBlue(x, y) < 60) ++red;
  EXPECT_GT(red, 20);
}

TEST_F(ToolbarBindingTest, BrushToolAppliesColoursAndShowsTheFill)
{
  // Unbound: disabled, and a press opens nothing.
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH);
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH, true);
  EXPECT_TRUE(ui.shown().empty());

  curve().set_lo_brush(gx::Brush(gx::Color(1, 2, 3), 1));
  toolbar_test::CurveHandler& handler = bind();
  const auto centre = [&] {
    const wxImage image = frame->brush_toolbar->FindTool(BrushToolbar::ID_BRUSH)
                              ->GetBitmapFor(frame->brush_toolbar)
                              .ConvertToImage();
    const int x = image.GetWidth() / 2;
    const int y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  };
  const wxColour icon_centre = [] {
    const wxImage image =
        BrushToolbar::brush_bitmap(gx::Brush(gx::Color::BLACK, 1)).ConvertToImage();
    return wxColour(image.GetRed(image.GetWidth() / 2, image.GetHeight() / 2),
                    image.GetGreen(image.GetWidth() / 2, image.GetHeight() / 2),
                    image.GetBlue(image.GetWidth() / 2, image.GetHeight() / 2));
  }();
  EXPECT_EQ(centre(), icon_centre);

  // A cancelled colour dialog applies a solid brush of the starting colour, in one step.
  ui.answer(wxID_CANCEL);
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH);
  EXPECT_EQ(curve().lo_brush(), gx::Brush(gx::Color(1, 2, 3), 0));
  EXPECT_EQ(handler.brush_calls, 1);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(centre(), wxColour(1, 2, 3));

  struct Preset {
    int id;
    gx::Brush brush;
  };
  const Preset presets[] = {{BrushToolbar::ID_BLUE, gx::Brush(gx::Color::BLUE, 0)},
                            {BrushToolbar::ID_RED, gx::Brush(gx::Color::RED, 0)},
                            {BrushToolbar::ID_GREEN, gx::Brush(gx::Color::GREEN, 0)},
                            {BrushToolbar::ID_TRANSPARENT, gx::Brush(gx::Color::GREEN, 1)}};
  for (const Preset& p : presets) {
    ui.answer(p.id);
    press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH, true);
    EXPECT_EQ(curve().lo_brush(), p.brush) << p.id;
  }
  EXPECT_EQ(ui.shown().back().message, wxS("Black\nWhite\nRed\nGreen\nBlue\n-\nTransparent"));
  EXPECT_EQ(centre(), icon_centre);
  // "Transparent" kept the colour: the dialog opens at it.
  ui.answer(gui_test::pick_colour(wxColour(0, 0, 0)));
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH);
  EXPECT_EQ(curve().lo_brush(), gx::Brush(gx::Color::BLACK, 0));
}

TEST_F(ToolbarBindingTest, BrushToolReportsAFailingSetter)
{
  struct Failing : editor::Handler, editor::BrushHandler {
    gx::Brush brush() override { return gx::Brush(gx::Color::RED, 0); }
    void set_brush(const gx::Brush&) override { throw std::runtime_error("no fill here"); }
  };
  canvas().set_handler(new Failing);
  gui_test::process_events();
  ui.answer(BrushToolbar::ID_BLUE);
  press(*frame->brush_toolbar, BrushToolbar::ID_BRUSH, true);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], wxS("no fill here"));
}

TEST_F(ToolbarBindingTest, TheScaleBoxShowsTheShortestTextOfTheKeptScale)
{
  // A scale is kept as a float: its text is the float's, not that of the double it widens to
  // (0.200000002).
  const struct {
    float scale;
    const char* text;
  } cases[] = {{0.2f, "0.2"}, {0.1f, "0.1"}, {2.5f, "2.5"}, {16777217.0f, "16777216"}};
  for (const auto& c : cases) {
    curve().value_scaler().set_scale(c.scale);
    bind();
    EXPECT_EQ(frame->curve_toolbar->scale_box()->GetValue(), wxString(c.text));
  }
}

// Typing "40" over the scale 10: "4" draws the curve at 4 on the way, but the typing is one
// step until Enter, and one Ctrl+Z gives back 10. A text that is no scale puts back the scale
// from before the typing, inside the same step.
TEST_F(ToolbarBindingTest, TypedScaleIsOneStepUntilEnter)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  bind();
  ASSERT_FLOAT_EQ(curve().value_scaler().scale(), 10.f);
  wxComboBox& box = *frame->curve_toolbar->scale_box();
  frame->Raise();
  box.SetFocus();
  ASSERT_TRUE(gui_test::wait_until([&] { return frame->IsActive() && box.HasFocus(); }));
  box.SelectAll();
  gui_test::process_events();
  wxUIActionSimulator keys;
  keys.Char('4');
  ASSERT_TRUE(gui_test::wait_until([&] { return box.GetValue() == wxS("4"); }));
  gui_test::process_events();
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 4.f);
  keys.Char(WXK_BACK);
  ASSERT_TRUE(gui_test::wait_until([&] { return box.GetValue().empty(); }));
  gui_test::process_events();
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 10.f) << "an empty box puts 10 back";
  EXPECT_TRUE(box.GetValue().empty()) << "and leaves the box as typed";
  keys.Text("40");
  ASSERT_TRUE(gui_test::wait_until([&] { return box.GetValue() == wxS("40"); }));
  gui_test::process_events();
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 40.f);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing scale");
  keys.Char(WXK_RETURN);
  gui_test::process_events();

  // After Enter: the current value again, and text that is no valid scale: nothing, and no
  // message.
  for (const wchar_t* text : {L"40", L"abc", L"", L"0", L"-1", L"0.001", L"inf", L"1e400"}) {
    box.SetValue(text);
    EXPECT_EQ(action::undo_count(), 1u) << text;
  }
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 40.f);
  EXPECT_TRUE(errors().empty());

  // One Ctrl+Z: the scale from before the typing.
  box.SetValue(wxS("40"));
  keys.Char('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return action::undo_count() == 0; }));
  gui_test::process_events();
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 10.f);
}

// A typing ends where the focus leaves the box: typing again is a new step.
TEST_F(ToolbarBindingTest, TypedScaleAfterTheFocusLeftIsANewStep)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  bind();
  wxComboBox& box = *frame->curve_toolbar->scale_box();
  frame->Raise();
  const auto type = [&](const char* text) {
    box.SetFocus();
    ASSERT_TRUE(gui_test::wait_until([&] { return frame->IsActive() && box.HasFocus(); }));
    box.SelectAll();
    wxUIActionSimulator().Text(text);
    ASSERT_TRUE(gui_test::wait_until([&] { return box.GetValue() == wxString(text); }));
    gui_test::process_events();
  };
  type("25");
  EXPECT_EQ(action::undo_count(), 1u);
  canvas().SetFocus();
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().HasFocus(); }));
  type("30");
  EXPECT_EQ(action::undo_count(), 2u);
  action::undo();
  gui_test::process_events();
  EXPECT_FLOAT_EQ(curve().value_scaler().scale(), 25.f);
}

TEST_F(ToolbarBindingTest, CurveMenuSetsKindRulerStepAndPrecision)
{
  toolbar_test::CurveHandler& handler = bind();
  CurveToolbar& bar = *frame->curve_toolbar;
  const wxString list = [&] {
    wxString text;
    for (unsigned i = 0; i < bar.scale_box()->GetCount(); ++i)
      text += bar.scale_box()->GetString(i) + wxS(" ");
    return text;
  }();
  EXPECT_FALSE(list.empty());
  // Re-binding the same handler keeps the list (an appended entry stays) and shows the scale.
  bar.scale_box()->Append(wxS("777"));
  bar.scale_box()->ChangeValue(wxS("3"));
  bar.set_handler(&handler);
  EXPECT_EQ(bar.scale_box()->GetString(bar.scale_box()->GetCount() - 1), wxS("777"));
  EXPECT_EQ(bar.scale_box()->GetValue(), wxS("10"));

  const auto choose = [&](const int id) {
    ui.answer(id);
    press(bar, CurveToolbar::ID_RULLER);
    return ui.shown().back().message;
  };
  // Log base 1 shows as linear; "Linear scale" stores 0.
  curve().value_scaler().set_log_base(1);
  wxString items = choose(CurveToolbar::ID_LINEAR);
  EXPECT_NE(items.Find(wxS("[x] Linear scale")), wxNOT_FOUND) << items;
  EXPECT_EQ(curve().value_scaler().log_base(), 0);
  EXPECT_EQ(action::undo_count(), 1u);
  choose(CurveToolbar::ID_LOG10);
  EXPECT_EQ(curve().value_scaler().log_base(), 10);
  EXPECT_EQ(curve().options().logbase, 10);
  choose(CurveToolbar::ID_LOG10);
  EXPECT_EQ(action::undo_count(), 2u);

  // Step: the checked one again records nothing.
  choose(CurveToolbar::ID_STEP_50);
  EXPECT_EQ(track().ruller_style().step, 50);
  choose(CurveToolbar::ID_STEP_50);
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_EQ(action::undo_name(), L"changing step");

  choose(CurveToolbar::ID_PRECISION_0 + 3);
  ASSERT_NE(curve().ruller(), nullptr);
  EXPECT_EQ(curve().ruller()->precision(), 3);
  EXPECT_EQ(curve().options().ruller.precision, 3);
  EXPECT_EQ(action::undo_name(), L"changing scale precision");

  // A classic ruler replaced by a new one: the handler is dropped and the bar forgets it.
  const krb::curve::Ruller* old = curve().ruller();
  ASSERT_NE(dynamic_cast<const krb::curve::ClassicRuller*>(old), nullptr);
  choose(CurveToolbar::ID_CLASSIC_RULLER);
  EXPECT_EQ(bar.handler(), nullptr);
  EXPECT_EQ(action::undo_name(), L"changing ruler");
  gui_test::process_events();
  EXPECT_NE(curve().ruller(), old);

  // Without a ruler the precision items are greyed (the choice does nothing).
  bind();
  choose(CurveToolbar::ID_NO_RULLER);
  gui_test::process_events();
  EXPECT_EQ(curve().ruller(), nullptr);
  bind();
  const unsigned steps = action::undo_count();
  items = choose(CurveToolbar::ID_PRECISION_0);
  EXPECT_NE(items.Find(wxS("[x] No ruler")), wxNOT_FOUND) << items;
  EXPECT_EQ(action::undo_count(), steps);
}

TEST_F(ToolbarBindingTest, EachRebindingRepaintsEachBarOnce)
{
  // Wide enough for every bar of the row to be on screen, so that each one paints.
  frame->SetSize(1400, 800);
  struct Bar {
    wxWindow* bar;
    const char* name;
    int paints = 0;
  };
  Bar bars[] = {{frame->pen_toolbar, "pen"},
                {frame->font_toolbar, "font"},
                {frame->brush_toolbar, "brush"},
                {frame->curve_toolbar, "curve"}};
  // A window painted after the bars: whatever a rebinding left to paint has been painted
  // once a window invalidated after it is.
  Bar later{&canvas(), "canvas"};
  // A repaint of a bar draws its tools again. The curve bar's scale box also redraws itself
  // through the bar's window when its text, list or state changes, within its own frame:
  // those paints are the box's, so a bar's paint counts when it covers the bar's last tool.
  const auto last_tool = [](wxWindow* window) {
    auto* bar = static_cast<wxAuiToolBar*>(window);
    return bar->GetToolRect(bar->FindToolByIndex(int(bar->GetToolCount()) - 1)->GetId());
  };
  // The windows still paint after this test has returned (the fixture's teardown): the
  // handlers count only while the counters live.
  auto counting = std::make_shared<bool>(true);
  struct StopCounting {
    std::shared_ptr<bool> flag;
    ~StopCounting() { *flag = false; }
  } const stop{counting};
  for (Bar* b : {&bars[0], &bars[1], &bars[2], &bars[3]})
    b->bar->Bind(wxEVT_PAINT, [b, last_tool, counting](wxPaintEvent& event) {
      if (*counting && b->bar->GetUpdateRegion().GetBox().Intersects(last_tool(b->bar)))
        ++b->paints;
      event.Skip();
    });
  later.bar->Bind(wxEVT_PAINT, [&later, counting](wxPaintEvent& event) {
    if (*counting) ++later.paints;
    event.Skip();
  });
  const auto all_painted = [&] {
    for (const Bar& b : bars)
      if (b.paints == 0) return false;
    return true;
  };
  const auto settle = [&] {
    later.paints = 0;
    later.bar->Refresh(false);
    ASSERT_TRUE(gui_test::wait_until([&] { return later.paints > 0; }));
  };
  const auto rebind = [&](const std::string& to) {
    if (to == "none")
      canvas().set_handler(nullptr);
    else
      canvas().set_handler(new toolbar_test::CurveHandler(track(), curve(to == "A" ? 0 : 1)));
  };
  // The first binding fills the curve bar's scale list, which may widen it and lay the
  // row out once; that and the frame's first show are painted first.
  rebind("A");
  rebind("none");
  for (Bar& b : bars) b.bar->Refresh(false);
  ASSERT_TRUE(gui_test::wait_until(all_painted));
  settle();

  // As the main frame rebinds after every edit: handler A, handler B (A let go of first),
  // none, A again.
  for (const char* step : {"A", "B", "none", "A"}) {
    for (Bar& b : bars) b.paints = 0;
    rebind(step);
    EXPECT_TRUE(gui_test::wait_until(all_painted)) << step;
    settle();
    for (const Bar& b : bars) EXPECT_EQ(b.paints, 1) << b.name << " after " << step;
  }
}

}  // namespace
