// The canvas on its own: the view transform, the wheel, panning, when the painter paints, the
// back buffer, keys and popup menus offered to the active handler and the mode, and the life
// of handlers replaced inside their own calls.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <krb/options/options.h>

#include "editor/canvas.h"
#include "harness/gui_test.h"
#include "harness/held_motion.h"

namespace {

// Stands in for the real painter and records what the canvas tells it: how often it had to paint,
// how often the view changed, and the last page point of the pointer.
class CountingPainter : public editor::ViewPainter {
 public:
  void paint(gx::gui::Graphics&) override { ++paints; }
  void view_changed() override { ++views; }
  void mouse_moved(const gx::Point2& p) override { last = p; }

  int paints = 0;
  int views = 0;
  gx::Point2 last;
};

// A handler that logs its calls and answers from its settings.
class LogHandler : public editor::Handler {
 public:
  // The log is kept by reference and the destructor still writes to it, so it must outlive each
  // handler, including those whose deletion is deferred.
  LogHandler(std::vector<std::string>& log, std::string name) : m_log(log), m_name(name) {}
  ~LogHandler() override { m_log.push_back(m_name + " deleted"); }

  bool mouse(const Mouse& m) override
  {
    // The kind is logged as its number. In the tests below 3 is a press, 4 a release and 6 a
    // double click.
    m_log.push_back(m_name + " mouse " + std::to_string(m.kind));
    // A test's own callback decides the result when it is set, and consume is then ignored.
    if (on_mouse) return on_mouse(m);
    return consume;
  }
  bool key(const int code) override
  {
    m_log.push_back(m_name + " key " + std::to_string(code));
    return consume;
  }
  bool menu(Menu& m) override
  {
    for (const auto& [id, text] : items) {
      // item() returns true for the item that is being run, and the loop ends there. While a menu
      // is only being built it returns false, so each entry gets listed. With checked left at -1
      // none of the test's items is ticked.
      if (m.item(id, text, id == checked)) {
        m_log.push_back(m_name + " ran " + std::to_string(id));
        return true;
      }
    }
    return false;
  }
  bool remove() override
  {
    m_log.push_back(m_name + " remove");
    // Returning true makes the canvas drop this handler, as the Delete key test shows.
    return removes;
  }
  void cancel() override { m_log.push_back(m_name + " cancel"); }

  bool consume = false;
  bool removes = false;
  int checked = -1;
  std::vector<std::pair<int, wxString>> items;
  std::function<bool(const Mouse&)> on_mouse;

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

class CanvasTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // Options are global, and one test changes the mouse tolerance, so each test starts from the
    // defaults.
    krb::options() = krb::Options();
    frame = new wxFrame(nullptr, wxID_ANY, wxS("canvas"), wxDefaultPosition, wxSize(600, 400));
    canvas = new editor::Canvas(frame, &painter);
    frame->Show();
    gui_test::process_events();
    // A fixed scale and origin make the expected numbers independent of the screen's resolution: 4
    // pixels per millimetre at zoom 1, with the page origin at pixel (100, 50). They are set after
    // the first events so that showing the window comes before them.
    canvas->transform.ppm = gx::Point2{4, 4};
    canvas->transform.view.x = 100;
    canvas->transform.view.y = 50;
  }
  void TearDown() override
  {
    // Destroying a frame is deferred by wxWidgets. Handling the events here completes it while the
    // painter and the log, which the canvas and its handlers refer to, still exist.
    frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  // The event is a copy, so it can be completed here. It is processed synchronously: when this
  // returns, the canvas has already reacted, and the real pointer has not moved.
  void send(wxMouseEvent event, const wxPoint& at)
  {
    event.SetEventObject(canvas);
    event.SetPosition(at);
    canvas->GetEventHandler()->ProcessEvent(event);
  }
  // One notch is 120, so a rotation of 30 is a quarter of a notch, as touchpads send it.
  void wheel(const int rotation, const bool ctrl, const bool shift, const wxPoint& at)
  {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_controlDown = ctrl;
    event.m_shiftDown = shift;
    send(event, at);
  }
  void key_up(const int code)
  {
    wxKeyEvent event(wxEVT_KEY_UP);
    event.m_keyCode = code;
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  }
  // The press carries the button state and the release does not, as with a real click. The menu
  // belongs to the release.
  void right_click(const wxPoint& at)
  {
    wxMouseEvent down(wxEVT_RIGHT_DOWN);
    down.m_rightDown = true;
    send(down, at);
    send(wxMouseEvent(wxEVT_RIGHT_UP), at);
  }
  // Paints now when a paint is due.
  void paint_now()
  {
    // Refresh only marks the window as due and Update paints it at once. Whether the painter is
    // called depends on the back buffer still being valid.
    canvas->Refresh(false);
    canvas->Update();
    gui_test::process_events();
  }
  // The list covers the whole test and is not reset between clicks, so a test compares its size to
  // see whether another menu opened.
  std::vector<wxString> popups() const
  {
    std::vector<wxString> shown;
    for (const auto& s : ui.shown())
      if (s.kind == "popup") shown.push_back(s.message);
    return shown;
  }

  CountingPainter painter;
  wxFrame* frame = nullptr;
  editor::Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(CanvasTest, WindowPixelsArePagePointsThroughTheTransform)
{
  // (140 - 100) / 4 = 10 and (90 - 50) / 4 = 10.
  const gx::Point2 p = canvas->to_page(wxPoint(140, 90));
  EXPECT_DOUBLE_EQ(p.x, 10);
  EXPECT_DOUBLE_EQ(p.y, 10);
}

TEST_F(CanvasTest, TheWheelZoomsAboutThePointerOrScrolls)
{
  struct Case {
    double zoom_before;
    int rotation;
    bool ctrl, shift;
    double zoom;    // after
    double dx, dy;  // pixels the page origin moves when not zooming
  };
  // A notch scrolls by 40 pixels whatever the zoom, so 240 gives 80, and Shift turns it sideways.
  // Zoom 10 is the upper limit. The 30 of the sixth case moves nothing and may carry over into the
  // last one, where 30 + 240 is still only two full notches.
  const Case cases[] = {
      {1.0, 120, true, false, 1.1, 0, 0},    {1.0, -120, true, false, 0.9, 0, 0},
      {10.0, 120, true, false, 10.0, 0, 0},  {1.0, 120, false, false, 1.0, 0, 40},
      {1.0, -120, false, true, 1.0, -40, 0}, {1.0, 30, false, false, 1.0, 0, 0},
      {2.0, 240, false, false, 2.0, 0, 80},
  };
  const wxPoint at(230, 170);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom_before << " " << c.rotation << c.ctrl << c.shift);
    canvas->transform.zoom = c.zoom_before;
    canvas->transform.view.x = 100;
    canvas->transform.view.y = 50;
    // The page point under the pointer is taken before the turn: zooming must leave it in place,
    // also when the limit stops the zoom.
    const gx::Point2 under = canvas->to_page(at);
    const int views = painter.views;
    wheel(c.rotation, c.ctrl, c.shift, at);
    // This includes the quarter notch, which changes neither zoom nor position.
    EXPECT_EQ(painter.views, views + 1) << "the painter hears of every wheel event";
    EXPECT_NEAR(canvas->transform.zoom, c.zoom, 1e-12);
    if (c.ctrl) {
      EXPECT_NEAR(canvas->to_page(at).x, under.x, 1e-9);
      EXPECT_NEAR(canvas->to_page(at).y, under.y, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(canvas->transform.view.x - 100, c.dx);
      EXPECT_DOUBLE_EQ(canvas->transform.view.y - 50, c.dy);
    }
    // The status bar and the rulers show the page point under the pointer after the turn.
    EXPECT_NEAR(painter.last.x, canvas->to_page(at).x, 1e-9);
    EXPECT_NEAR(painter.last.y, canvas->to_page(at).y, 1e-9);
    EXPECT_FALSE(canvas->buffer_valid());
  }
}

// A tilted wheel or a touchpad's sideways swipe (X buttons 6 and 7) scrolls sideways: button
// 6 shows more of the left (the page moves right), button 7 more of the right.
TEST_F(CanvasTest, AHorizontalWheelScrollsSideways)
{
  // The wheel is turned through the real pointer here, so the window has to be on the screen and
  // in front.
  ASSERT_TRUE(gui_test::wait_until_mapped(*frame));
  frame->Raise();
  gui_test::process_events();
  const wxPoint over = canvas->ClientToScreen(wxPoint(200, 150));
  const struct {
    int button;
    double dx;
  } cases[] = {{6, 40}, {7, -40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The view is not reset between the cases, so each one measures from where the last ended: 100
    // to 140, then back to 100.
    const double x = canvas->transform.view.x;
    const double y = canvas->transform.view.y;
    gui_test::turn_wheel(over, c.button);
    ASSERT_TRUE(gui_test::wait_until([&] { return canvas->transform.view.x != x; }));
    EXPECT_DOUBLE_EQ(canvas->transform.view.x - x, c.dx);
    EXPECT_DOUBLE_EQ(canvas->transform.view.y, y);
    EXPECT_DOUBLE_EQ(canvas->transform.zoom, 1.0);
  }
}

TEST_F(CanvasTest, TouchpadFractionsOfANotchAddUpToOne)
{
  // Three quarters make 90, still below 120, so nothing moves yet. The fourth completes the notch
  // and scrolls 40 pixels, from 50 to 90.
  for (int i = 0; i < 3; ++i) wheel(30, false, false, wxPoint(10, 10));
  EXPECT_DOUBLE_EQ(canvas->transform.view.y, 50);
  wheel(30, false, false, wxPoint(10, 10));
  EXPECT_DOUBLE_EQ(canvas->transform.view.y, 90) << "four quarters make one notch";
  // A change of gesture starts a new sum.
  wheel(90, false, false, wxPoint(10, 10));
  // Added together, 90 and 60 would exceed a notch and zoom the page. Kept apart by gesture,
  // neither reaches 120.
  wheel(60, true, false, wxPoint(10, 10));
  EXPECT_DOUBLE_EQ(canvas->transform.zoom, 1.0);
  EXPECT_DOUBLE_EQ(canvas->transform.view.y, 90);
}

TEST_F(CanvasTest, AMiddleDragMovesThePageWithThePointerAtAnyZoom)
{
  // The view origin is in pixels, so a drag of 30 pixels moves it by 30 at both zooms. Scaling the
  // distance by the zoom would show only in the second pass.
  for (const double zoom : {1.0, 3.0}) {
    canvas->transform.zoom = zoom;
    canvas->transform.view.x = 100;
    canvas->transform.view.y = 50;
    wxMouseEvent down(wxEVT_MIDDLE_DOWN);
    down.m_middleDown = true;
    // No release is sent between the passes, so this press has to start a new drag from its own
    // position.
    send(down, wxPoint(200, 200));
    wxMouseEvent move(wxEVT_MOTION);
    move.m_middleDown = true;
    send(move, wxPoint(230, 200));
    EXPECT_NEAR(canvas->transform.view.x, 130, 1e-9) << zoom;
    EXPECT_NEAR(canvas->transform.view.y, 50, 1e-9) << zoom;
  }
}

TEST_F(CanvasTest, ThePainterPaintsOnlyWhenTheViewOrContentChanged)
{
  // The first paint of the new window must be over, or it would be counted for one of the steps.
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas->buffer_valid(); }));
  struct Step {
    const char* what;
    std::function<void()> act;
    bool paints;
  };
  const Step steps[] = {
      {"hover", [&] { send(wxMouseEvent(wxEVT_MOTION), wxPoint(50, 50)); }, false},
      {"overlay", [&] { canvas->Refresh(false); }, false},
      {"new handler", [&] { canvas->set_handler(new editor::Handler); }, false},
      {"invalidate", [&] { canvas->invalidate(); }, true},
      {"zoom", [&] { wheel(120, true, false, wxPoint(50, 50)); }, true},
      {"scroll", [&] { wheel(120, false, false, wxPoint(50, 50)); }, true},
      {"pan",
       [&] {
         canvas->pan(gx::Point2{1, 1});
       },
       true},
      {"size", [&] { frame->SetSize(wxSize(640, 420)); }, true},
      {"mode", [&] { canvas->set_mode(new editor::Handler); }, true},
  };
  for (const Step& step : steps) {
    // Whatever the previous step left due is painted before the count is taken.
    paint_now();
    ASSERT_TRUE(gui_test::wait_until([&] { return canvas->buffer_valid(); })) << step.what;
    const int paints = painter.paints;
    step.act();
    // The paint is forced for the quiet steps too, so an unchanged count means that the buffer was
    // reused and not that the paint is still to come.
    paint_now();
    if (step.paints) {
      ASSERT_TRUE(gui_test::wait_until([&] { return painter.paints > paints; })) << step.what;
      // Exactly one paint is expected, so a change that invalidates the view twice must not paint
      // twice.
      EXPECT_EQ(painter.paints, paints + 1) << step.what;
    } else {
      EXPECT_EQ(painter.paints, paints) << step.what;
    }
  }
}

TEST_F(CanvasTest, TheBufferGrowsWithTheWindowAndNeverShrinks)
{
  frame->SetClientSize(wxSize(700, 500));
  gui_test::process_events();
  const wxSize grown = canvas->buffer_size();
  EXPECT_GE(grown.x, canvas->GetClientSize().x);
  EXPECT_GE(grown.y, canvas->GetClientSize().y);
  frame->SetClientSize(wxSize(300, 200));
  gui_test::process_events();
  // The buffer keeps its larger size, while the transform's window follows the real client size.
  EXPECT_EQ(canvas->buffer_size(), grown);
  EXPECT_DOUBLE_EQ(canvas->transform.window.w, canvas->GetClientSize().x);
}

TEST_F(CanvasTest, SettingTheInstalledHandlerOrModeChangesNothing)
{
  int changes = 0;
  // The change event is counted after the events are handled. One comes for the mode and one for
  // the handler, so two is the starting value.
  canvas->Bind(EVT_HANDLER_CHANGED, [&](wxCommandEvent&) { ++changes; });
  auto* mode = new LogHandler(log, "mode");
  auto* active = new LogHandler(log, "active");
  canvas->set_mode(mode);
  canvas->set_handler(active);
  gui_test::process_events();
  ASSERT_EQ(changes, 2);
  log.clear();
  canvas->set_mode(mode);
  canvas->set_handler(active);
  gui_test::process_events();
  EXPECT_EQ(changes, 2);
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  // A handler deleted by being installed again would leave its entry here.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(canvas->active, active);
}

TEST_F(CanvasTest, AHandlerReplacedInsideItsOwnCallGoesAfterTheCallReturned)
{
  auto* first = new LogHandler(log, "first");
  bool alive_after = false;
  // The callback replaces the handler it runs in, then looks for the destructor's entry. Deleting
  // at once would destroy the object, and this very callback with it, while both are in use.
  first->on_mouse = [&](const editor::Handler::Mouse&) {
    canvas->set_handler(new LogHandler(log, "second"));
    alive_after = std::find(log.begin(), log.end(), "first deleted") == log.end();
    first->consume = true;  // touches its own members after being replaced
    return true;
  };
  canvas->set_handler(first);
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_leftDown = true;
  send(down, wxPoint(20, 20));
  EXPECT_TRUE(alive_after);
  // From here the old pointer serves only for comparison. The object is deleted once pending
  // events are handled, so it must not be dereferenced after the next line.
  EXPECT_NE(canvas->active, first);
  gui_test::process_events();
  EXPECT_NE(std::find(log.begin(), log.end(), "first deleted"), log.end());

  // The mode replaced from its own call.
  auto* mode = new LogHandler(log, "mode");
  canvas->set_mode(mode);
  bool mode_alive_after = false;
  mode->on_mouse = [&](const editor::Handler::Mouse&) {
    canvas->set_mode(new LogHandler(log, "next"));
    mode_alive_after = std::find(log.begin(), log.end(), "mode deleted") == log.end();
    mode->consume = true;
    return true;
  };
  // The active handler "second" does not consume the motion, so it goes on to the mode and runs
  // the callback there.
  send(wxMouseEvent(wxEVT_MOTION), wxPoint(30, 30));
  EXPECT_TRUE(mode_alive_after);
  gui_test::process_events();
  EXPECT_NE(std::find(log.begin(), log.end(), "mode deleted"), log.end());
}

TEST_F(CanvasTest, EscapeAndDeleteReachTheActiveHandlerThenTheMode)
{
  canvas->set_mode(new LogHandler(log, "mode"));
  auto* active = new LogHandler(log, "active");
  canvas->set_handler(active);
  // Deletions and change events still pending from the setup are finished before the log is
  // cleared.
  gui_test::process_events();
  log.clear();
  key_up(WXK_ESCAPE);
  // Both handlers are cancelled first, and only then is the key offered, to the active one and
  // then to the mode, as neither consumes it. 27 is the code of Escape.
  EXPECT_EQ(log, (std::vector<std::string>{"active cancel", "mode cancel", "active key 27",
                                           "mode key 27"}));
  log.clear();
  active->removes = true;
  // A handler that agrees to be removed is dropped at once, so it gets neither the cancel nor the
  // key, and both go to the mode alone. Its deletion comes only with the next events, which is why
  // that entry is last.
  key_up(WXK_DELETE);
  EXPECT_EQ(canvas->active, nullptr);
  gui_test::process_events();
  EXPECT_EQ(log, (std::vector<std::string>{"active remove", "mode cancel", "mode key 127",
                                           "active deleted"}));
}

TEST_F(CanvasTest, LeavingTheCanvasCancelsAndHidesThePosition)
{
  canvas->set_mode(new LogHandler(log, "mode"));
  canvas->set_handler(new LogHandler(log, "active"));
  log.clear();
  send(wxMouseEvent(wxEVT_LEAVE_WINDOW), wxPoint(5, 5));
  // Cancelling comes before the final mouse call, for both handlers.
  EXPECT_EQ(log, (std::vector<std::string>{"active cancel", "mode cancel", "active mouse 0",
                                           "mode mouse 0"}));
  // NaN stands for no position. It compares unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(painter.last.x));
}

TEST_F(CanvasTest, AFailingHandlerIsReportedAndDropped)
{
  auto* active = new LogHandler(log, "active");
  // The exception must not leave the canvas's event handling: its text is shown as an error, and
  // the handler is taken out so that the next event does not fail again.
  active->on_mouse = [](const editor::Handler::Mouse&) -> bool {
    throw std::runtime_error("broken");
  };
  canvas->set_handler(active);
  send(wxMouseEvent(wxEVT_MOTION), wxPoint(5, 5));
  EXPECT_EQ(canvas->active, nullptr);
  // back() needs at least one entry, so an empty list ends the test here.
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().kind, "error");
  EXPECT_EQ(ui.shown().back().message, "broken");
}

TEST_F(CanvasTest, PopupMenusAreBuiltAndRunByTheSameCode)
{
  auto* mode = new LogHandler(log, "mode");
  mode->items = {{7000, wxS("Mode command")}};
  canvas->set_mode(mode);
  auto* active = new LogHandler(log, "active");
  active->items = {{5999, wxS("Import")}, {6000, wxS("Export")}};
  active->checked = 6000;
  canvas->set_handler(active);
  log.clear();
  // The scripted answer is the id the user would pick, and it must be set before the click, which
  // opens the menu.
  ui.answer(6000);
  right_click(wxPoint(140, 90));
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups().back(), "Import\n[x] Export") << "the mode is not asked";
  // The log gets an entry only where item() returned true, so the counts show that the chosen
  // command ran once and its neighbour did not run.
  EXPECT_EQ(std::count(log.begin(), log.end(), "active ran 6000"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "active ran 5999"), 0);
  // The popup point is in page units: (140 - 100) / 4 = 10.
  EXPECT_DOUBLE_EQ(canvas->popup_point.x, 10);
  EXPECT_DOUBLE_EQ(canvas->popup_point.y, 10);

  // Nothing from the active handler: the mode's commands.
  active->items.clear();
  ui.answer(wxID_NONE);
  right_click(wxPoint(140, 90));
  ASSERT_EQ(popups().size(), 2u);
  EXPECT_EQ(popups().back(), "Mode command");

  // Nothing from anyone: no menu.
  mode->items.clear();
  right_click(wxPoint(140, 90));
  // The count stays at two, so an empty menu is not shown at all.
  EXPECT_EQ(popups().size(), 2u);
}

TEST_F(CanvasTest, AConsumedRightReleaseOpensNoMenu)
{
  auto* active = new LogHandler(log, "active");
  active->items = {{5999, wxS("Import")}};
  // Consuming applies to each mouse call, the release included, so the items are present but never
  // offered.
  active->consume = true;
  canvas->set_handler(active);
  right_click(wxPoint(10, 10));
  EXPECT_TRUE(popups().empty());
}

TEST_F(CanvasTest, AClickGivesTheCanvasTheKeyboardFocus)
{
  auto* other = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  // The focus is first moved away, otherwise the canvas might hold it already and the click would
  // prove nothing.
  other->SetFocus();
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_leftDown = true;
  send(down, wxPoint(20, 20));
  EXPECT_EQ(wxWindow::FindFocus(), canvas);
}

TEST_F(CanvasTest, ARealDoubleClickGivesPressReleaseDoubleClickRelease)
{
  auto* active = new LogHandler(log, "h");
  canvas->set_handler(active);
  frame->Raise();
  gui_test::process_events();
  log.clear();
  wxUIActionSimulator mouse;
  mouse.MouseMove(canvas->ClientToScreen(wxPoint(100, 100)));
  mouse.MouseDblClick();
  // Entries of kind 0 and 1 are left out, because their number depends on how the real pointer
  // travels. Only the button events have a fixed order.
  const auto buttons = [&] {
    std::vector<std::string> seen;
    for (const std::string& entry : log)
      if (entry != "h mouse 0" && entry != "h mouse 1") seen.push_back(entry);
    return seen;
  };
  ASSERT_TRUE(gui_test::wait_until([&] { return buttons().size() >= 4; }));
  // Remaining events are handled before the comparison, so that a fifth button event would make it
  // fail.
  gui_test::process_events();
  EXPECT_EQ(buttons(),
            (std::vector<std::string>{"h mouse 3", "h mouse 4", "h mouse 6", "h mouse 4"}));
}

TEST_F(CanvasTest, SnapAndToleranceFallBackFromUnusableSettings)
{
  canvas->transform.zoom = 1;
  struct Case {
    double step;
    double value;
    double snapped;
  };
  // The value goes to the nearest multiple of the step, and halves go away from zero: 10.26 / 0.5
  // = 20.52 gives 21 and so 10.5, while -10.25 / 0.5 = -20.5 gives -21 and so -10.5. A step of
  // zero, NaN, a negative or an infinite one is replaced by 0.5: 1.1 / 0.5 = 2.2 gives 2 and so
  // 1.0.
  const Case cases[] = {{0.5, 10.26, 10.5},   {0.5, 3.74, 3.5},    {0.5, 10.25, 10.5},
                        {0.5, -10.25, -10.5}, {0.0, 10.26, 10.5},  {gx::NaN, 3.74, 3.5},
                        {-1.0, 1.1, 1.0},     {INFINITY, 1.1, 1.0}};
  for (const Case& c : cases) {
    canvas->snap_step = c.step;
    EXPECT_DOUBLE_EQ(canvas->snap(c.value), c.snapped) << c.step << " " << c.value;
  }
  // The tolerance is set in pixels and returned in page units: 5 / (1 * 4) = 1.25. At zoom 2 with
  // 8 pixels it is 8 / (2 * 4) = 1.
  EXPECT_DOUBLE_EQ(canvas->pick_tolerance(), 1.25);
  krb::options().gui.mouse_tolerance = 0;
  EXPECT_DOUBLE_EQ(canvas->pick_tolerance(), 1.25) << "the default 5 pixels";
  canvas->transform.zoom = 2;
  krb::options().gui.mouse_tolerance = 8;
  EXPECT_DOUBLE_EQ(canvas->pick_tolerance(), 1.0);
}

TEST_F(CanvasTest, TheHandModeDragsThePage)
{
  canvas->set_mode(new editor::HandMode(canvas));
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.m_leftDown = true;
  send(down, wxPoint(200, 200));
  wxMouseEvent drag(wxEVT_MOTION);
  drag.m_leftDown = true;
  // The pointer moves by -20 and +30 pixels, and the origin goes with it from (100, 50) to (80,
  // 80).
  send(drag, wxPoint(180, 230));
  EXPECT_NEAR(canvas->transform.view.x, 80, 1e-9);
  EXPECT_NEAR(canvas->transform.view.y, 80, 1e-9);
}

}  // namespace
