// The document editor inside a page: its canvas's handler and mode, the handler-changed event
// that rebinds the tool bars and panes, dropping a handler while its own command runs, the
// page size, the start page, and the painted page equal to the document's own picture.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <gx/fmt/png.h>
#include <krb/document/document.h>

#include "action/current.h"
#include "action/undo.h"
#include "editor/block/block_handler.h"
#include "editor/block/document_editor.h"
#include "frame_fixture.h"
#include "pane/center/welcome_page.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "sheet_sample.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"

namespace {

using gui_test::sample_sheet;

// What a handler saw when it was deleted.
struct Fate {
  // The destructor of TextHandler fills these fields through a reference, so a test can read them
  // after the handler itself is gone.
  bool deleted = false;
  // Whether the frame's font tool bar still had a handler, this one or another, while the
  // destructor ran. It stays false when there is no main form.
  bool font_bound_at_deletion = false;
  // The document the structure pane pointed to while the destructor ran; null when the pane had
  // none or there is no main form.
  krb::Document* structure_at_deletion = nullptr;
};

// A handler that edits a font and a brush, not a pen or a curve.
class TextHandler : public editor::Handler,
                    public editor::FontHandler,
                    public editor::BrushHandler {
 public:
  explicit TextHandler(Fate& fate) : m_fate(fate) {}
  ~TextHandler() override
  {
    // The cast gives null when main_form is null or is not a MainForm, and the checks below then
    // record false and null instead of reading through the pointer.
    auto* f = dynamic_cast<MainForm*>(main_form);
    m_fate.deleted = true;
    m_fate.font_bound_at_deletion = f && f->font_toolbar->handler() != nullptr;
    m_fate.structure_at_deletion = f ? f->doc_pane.pane().document() : nullptr;
  }
  void set_font(const gx::Font& font) override { m_font = font; }
  const gx::Font& font() override { return m_font; }
  void set_brush(const gx::Brush& brush) override { m_brush = brush; }
  gx::Brush brush() override { return m_brush; }

  // A command of the handler's own that gives the handler up and goes on using it, with a
  // modal loop (events handled) in between.
  bool mouse(const Mouse& m) override
  {
    // Anything but a left press is reported as not handled and leaves the handler in place.
    if (m.kind != Mouse::LEFT_DOWN) return false;
    // From here on the canvas has given this handler up while its method is still on the stack.
    // The queued events handled next are the moment when a deletion that came too early would
    // strike.
    action::reset_handler();
    gui_test::process_events();
    m_alive_after_reset = !m_fate.deleted;
    // Touches a member once more after the handler was given up, so the command depends on the
    // object still existing.
    m_font.size = 20;
    return true;
  }

  // Set by mouse() and read by the test through its own pointer once the event has been processed,
  // which works because the deletion waits for the next round of events.
  bool m_alive_after_reset = false;

 private:
  Fate& m_fate;
  gx::Font m_font;
  gx::Brush m_brush;
};

class EditorTest : public gui_test::FrameTest {
 protected:
  editor::Canvas& canvas(pane::center::DocumentPage& page) { return *page.editor().canvas; }
  // Counts the handler-changed events that reach the frame.
  void count_handler_changes()
  {
    // Needs the frame, so call it after open_frame(). Events delivered before this call are not
    // counted.
    frame->Bind(EVT_HANDLER_CHANGED, [this](wxCommandEvent& event) {
      ++handler_changes;
      // Without the skip this handler would swallow the event, and the frame's own handling, which
      // rebinds the tool bars and panes, would not run.
      event.Skip();
    });
  }

  // A frame with one page whose canvas has a text handler, the tool bars bound to it.
  TextHandler& bound_handler(Fate& fate)
  {
    // Events are handled twice: first to settle the new page, then to deliver the queued
    // handler-changed event. Before that second round the tool bars are not yet bound to the
    // handler.
    open_frame();
    shown_page = &add_page(L"a.krx");
    gui_test::process_events();
    // The canvas takes ownership, so the returned reference is good only until the handler is
    // replaced or given up and then deleted.
    auto* handler = new TextHandler(fate);
    canvas(*shown_page).set_handler(handler);
    gui_test::process_events();
    return *handler;
  }

  // Runs on through a test without being reset, so expected values are running totals.
  int handler_changes = 0;
  // Null until bound_handler() has run; tests that add their page themselves do not use it.
  pane::center::DocumentPage* shown_page = nullptr;
};

TEST_F(EditorTest, SettingTheHandlerOrModeDeletesTheOldOneAndQueuesOneEvent)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"a.krx");
  gui_test::process_events();
  // Bound after the page's own events have been handled, so that opening the page does not add to
  // the count.
  count_handler_changes();
  Fate first, second, mode;
  canvas(page).set_handler(new TextHandler(first));
  EXPECT_EQ(handler_changes, 0) << "queued, never sent";
  canvas(page).set_handler(new TextHandler(second));
  // No events were handled since the replacement: outside a running command the old handler is
  // deleted at once.
  EXPECT_TRUE(first.deleted);
  gui_test::process_events();
  // One event for each of the two set_handler() calls; they are not merged into one.
  EXPECT_EQ(handler_changes, 2);
  canvas(page).set_mode(new TextHandler(mode));
  EXPECT_TRUE(second.deleted) << "a new mode deletes the active handler";
  EXPECT_EQ(canvas(page).active, nullptr);
  gui_test::process_events();
  // The new mode also removed the active handler, yet the total goes from 2 to 3: one event covers
  // both changes.
  EXPECT_EQ(handler_changes, 3);
}

TEST_F(EditorTest, TheFrameBindsTheToolbarsAndPanesToTheActiveHandler)
{
  Fate fate;
  TextHandler* handler = &bound_handler(fate);
  pane::center::DocumentPage& page = *shown_page;
  EXPECT_EQ(frame->current_handler(), handler);
  EXPECT_EQ(frame->current_block(), nullptr) << "not a block handler";
  // FontHandler is one of several bases of TextHandler, so its part may lie at another address
  // than the object. The cast yields the pointer to that part, which is what the tool bar holds.
  EXPECT_EQ(frame->font_toolbar->handler(), static_cast<editor::FontHandler*>(handler));
  EXPECT_EQ(frame->brush_toolbar->handler, static_cast<editor::BrushHandler*>(handler));
  EXPECT_TRUE(frame->brush_toolbar->GetToolEnabled(tool::BrushToolbar::ID_BRUSH));
  EXPECT_EQ(frame->curve_toolbar->handler(), nullptr);
  EXPECT_EQ(frame->mode_toolbar->editor(), &page.editor());
  EXPECT_EQ(frame->stats_pane.pane().handler, nullptr) << "hidden";
  // A hidden statistics pane is not given the handler. It is checked again after the pane is shown
  // and update_panes() has run.
  frame->show_pane(frame->stats_pane.host(), true);
  frame->update_panes();
  EXPECT_EQ(frame->stats_pane.pane().handler, handler);

  // This handler edits the document itself as a block, so current_block() becomes the document. It
  // offers no font or brush, so both bars must let go of the deleted TextHandler and the brush
  // tool is disabled.
  auto* block_handler = new editor::block::BlockHandler(&page.editor(), &page.document());
  canvas(page).set_handler(block_handler);
  gui_test::process_events();
  EXPECT_TRUE(fate.deleted);
  EXPECT_EQ(frame->current_block(), &page.document());
  EXPECT_EQ(frame->font_toolbar->handler(), nullptr);
  EXPECT_EQ(frame->brush_toolbar->handler, nullptr);
  EXPECT_FALSE(frame->brush_toolbar->GetToolEnabled(tool::BrushToolbar::ID_BRUSH));
}

TEST_F(EditorTest, SidePanesGetTheDocumentPageAndCatalogueWhenShown)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"a.krx");
  gui_test::process_events();
  // The structure pane is given the document even while hidden, unlike the rock and print panes
  // below, which stay empty until shown.
  EXPECT_EQ(frame->doc_pane.pane().document(), &page.document()) << "hidden or not";
  EXPECT_EQ(frame->rock_pane.pane().rocks(), nullptr);
  EXPECT_EQ(frame->print_pane.pane().page(), nullptr);
  frame->show_pane(frame->rock_pane.host(), true);
  frame->show_pane(frame->print_pane.host(), true);
  frame->update_panes();
  EXPECT_EQ(frame->rock_pane.pane().rocks(), &page.document().rock());
  EXPECT_EQ(frame->print_pane.pane().page(), &page);

  // Hiding the print pane takes the page frames off the canvas.
  page.editor().print_layout.pages.push_back(gx::Rect{0, 0, 10, 10});
  // The X server sends the expose in its own time: handle events until the canvas has painted.
  canvas(page).Update();
  // The buffer has to be valid here, or the later check that hiding the pane invalidated it would
  // also pass on a canvas that had never been painted.
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas(page).buffer_valid(); }));
  frame->show_pane(frame->print_pane.host(), false);
  frame->update_panes();
  EXPECT_TRUE(page.editor().print_layout.pages.empty());
  EXPECT_FALSE(canvas(page).buffer_valid());
  EXPECT_EQ(frame->print_pane.pane().page(), nullptr);

  // The start page has no document, so the panes must drop their pointers to the page that is no
  // longer current.
  frame->center->SetSelection(0);  // the start page
  gui_test::process_events();
  EXPECT_EQ(frame->doc_pane.pane().document(), nullptr);
  EXPECT_EQ(frame->rock_pane.pane().rocks(), nullptr);
}

TEST_F(EditorTest, AHandlerGivenUpInsideItsOwnCommandLivesUntilTheCommandHasReturned)
{
  Fate fate;
  TextHandler* handler = &bound_handler(fate);
  pane::center::DocumentPage& page = *shown_page;
  // Guards the last check of this test: had the font tool bar never been bound, finding it unbound
  // at the deletion would prove nothing.
  ASSERT_NE(frame->font_toolbar->handler(), nullptr);

  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(&canvas(page));
  press.m_leftDown = true;
  // ProcessEvent() runs the handler synchronously, so mouse() has returned by the next line. The
  // handler is then inactive but not yet deleted, and reading its member is still valid.
  canvas(page).GetEventHandler()->ProcessEvent(press);
  EXPECT_TRUE(handler->m_alive_after_reset) << "deleted while its own command ran";
  EXPECT_EQ(canvas(page).active, nullptr);
  EXPECT_FALSE(fate.deleted);
  // The deletion happens in this round of events, after the tool bars have been rebound, so no
  // tool bar is left with a pointer to a dead handler.
  gui_test::process_events();
  EXPECT_TRUE(fate.deleted);
  EXPECT_FALSE(fate.font_bound_at_deletion) << "the tool bars were rebound first";
}

TEST_F(EditorTest, UndoDropsTheHandlerAndReleasesTheOldDocumentAfterTheRebinding)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"a.krx");
  gui_test::process_events();
  Fate fate;
  canvas(page).set_handler(new TextHandler(fate));
  // Records a step, so that undo() below has a state to go back to.
  action::push_undo(L"changing values");
  gui_test::process_events();
  krb::Document* before = &page.document();
  action::undo();
  // Undo puts another document object in place, so pointers to the old one must not be kept across
  // it. The editor is switched at once, while the handler's deletion waits for the events.
  EXPECT_NE(&page.document(), before);
  EXPECT_EQ(page.editor().document, &page.document());
  EXPECT_EQ(canvas(page).active, nullptr);
  EXPECT_FALSE(fate.deleted);
  gui_test::process_events();
  EXPECT_TRUE(fate.deleted);
  // The pane has to point to the new document before the handler goes; this compares what it held
  // at that moment.
  EXPECT_EQ(fate.structure_at_deletion, &page.document())
      << "the structure pane still pointed to the replaced document";
}

TEST_F(EditorTest, ThePageSizeFollowsTheDocument)
{
  open_frame();
  pane::center::DocumentPage& page = add_page(L"a.krx", sample_sheet());
  const gx::Rect bounds = page.document().bounds();
  ASSERT_GT(bounds.w, 0);
  // The page is 100 larger than the document in each direction: a document 200 wide gives a page
  // size of 300.
  EXPECT_DOUBLE_EQ(page.editor().page_size.x, bounds.w + 100);
  EXPECT_DOUBLE_EQ(page.editor().page_size.y, bounds.h + 100);

  Fate fate;
  canvas(page).set_handler(new TextHandler(fate));
  page.editor().set_document(&page.document());
  EXPECT_NE(canvas(page).active, nullptr) << "the same document keeps the handler";
  // Without a document the handler is dropped and the page size becomes 1 by 1, not zero.
  page.editor().set_document(nullptr);
  EXPECT_EQ(canvas(page).active, nullptr);
  EXPECT_EQ(page.editor().page_size.x, 1);
  EXPECT_EQ(page.editor().page_size.y, 1);
  page.editor().set_document(&page.document());
}

TEST_F(EditorTest, TheWheelScrollsAndZoomsAboutThePointer)
{
  open_frame();
  frame->Maximize();
  pane::center::DocumentPage& page = add_page(L"a.krx", sample_sheet());
  gui_test::process_events();
  editor::Canvas& c = canvas(page);
  struct Case {
    // In the toolkit's units, where 120 is one notch given the delta set below; 30 is a quarter of
    // a notch and is expected to move nothing.
    int rotation;
    bool ctrl;
    bool shift;
    // The zoom expected afterwards. With Ctrl one notch changes 3.0 by a tenth of itself, to 3.3
    // or 2.7; otherwise it stays at 3.0.
    double zoom;
    double dx, dy;  // pixels the page origin moves, unless zoomed
  };
  // At zoom 3 the page is larger than the view both ways, so these moves stay inside the
  // editor's margins.
  const Case cases[] = {{120, false, false, 3.0, 0, 40},
                        {-120, false, true, 3.0, -40, 0},
                        {30, false, false, 3.0, 0, 0},
                        {120, true, false, 3.3, 0, 0},
                        {-120, true, false, 2.7, 0, 0}};
  for (const Case& k : cases) {
    // Each case starts from the same zoom and view, so the rows do not build on one another.
    c.transform.zoom = 3.0;
    c.transform.view.x = c.transform.view.y = 0;
    page.editor().update_view();
    // Read after update_view(), which may move the view, so the expected moves are measured from
    // where the page really starts and not from zero.
    const gx::Point2 origin{c.transform.view.x, c.transform.view.y};
    const wxPoint at(200, 150);
    const gx::Point2 under = c.to_page(at);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(&c);
    wheel.SetPosition(at);
    wheel.m_wheelRotation = k.rotation;
    wheel.m_wheelDelta = 120;
    wheel.m_controlDown = k.ctrl;
    wheel.m_shiftDown = k.shift;
    c.GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(c.transform.zoom, k.zoom, 1e-12) << k.rotation;
    // Zooming shifts the page origin, so dx and dy are not compared here. What must hold is that
    // the page point under the pointer is the same before and after.
    if (k.ctrl) {
      EXPECT_NEAR(c.to_page(at).x, under.x, 1e-9);
      EXPECT_NEAR(c.to_page(at).y, under.y, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(c.transform.view.y - origin.y, k.dy) << k.rotation;
      EXPECT_DOUBLE_EQ(c.transform.view.x - origin.x, k.dx) << k.rotation;
    }
  }
}

TEST_F(EditorTest, TheStartPageIsTheFirstTabAndStays)
{
  open_frame();
  frame->center->update_title();
  ASSERT_EQ(frame->center->GetPageCount(), 1u);
  EXPECT_EQ(frame->center->GetPageText(0), "Welcome");
  EXPECT_NE(frame->center->find_welcome_page(), nullptr);
  // The start page is a tab but not a document page, so there is no current document page while it
  // is selected.
  EXPECT_EQ(frame->current_page(), nullptr);
  add_page(L"a.krx");
  add_page(L"b.krx");
  EXPECT_EQ(frame->center->GetPageCount(), 3u);
  // Closing takes the count from three tabs back to one, because the start page is not closed with
  // the documents.
  EXPECT_TRUE(frame->center->close_all());
  ASSERT_EQ(frame->center->GetPageCount(), 1u);
  EXPECT_NE(dynamic_cast<pane::center::WelcomePage*>(frame->center->GetPage(0)), nullptr);
}

TEST_F(EditorTest, TheCanvasShowsTheDocumentAsItsOwnPicture)
{
  // Maximizing relies on a window manager. Without one the test runs itself again under one and
  // returns that result, and nothing below is executed in this process.
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  open_frame();
  frame->Maximize();
  pane::center::DocumentPage& page = add_page(L"well.krx", sample_sheet());
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas(page).buffer_valid(); }));
  gui_test::process_events();  // the refresh that follows a new page lays the view out again
  editor::Canvas& c = canvas(page);
  // A centred page may start between two pixels; the picture starts on one.
  c.transform.view.x = std::floor(c.transform.view.x);
  // For example, an origin at 12.5 moves to 12, so page pixels and picture pixels share one grid.
  c.transform.view.y = std::floor(c.transform.view.y);
  // The view was changed directly, so the buffer still holds the old painting. Without this call
  // the wait below would succeed at once and the screenshot would show the old position.
  c.invalidate();
  ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
  gui_test::process_events();
  const wxImage shown = gui_test::screenshot(c, "canvas_document");
  ASSERT_TRUE(shown.IsOk());

  // The document's own picture at the canvas's zoom, cut to what the canvas shows of it.
  const krb::Document& document = page.document();
  const gx::Rect& bounds = document.bounds();
  const int left = c.transform.to_device_x(bounds.x);
  const int top = c.transform.to_device_y(bounds.y);
  // Drawn at the canvas's zoom, so that one picture pixel corresponds to one canvas pixel and no
  // scaling blurs the comparison.
  const gx::Bitmap picture = document.to_image(c.transform.zoom);
  // The part visible in both: a picture 800 wide, starting at 50 on a canvas 700 wide, gives
  // min(800, 650) = 650.
  const int w = std::min<int>(picture.width, shown.GetWidth() - std::max(left, 0));
  const int h = std::min<int>(picture.height, shown.GetHeight() - std::max(top, 0));
  // The crop below starts at this offset in the screenshot, so the picture's top left corner must
  // lie inside the canvas.
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  // Guards against a comparison of a sliver, which would say little about the page.
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  const std::filesystem::path folder = std::filesystem::path(KERRIN_BINARY_DIR) / "screenshots";
  const std::string expected = (folder / "canvas_document_expected.png").string();
  gx::fmt::Png::write(std::filesystem::path(expected).wstring(), picture);
  const std::string geometry = std::to_string(w) + "x" + std::to_string(h);
  // Tolerance: anti-aliased text and edges may differ a little: at most 0.2% of the pixels
  // may differ by more than 20% of the colour range.
  const std::string cut = (folder / "canvas_document_cut.png").string();
  // Cuts the w by h area at (left, top) out of the screenshot and compares it with the same size
  // taken from the picture's top left corner. The metric is a count of differing pixels that
  // compare prints to the error stream, hence the redirection; null: discards the difference
  // image.
  const gui_test::Run compared =
      gui_test::run("convert '" + (folder / "canvas_document.png").string() + "' +repage -crop " +
                    geometry + "+" + std::to_string(left) + "+" + std::to_string(top) +
                    " +repage '" + cut + "' && compare -metric AE -fuzz 20% '" + cut + "' '" +
                    expected + "[" + geometry + "+0+0]' null: 2>&1");
  const double differing = std::atof(compared.out.c_str());
  // For an overlap of 500 by 400, which is 200000 pixels, up to 400 may differ.
  EXPECT_LE(differing, 0.002 * w * h) << compared.out << " of " << w * h << " pixels differ";
}

// Needs no frame or canvas, since mouse_kind() works on the event alone.
TEST(MouseKind, ClassifiesTheToolkitsMouseEvents)
{
  using Kind = editor::Handler::Mouse::Kind;
  struct Case {
    wxEventType type;
    bool left, middle, right;  // held
    int kind;
  };
  // The rows fix an order of precedence. A left press or double click keeps its own kind although
  // the button is held; any other event listed with the left button held is a drag, even a right
  // press or leaving the window. Motion with just the middle or right button held is no move.
  const Case cases[] = {
      {wxEVT_LEFT_DOWN, true, false, false, Kind::LEFT_DOWN},
      {wxEVT_LEFT_UP, false, false, false, Kind::LEFT_UP},
      {wxEVT_LEFT_DCLICK, true, false, false, Kind::LEFT_DCLICK},
      {wxEVT_MOTION, true, false, false, Kind::DRAG},
      {wxEVT_RIGHT_DOWN, true, false, true, Kind::DRAG},  // the left button is held
      {wxEVT_LEAVE_WINDOW, true, false, false, Kind::DRAG},
      {wxEVT_RIGHT_DOWN, false, false, true, Kind::RIGHT_DOWN},
      {wxEVT_RIGHT_UP, false, false, false, Kind::RIGHT_UP},
      {wxEVT_MOTION, false, false, false, Kind::MOVE},
      {wxEVT_MOTION, false, true, false, Kind::NONE},  // the canvas pans instead
      {wxEVT_MOTION, false, false, true, Kind::NONE},
      {wxEVT_MIDDLE_DOWN, false, true, false, Kind::NONE},
      {wxEVT_RIGHT_DCLICK, false, false, true, Kind::NONE},
      {wxEVT_LEAVE_WINDOW, false, false, false, Kind::NONE},
  };
  for (const Case& c : cases) {
    wxMouseEvent event(c.type);
    // The held buttons are set by hand, because an event made from its type alone has none of them
    // down.
    event.m_leftDown = c.left;
    event.m_middleDown = c.middle;
    event.m_rightDown = c.right;
    EXPECT_EQ(editor::mouse_kind(event), c.kind) << c.type << " " << c.left << c.middle << c.right;
  }
}

}  // namespace
