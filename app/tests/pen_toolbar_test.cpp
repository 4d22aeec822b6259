// The pen tool bar: enabling, its menus' check marks, each command on the pen, unbound and
// bound to a recording pen handler, and the custom dashes as typed.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <io/error.h>

#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/handler.h"
#include "frame_fixture.h"
#include "harness/answers.h"
#include "harness/gui_test.h"
#include "main_frame.h"
#include "tool/pen_toolbar.h"

namespace {

using gui_test::pick_colour;
using gui_test::type_text;
using tool::PenToolbar;

// A pen handler that keeps each pen it is given, in order, so a test can check both how often the
// tool bar called it and with what. Its starting pen is none of the defaults: the width 0.7 is not
// among the width menu's 0.3, 0.5 and 1.0 mm.
class RecordingPenHandler : public editor::PenHandler {
 public:
  void set_pen(const gx::Pen& pen) override
  {
    // The call is recorded and the pen also becomes the current one, so pen() gives back the last
    // pen set, as an editing handler would.
    calls.push_back(pen);
    m_pen = pen;
  }
  const gx::Pen& pen() override { return m_pen; }

  std::vector<gx::Pen> calls;
  gx::Pen m_pen{gx::Color(10, 20, 30), 0.7, gx::Pen::Dash};
};

// Widths are compared exactly, with no tolerance, so an expected pen has to be built from the very
// number that was chosen or typed.
bool same_pen(const gx::Pen& a, const gx::Pen& b)
{
  return a.color == b.color && a.width == b.width && a.style.equal(b.style);
}

class PenToolbarTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, wxS("pen"));
    // The bar is a child of the frame and is destroyed with it, so TearDown has no separate delete
    // for it.
    bar = new PenToolbar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    frame->Show();
  }
  void TearDown() override
  {
    frame->Destroy();
    // Destroy() on a top-level window only schedules the deletion; the events are run here so that
    // it can happen before the base fixture is torn down.
    gui_test::process_events();
    GuiTest::TearDown();
  }

  // A press on a tool, on its arrow or on its button.
  void press(const int id, const bool arrow)
  {
    // The event is handled synchronously: a menu or dialog opens and closes inside ProcessEvent,
    // so its answers must be queued before press() is called.
    wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, id);
    event.SetEventObject(bar);
    event.SetToolId(id);
    event.SetDropDownClicked(arrow);
    bar->GetEventHandler()->ProcessEvent(event);
  }
  // Opens the tool's menu by its arrow and chooses item (wxID_NONE: none), then answers the
  // dialog that the item opens, if any; the menu's items as they were shown.
  wxString choose(const int tool, const int item,
                  gui_test::ScriptedUiService::DialogAnswer then = nullptr)
  {
    ui.answer(item);
    if (then) ui.answer(std::move(then));
    // Remembers where the menu will be recorded. A chosen item may show a dialog and an error
    // after it, so the last box shown need not be the menu.
    const std::size_t before = ui.shown().size();
    press(tool, true);
    if (ui.shown().size() <= before || ui.shown()[before].kind != "popup") {
      // The ASSERT macros return without a value and cannot be used in a function that returns a
      // string, hence the recorded failure and the empty result.
      ADD_FAILURE() << "no menu popped up";
      return wxString();
    }
    return ui.shown()[before].message;
  }
  // True when all three tools are in the given state. With one tool on and two off, both
  // tools_enabled(true) and tools_enabled(false) are false, so neither is the negation of the
  // other.
  bool tools_enabled(const bool on)
  {
    for (const int id : {PenToolbar::ID_COLOR, PenToolbar::ID_WIDTH, PenToolbar::ID_STYLE})
      if (bar->GetToolEnabled(id) != on) return false;
    return true;
  }

  wxFrame* frame = nullptr;
  PenToolbar* bar = nullptr;
};

TEST_F(PenToolbarTest, NewToolbarIsDisabledUntilItGetsAPen)
{
  EXPECT_TRUE(tools_enabled(false));
  EXPECT_TRUE(same_pen(bar->m_pen, gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent)));
  EXPECT_EQ(bar->GetToolShortHelp(PenToolbar::ID_COLOR), wxS("Line color"));
  EXPECT_EQ(bar->GetToolShortHelp(PenToolbar::ID_WIDTH), wxS("Line width"));
  EXPECT_EQ(bar->GetToolShortHelp(PenToolbar::ID_STYLE), wxS("Line style"));

  const gx::Pen pen(gx::Color::RED, 0.5, gx::Pen::Dot);
  bar->set_pen(pen);
  EXPECT_TRUE(tools_enabled(true));
  EXPECT_TRUE(same_pen(bar->m_pen, pen));
  // Unbinding disables the tools but leaves the last pen in place.
  bar->set_handler(nullptr);
  EXPECT_TRUE(tools_enabled(false));
  EXPECT_TRUE(same_pen(bar->m_pen, pen));

  RecordingPenHandler handler;
  bar->set_handler(&handler);
  EXPECT_TRUE(tools_enabled(true));
  EXPECT_TRUE(same_pen(bar->m_pen, handler.m_pen));
  // Binding reads the handler's pen and must not write it back, or merely activating a handler
  // would count as an edit.
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(PenToolbarTest, ColourToolShowsThePensColour)
{
  bar->set_pen(gx::Pen(gx::Color(0, 0, 255), 0, gx::Pen::Solid));
  const wxImage image = bar->FindTool(PenToolbar::ID_COLOR)->GetBitmapFor(bar).ConvertToImage();
  // The sampled pixel is in the middle column, a few rows above the bitmap's bottom edge, where
  // the pen's colour is expected.
  const int y = image.GetHeight() - 4;
  const int x = image.GetWidth() / 2;
  EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), *wxBLUE);
}

TEST_F(PenToolbarTest, MenusCheckTheShownWidthAndStyle)
{
  struct WidthCase {
    double width;
    const char* items;
  };
  // The check mark allows a small difference while the last item shows the width to one decimal.
  // So 0.3004 checks 0.3 mm, but 0.302, which is 0.002 away, checks nothing even though it also
  // reads as 0.3 mm.
  const WidthCase widths[] = {
      {0.5, "[ ] 0.3 mm\n[x] 0.5 mm\n[ ] 1.0 mm\n-\nSelect (0.5 mm)"},
      {0.3004, "[x] 0.3 mm\n[ ] 0.5 mm\n[ ] 1.0 mm\n-\nSelect (0.3 mm)"},
      {0.302, "[ ] 0.3 mm\n[ ] 0.5 mm\n[ ] 1.0 mm\n-\nSelect (0.3 mm)"},
  };
  for (const WidthCase& c : widths) {
    bar->set_pen(gx::Pen(gx::Color::BLACK, c.width, gx::Pen::Solid));
    EXPECT_EQ(choose(PenToolbar::ID_WIDTH, wxID_NONE), wxString(c.items)) << c.width;
  }

  const double five[] = {5};
  struct StyleCase {
    gx::PenStyle style;
    const char* checked;
  };
  // A custom style has no item of its own to check: one dash length of 5 is shown as Solid.
  const StyleCase styles[] = {
      {gx::Pen::Dash, "Dash"},
      {gx::PenStyle(1, five), "Solid"},
      {gx::Pen::Transparent, "Transparent"},
  };
  for (const StyleCase& c : styles) {
    bar->set_pen(gx::Pen(gx::Color::BLACK, 1, c.style));
    const wxString items = choose(PenToolbar::ID_STYLE, wxID_NONE);
    // Counts the letter x in the whole menu text, which works as long as no item's label contains
    // one.
    EXPECT_EQ(items.Freq('x'), 1) << items;
    EXPECT_NE(items.Find(wxString(wxS("[x] ")) + c.checked), wxNOT_FOUND) << items;
    EXPECT_TRUE(items.EndsWith(wxS("-\nCustom"))) << items;
  }
}

TEST_F(PenToolbarTest, ToolPressesOpenWhatTheyShould)
{
  bar->set_pen(gx::Pen(gx::Color::BLACK, 1, gx::Pen::Solid));
  // The style tool opens its menu from the button as from the arrow.
  for (const bool arrow : {true, false}) {
    ui.answer(wxID_NONE);
    press(PenToolbar::ID_STYLE, arrow);
    ASSERT_EQ(ui.shown().back().kind, "popup");
  }
  // The width tool's button asks for a width; its arrow opens the menu.
  ui.answer(wxID_CANCEL);
  press(PenToolbar::ID_WIDTH, false);
  EXPECT_EQ(ui.shown().back().kind, "dialog");
  EXPECT_EQ(ui.shown().back().caption, wxS("Enter line width"));
  ui.answer(wxID_NONE);
  press(PenToolbar::ID_WIDTH, true);
  EXPECT_EQ(ui.shown().back().kind, "popup");
  // Two style menus, one width dialog and one width menu: each press opened exactly one box.
  EXPECT_EQ(ui.shown().size(), 4u);
}

TEST_F(PenToolbarTest, RealClicksActOnceEach)
{
  RecordingPenHandler handler;
  bar->set_handler(&handler);
  frame->SetSize(400, 200);
  ASSERT_TRUE(gui_test::wait_until([&] { return bar->IsShownOnScreen(); }));
  gui_test::process_events();

  wxUIActionSimulator mouse;
  const auto click = [&](const int id, const bool arrow, const std::size_t shown) {
    const wxRect rect = bar->GetToolRect(id);
    // The arrow is hit 3 pixels in from the tool's right edge, the button 8 pixels in from its
    // left. For a tool at x 40 and 30 wide, GetRight() is 69, so the clicks land at 66 and 48.
    const wxPoint at(arrow ? rect.GetRight() - 3 : rect.x + 8, rect.y + rect.height / 2);
    mouse.MouseMove(bar->ClientToScreen(at));
    mouse.MouseClick();
    // The number is the total shown since the test began, not the boxes of this click, so
    // successive clicks wait for 1, 2 and 3.
    return gui_test::wait_until([&] { return ui.shown().size() == shown; });
  };
  // The colour tool: one colour dialog, and the handler called once, not again on release.
  ui.answer(wxID_CANCEL);
  ASSERT_TRUE(click(PenToolbar::ID_COLOR, false, 1));
  // Lets events still queued from the mouse release arrive, so a second reaction to the same click
  // would show in the counts below.
  gui_test::process_events();
  EXPECT_EQ(ui.shown()[0].kind, "dialog");
  EXPECT_EQ(handler.calls.size(), 1u);

  ui.answer(wxID_NONE);
  ASSERT_TRUE(click(PenToolbar::ID_WIDTH, true, 2));
  EXPECT_EQ(ui.shown()[1].kind, "popup");
  ui.answer(wxID_CANCEL);
  ASSERT_TRUE(click(PenToolbar::ID_WIDTH, false, 3));
  EXPECT_EQ(ui.shown()[2].caption, wxS("Enter line width"));
  gui_test::process_events();
  EXPECT_EQ(ui.shown().size(), 3u);
  // One call from the colour dialog and one from the width dialog, both cancelled; the menu closed
  // without a choice adds none.
  EXPECT_EQ(handler.calls.size(), 2u);
}

TEST_F(PenToolbarTest, UnboundCommandsChangeOnlyItsPen)
{
  const gx::Pen start(gx::Color(1, 2, 3), 0.7, gx::Pen::Solid);
  bar->set_pen(start);
  struct Case {
    const char* what;
    std::function<void()> act;
    gx::Pen want;
  };
  const Case cases[] = {
      {"0.3 mm", [&] { choose(PenToolbar::ID_WIDTH, PenToolbar::ID_WIDTH_03); },
       gx::Pen(start.color, 0.3, start.style)},
      {"1.0 mm", [&] { choose(PenToolbar::ID_WIDTH, PenToolbar::ID_WIDTH_10); },
       gx::Pen(start.color, 1.0, start.style)},
      {"entered width",
       [&] { choose(PenToolbar::ID_WIDTH, PenToolbar::ID_WIDTH_SELECT, type_text(wxS("2.25"))); },
       gx::Pen(start.color, 2.25, start.style)},
      {"device pixels",
       [&] {
         // Queued first, because the dialog is already over when press() returns.
         ui.answer(type_text(wxS("-2")));
         press(PenToolbar::ID_WIDTH, false);
       },
       gx::Pen(start.color, -2, start.style)},
      {"letters keep the width",
       [&] {
         ui.answer(type_text(wxS("wide")));
         press(PenToolbar::ID_WIDTH, false);
       },
       start},
      {"an infinite width is no width",
       [&] {
         // The C number parsers read "inf" as a valid number, so this needs a refusal of its own,
         // apart from the one for letters.
         ui.answer(type_text(wxS("inf")));
         press(PenToolbar::ID_WIDTH, false);
       },
       start},
      {"dash dot", [&] { choose(PenToolbar::ID_STYLE, PenToolbar::ID_STYLE_DASHDOT); },
       gx::Pen(start.color, start.width, gx::Pen::DashDot)},
      {"colour",
       [&] {
         ui.answer(pick_colour(wxColour(200, 100, 50)));
         press(PenToolbar::ID_COLOR, false);
       },
       gx::Pen(gx::Color(200, 100, 50), start.width, start.style)},
      {"menu closed", [&] { choose(PenToolbar::ID_STYLE, wxID_NONE); }, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same pen, so the expected pens do not depend on the order of the
    // cases.
    bar->set_pen(start);
    c.act();
    EXPECT_TRUE(same_pen(bar->m_pen, c.want))
        << bar->m_pen.width << " " << bar->m_pen.style.count << " " << bar->m_pen.color.value;
    EXPECT_TRUE(tools_enabled(true));
  }
  // Each case opens at least a menu or a dialog, and some open both, hence a lower bound rather
  // than an exact count.
  EXPECT_TRUE(ui.shown().size() >= std::size(cases));
}

TEST_F(PenToolbarTest, BoundHandlerReceivesEveryChoice)
{
  RecordingPenHandler handler;
  bar->set_handler(&handler);
  // A copy, since the handler's own pen is overwritten by the first choice.
  const gx::Pen start = handler.m_pen;

  choose(PenToolbar::ID_STYLE, PenToolbar::ID_STYLE_TRANSPARENT);
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_TRUE(same_pen(handler.calls[0], gx::Pen(start.color, start.width, gx::Pen::Transparent)));

  // A cancelled colour dialog still hands the unchanged pen on.
  bar->set_handler(&handler);
  ui.answer(wxID_CANCEL);
  press(PenToolbar::ID_COLOR, false);
  ASSERT_EQ(handler.calls.size(), 2u);
  EXPECT_TRUE(same_pen(handler.calls[1], bar->m_pen));

  choose(PenToolbar::ID_WIDTH, PenToolbar::ID_WIDTH_05);
  ASSERT_EQ(handler.calls.size(), 3u);
  EXPECT_EQ(handler.calls[2].width, 0.5);

  // The style tool's own command and a closed menu change nothing.
  wxCommandEvent style_tool(wxEVT_MENU, PenToolbar::ID_STYLE);
  bar->GetEventHandler()->ProcessEvent(style_tool);
  choose(PenToolbar::ID_WIDTH, wxID_NONE);
  EXPECT_EQ(handler.calls.size(), 3u);
}

TEST_F(PenToolbarTest, CustomDashesAsTyped)
{
  RecordingPenHandler handler;
  // Set before binding, because the bar takes its pen from the handler at that moment.
  handler.m_pen.style = gx::Pen::DashDot;
  bar->set_handler(&handler);

  // The prompt starts with the lengths joined by commas.
  wxString shown_text;
  choose(PenToolbar::ID_STYLE, PenToolbar::ID_STYLE_CUSTOM, [&](wxDialog& dialog) {
    // The cast to a reference throws if the item opens some other kind of dialog, so the test
    // cannot pass by reading the wrong one.
    shown_text = dynamic_cast<wxTextEntryDialog&>(dialog).GetValue();
    return int(wxID_CANCEL);
  });
  EXPECT_EQ(shown_text, wxS("3,2,0,2"));
  // Cancelling still hands the old style on, unlike a refused entry, which never reaches the
  // handler.
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_TRUE(handler.calls[0].style.equal(gx::Pen::DashDot));

  struct Case {
    const char* answer;
    std::vector<double> want;  // the lengths after the answer
    const char* error;         // the "Error" shown, or null
  };
  const std::vector<double> old = {3, 2, 0, 2};
  // A list is taken whole or not at all: "1,x" keeps all four old lengths instead of becoming {1}.
  // Spaces around a number are ignored, and blank text means no lengths, yet an empty item between
  // commas is an error.
  const Case cases[] = {
      {"1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}, nullptr},
      {" 4 , 1.5", {4, 1.5}, nullptr},
      {"5", {5}, nullptr},
      {"", {}, nullptr},
      {"  ", {}, nullptr},
      {"1,2,3,4,5,6,7", old, "Supported 6 values maximum"},
      {"1,x", old, "'x' is not a number"},
      {"1,,2", old, "'' is not a number"},
      {"1,inf", old, "'inf' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    bar->set_pen(gx::Pen(gx::Color::BLACK, 1, gx::Pen::DashDot));
    // Cleared after set_pen, so that the count below covers this answer alone.
    handler.calls.clear();
    const std::size_t shown = ui.shown().size();
    choose(PenToolbar::ID_STYLE, PenToolbar::ID_STYLE_CUSTOM,
           type_text(wxString::FromUTF8(c.answer)));
    // Must hold before the loop, which indexes the lengths up to the expected count.
    ASSERT_EQ(bar->m_pen.style.count, c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(bar->m_pen.style.lengths[i], c.want[i]);
    if (c.error) {
      // The menu, the text prompt and the error make three boxes; an accepted list shows the first
      // two.
      ASSERT_EQ(ui.shown().size(), shown + 3);
      EXPECT_EQ(ui.shown().back().kind, "error");
      EXPECT_EQ(ui.shown().back().message, wxString::FromUTF8(c.error));
      EXPECT_TRUE(handler.calls.empty());
    } else {
      EXPECT_EQ(ui.shown().size(), shown + 2);
      EXPECT_EQ(handler.calls.size(), 1u);
    }
  }
}

TEST_F(PenToolbarTest, FailingHandlerIsReportedAndThePenKept)
{
  // Throws before anything is recorded, so its own pen stays at width 0.7.
  struct Refusing : RecordingPenHandler {
    void set_pen(const gx::Pen&) override { throw io::Error(L"locked"); }
  } handler;
  bar->set_handler(&handler);
  choose(PenToolbar::ID_WIDTH, PenToolbar::ID_WIDTH_10);
  // The bar keeps the chosen 1.0 although the handler refused it, so the two pens differ after a
  // failure.
  EXPECT_EQ(bar->m_pen.width, 1.0);
  EXPECT_EQ(ui.shown().back().kind, "error");
  EXPECT_EQ(ui.shown().back().message, wxS("locked"));
}

}  // namespace

namespace {

// The main frame binds its pen tool bar to the active handler's pen, and unbinds it from a
// handler without one.
class PenHandlerOnCanvas : public editor::Handler, public RecordingPenHandler {};
using PenToolbarFrameTest = gui_test::FrameTest;

TEST_F(PenToolbarFrameTest, MainFrameBindsItsPenToolbarToTheActiveHandler)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"a.krx");
  gui_test::process_events();
  tool::PenToolbar& bar = *frame->pen_toolbar;
  // The page's initial handler offers no pen, so the bar starts unbound.
  EXPECT_EQ(bar.handler(), nullptr);
  EXPECT_FALSE(bar.GetToolEnabled(PenToolbar::ID_COLOR));

  auto* handler = new PenHandlerOnCanvas;
  page.editor().canvas->set_handler(handler);
  gui_test::process_events();
  // The handler has two base classes, so its PenHandler part may lie at another address than the
  // object; the cast gives the pointer that the bar holds.
  EXPECT_EQ(bar.handler(), static_cast<editor::PenHandler*>(handler));
  EXPECT_TRUE(bar.GetToolEnabled(PenToolbar::ID_COLOR));
  EXPECT_TRUE(same_pen(bar.m_pen, handler->m_pen));

  // A plain Handler has no pen part, so the bar must drop the former handler's pointer. The test
  // does not touch the former handler from here on.
  page.editor().canvas->set_handler(new editor::Handler);
  gui_test::process_events();
  EXPECT_EQ(bar.handler(), nullptr);
  EXPECT_FALSE(bar.GetToolEnabled(PenToolbar::ID_COLOR));
}

}  // namespace
