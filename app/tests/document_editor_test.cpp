// The editor frame and the document editor in the main frame: the view kept around the page,
// zoom to fit, the status bar, the modes by number, the block handler base and the document's
// structure handler, and the painted page (paper, grid, page frames), moved views included.

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <krb/block/block.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>

#include "action/undo.h"
#include "editor/block/block_handler.h"
#include "editor/block/document_editor.h"
#include "frame_fixture.h"
#include "sheet_sample.h"

namespace {

using editor::block::DocumentEditor;

// The paint test looks for this colour as the literal 255, 0, 0, so the two must change together.
constexpr gx::Color CurveColor(255, 0, 0);

// The sample sheet with a red curve of 201 values in its curves track.
std::unique_ptr<krb::Document> sheet_with_curve()
{
  auto document = gui_test::sample_sheet();
  // Relies on the layout of the sample sheet: the second child of the second block must be the
  // curves track, or the cast throws.
  auto& track = dynamic_cast<krb::BodyCurves&>((*document)[1][1]);
  auto curve = std::make_unique<krb::curve::SDiagramm>(L"GR", 0.1);
  gx::SDiagrammData& data = curve->edit_data();
  // The range from 0 to 20 at a step of 0.1 gives the 201 values, both ends counted. The loop
  // fills them with a wave between 10 and 90 that repeats about every 21 samples.
  data.resize({0, 20});
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 50 + 40 * std::sin(0.3 * double(i));
  curve->set_pen(gx::Pen(CurveColor, 0.5, gx::Pen::Solid));
  // The track's list takes a plain pointer, so the unique_ptr gives up the curve here and must not
  // be used afterwards.
  track.curves().push_back(curve.release());
  document->update();
  return document;
}

// Fixture for tests on a document page in the real frame. open_editor() must come first: until
// then page is null. Tests that check exact numbers call set_view() next, so that their results do
// not depend on the screen or the window size.
class DocumentEditorTest : public gui_test::FrameTest {
 protected:
  DocumentEditor& open_editor(std::unique_ptr<krb::Document> document = gui_test::sample_sheet())
  {
    open_frame();
    page = &add_page(L"well.krx", std::move(document));
    gui_test::process_events();
    return page->editor();
  }
  // A view of w x h pixels at 4 px/mm and zoom 1, offsets (0, 0).
  static void set_view(DocumentEditor& e, const double w, const double h)
  {
    // Writes the transform directly and tells nobody, so the offsets and the view's size stay
    // unadjusted until the test calls an editor method such as update_view() or zoom_to_fit().
    gx::gui::Transform& t = e.canvas->transform;
    t.window = gx::Rect{0, 0, w, h};
    t.ppm = gx::Point2{4, 4};
    t.zoom = 1;
    t.view.x = t.view.y = 0;
  }

  pane::center::DocumentPage* page = nullptr;
};

TEST_F(DocumentEditorTest, ThePageIsCentredOrKeptWithinItsMargins)
{
  DocumentEditor& e = open_editor();
  gx::gui::Transform& t = e.canvas->transform;
  set_view(e, 1000, 600);
  // 200 mm at 4 px/mm make 800 pixels, so in a window 1000 wide the page is centred with 100 on
  // each side.
  e.set_page_size(gx::Point2{200, 200});
  EXPECT_DOUBLE_EQ(t.view.x, 100);
  EXPECT_DOUBLE_EQ(t.view.w, 800);
  struct Case {
    double asked, kept;
  };
  // The page is 800 pixels high in a window of 600, so it can be scrolled, but only with an offset
  // from -150 to 50. Values outside are brought to the nearer end, 500 to 50 and -1000 to -150,
  // and those inside stay. The centred x never moves.
  for (const Case& c : {Case{0, 0}, Case{500, 50}, Case{-1000, -150}, Case{-150, -150}}) {
    t.view.y = c.asked;
    e.update_view();
    EXPECT_DOUBLE_EQ(t.view.y, c.kept) << c.asked;
    EXPECT_DOUBLE_EQ(t.view.x, 100);
  }
  // The scroll events that setting the bars causes move nothing.
  t.view.y = -70;
  // -70 lies inside the allowed range, so any change after the events have run would come from the
  // scroll bars.
  e.update_view();
  e.update_scrollbars();
  gui_test::process_events();
  EXPECT_DOUBLE_EQ(t.view.y, -70);
  EXPECT_DOUBLE_EQ(t.view.x, 100);
}

TEST_F(DocumentEditorTest, ZoomToFitShowsThePageOrAFallbackSquare)
{
  DocumentEditor& e = open_editor();
  gx::gui::Transform& t = e.canvas->transform;
  struct Case {
    gx::Point2 size;
    double zoom;
  };
  // The smaller ratio wins: 600 / 800 = 0.75 for the height against 1000 / 800 for the width. A
  // size that is zero or not finite falls back to a square of 20 mm, 600 / (20 * 4) = 7.5, even if
  // the other side is usable. The huge page would need 0.0015 and stops at the lower limit of 0.1.
  const Case cases[] = {{{200, 200}, 0.75},
                        {{gx::NaN, 10}, 7.5},
                        {{0, 0}, 7.5},
                        {{INFINITY, 5}, 7.5},
                        {{100000, 100000}, 0.1}};
  for (const Case& c : cases) {
    set_view(e, 1000, 600);
    e.page_size = c.size;
    e.zoom_to_fit();
    EXPECT_DOUBLE_EQ(t.zoom, c.zoom) << c.size.x;
    EXPECT_TRUE(std::isfinite(t.view.x) && std::isfinite(t.view.y)) << c.size.x;
    // The fallback square is 600 pixels wide and centred in 1000, so its left edge is at 200.
    if (c.zoom == 7.5) {
      EXPECT_DOUBLE_EQ(t.view.x, 500 - 10 * 7.5 * 4);
    }
  }
  // A view without a size (a canvas not laid out yet) keeps a usable zoom.
  set_view(e, 0, 0);
  e.page_size = gx::Point2{0, 0};
  e.zoom_to_fit();
  // With no window and no page a plain ratio would be zero or undefined; later divisions by the
  // zoom need a positive number.
  EXPECT_TRUE(std::isfinite(t.zoom) && t.zoom > 0);
}

TEST_F(DocumentEditorTest, ADocumentWithUndefinedBoundsPaintsAndFits)
{
  DocumentEditor& e = open_editor();
  // Undefined bounds reach everything computed from them: the page size, the fit and the painting,
  // here with a grid of 1 set as well.
  page->document().set_bounds(gx::Rect{gx::NaN, gx::NaN, gx::NaN, gx::NaN});
  krb::options().gui.doc_editor.grid = 1;
  e.update_page_size();
  e.zoom_to_fit();
  const gx::gui::Transform& t = e.canvas->transform;
  EXPECT_TRUE(std::isfinite(t.zoom) && std::isfinite(t.view.x) && std::isfinite(t.view.y));
  e.canvas->invalidate();
  // Painting happens in the event loop, so errors can only be checked once the buffer has been
  // filled.
  ASSERT_TRUE(gui_test::wait_until([&] { return e.canvas->buffer_valid(); }));
  EXPECT_TRUE(errors().empty());
}

TEST_F(DocumentEditorTest, TheStatusBarShowsZoomPositionAndDepth)
{
  DocumentEditor& e = open_editor();
  // 0.999 must show as 99%, so the percentage is cut off and not rounded up to 100%.
  for (const auto& [zoom, text] : {std::pair{1.25, "125%"}, std::pair{0.999, "99%"}}) {
    e.canvas->transform.zoom = zoom;
    e.view_changed();
    EXPECT_TRUE(status_shows(text)) << text;
  }
  const krb::Document& document = page->document();
  // The last block of the sample is the one with a depth scale. A point in the header or just left
  // of the body has no depth, which is reported as NaN.
  const krb::Block& body = document[document.count() - 1];
  const gx::Rect& b = body.bounds();
  const gx::Point2 inside{b.x + b.w / 2, b.y + b.h / 2};
  const double depth = editor::block::depth_at(document, inside);
  EXPECT_TRUE(std::isfinite(depth));
  e.mouse_moved(inside);
  EXPECT_TRUE(status_shows(ctrl::depth_text(depth)));
  const gx::Rect& header = document[0].bounds();
  EXPECT_TRUE(std::isnan(editor::block::depth_at(document, {header.x + 1, header.y + 1})));
  EXPECT_TRUE(std::isnan(editor::block::depth_at(document, {b.x - 1, b.y + 1})));
  // An undefined position removes the earlier depth from the status bar instead of leaving it
  // there.
  e.mouse_moved(gx::Point2{gx::NaN, gx::NaN});
  EXPECT_FALSE(status_shows(ctrl::depth_text(depth)));
}

TEST_F(DocumentEditorTest, ModesByNumber)
{
  DocumentEditor& e = open_editor();
  e.set_mode(DocumentEditor::HandMode);
  EXPECT_NE(dynamic_cast<editor::HandMode*>(e.canvas->mode), nullptr);
  // Kept to compare the pointer itself: the same object must still be installed after the unknown
  // number, not just one of the same type.
  editor::Handler* hand = e.canvas->mode;
  e.set_mode(7);
  EXPECT_EQ(e.mode, 7);
  EXPECT_EQ(e.canvas->mode, hand) << "an unknown number changes only the record";
}

TEST_F(DocumentEditorTest, BlockHandlersSnapAndFindRightEdges)
{
  DocumentEditor& e = open_editor();
  set_view(e, 1000, 600);
  krb::Block& block = page->document()[0];
  block.set_bounds(gx::Rect{10, 10, 50, 20});
  editor::block::BlockHandler handler(&e, &block);
  // 1.25 mm are 5 pixels at the 4 px/mm and zoom 1 set above.
  EXPECT_DOUBLE_EQ(handler.tolerance(), 1.25);
  // Both coordinates go to the nearest half millimetre: 10.26 is 0.24 from 10.5 and 0.26 from 10,
  // and 3.74 is 0.24 from 3.5.
  const gx::Point2 snapped = handler.snap_point({10.26, 3.74});
  EXPECT_DOUBLE_EQ(snapped.x, 10.5);
  EXPECT_DOUBLE_EQ(snapped.y, 3.5);
  struct Case {
    gx::Point2 p;
    bool near;
  };
  // The right edge is at x = 10 + 50 = 60 and runs from y = 10 to 30. Across it the distance must
  // be below the tolerance: 58.8 is 1.2 away and counts, 58.75 is exactly 1.25 away and does not.
  // Along it both ends count but there is no tolerance, so 9.9 and 30.1 miss.
  const Case cases[] = {{{58.8, 20}, true}, {{61.2, 30}, true}, {{58.75, 20}, false},
                        {{60, 9.9}, false}, {{60, 10}, true},   {{60, 30.1}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(editor::block::near_right_edge(&e, &block, c.p), c.near) << c.p.x << "," << c.p.y;
  const gx::Font font = handler.overlay_font(1, 2);
  EXPECT_EQ(font.name, L"Arial");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.color, e.canvas->selection_pen.color);
}

TEST_F(DocumentEditorTest, StructureHandlersEditTheDocumentPenInOneStep)
{
  DocumentEditor& e = open_editor();
  krb::Document& document = page->document();
  gx::Pen red = document.pen();
  red.color = gx::Color(255, 0, 0);
  editor::block::BlockStructHandler block_handler(&e, &document[0]);
  // Called on a block's handler, yet it is the document's pen that changes. The undo name is the
  // only visible difference from the document's own handler below.
  block_handler.set_pen(red);
  EXPECT_EQ(document.pen().color, red.color);
  EXPECT_EQ(action::undo_name(), L"changing pen style");

  auto* handler = new editor::block::document::StructHandler(&e, &document);
  e.canvas->set_handler(handler);
  gx::Pen blue = red;
  blue.color = gx::Color(0, 0, 255);
  handler->set_pen(blue);
  EXPECT_EQ(action::undo_name(), L"changing pen");
  EXPECT_EQ(handler->pen().color, blue.color);
  action::undo();
  // Undo takes back only the blue step, so the pen is red again and not the sample's first colour.
  // The document is fetched anew, so the check does not rely on the earlier reference outliving
  // the undo.
  EXPECT_EQ(page->document().pen().color, red.color);
}

TEST_F(DocumentEditorTest, TheDocumentHandlersMenuTogglesTheBorder)
{
  DocumentEditor& e = open_editor();
  krb::Document& document = page->document();
  const bool border = document.border();
  e.canvas->set_handler(new editor::block::document::StructHandler(&e, &document));
  ui.answer(6000);
  // Only the release: a press would reach the Data mode, whose selector replaces the handler.
  wxMouseEvent up(wxEVT_RIGHT_UP);
  // The menu opens and is answered inside ProcessEvent, so its answer is already queued and the
  // results can be checked straight afterwards.
  up.SetEventObject(e.canvas);
  e.canvas->GetEventHandler()->ProcessEvent(up);
  ASSERT_FALSE(ui.shown().empty());
  // The menu shows the state before the choice, so the check mark follows the old value while the
  // document already has the new one.
  EXPECT_EQ(ui.shown().back().message, border ? "[x] Border" : "Border");
  EXPECT_EQ(page->document().border(), !border);
  EXPECT_EQ(action::undo_count(), 1u);
}

TEST_F(DocumentEditorTest, ThePagePaintsPaperGridAndPageFrames)
{
  DocumentEditor& e = open_editor(sheet_with_curve());
  frame->SetSize(wxSize(1400, 950));
  gui_test::process_events();
  editor::Canvas& c = *e.canvas;
  const gx::Rect bounds = page->document().bounds();
  krb::options().gui.doc_editor.grid = 1;
  // The two pages together cover the document and 5 mm around it, split at half height: a document
  // 200 mm high gives two pages of 105 mm.
  const double half = (bounds.h + 10) / 2;
  e.print_layout.pages = {gx::Rect{bounds.x - 5, bounds.y - 5, bounds.w + 10, half},
                          gx::Rect{bounds.x - 5, bounds.y - 5 + half, bounds.w + 10, half}};
  // Shows the page from 20 mm above and left of the document at px pixels per mm.
  const auto show = [&](const double px, const char* name) {
    // Zoom times px/mm gives the wanted scale. The offsets then put the point 20 mm before the
    // document at device 0: for bounds.x = 0 and 10.5 pixels per mm the document starts at pixel
    // 210. floor keeps the offsets whole.
    c.transform.zoom = px / c.transform.ppm.x;
    c.transform.view.x = std::floor(-px * (bounds.x - 20));
    c.transform.view.y = std::floor(-c.transform.zoom * c.transform.ppm.y * (bounds.y - 20));
    c.invalidate();
    EXPECT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
    gui_test::process_events();
    return gui_test::screenshot(c, name);
  };
  const auto colour = [](const wxImage& image, const int x, const int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  };

  const wxImage near = show(10.5, "document_editor_grid");  // 1 mm spans more than 10 pixels
  ASSERT_TRUE(near.IsOk());
  // Uses the transform as it is at the time of the call, so it fits the near picture only until
  // show() runs again.
  const auto pixel = [&](const double x, const double y) {
    return colour(near, c.transform.to_device_x(x), c.transform.to_device_y(y));
  };
  // Between grid lines: white paper 10 mm around the document, grey outside.
  EXPECT_EQ(pixel(bounds.x - 9.5, bounds.y + 2.5), wxColour(255, 255, 255));
  // The paper ends 10 mm from the document, so 9.5 and 10.5 lie half a millimetre, about 5 pixels,
  // on either side of its edge.
  EXPECT_EQ(pixel(bounds.x - 10.5, bounds.y + 2.5), wxColour(200, 200, 200));
  // Grid lines on the paper only, along a row above the document.
  const int row = c.transform.to_device_y(bounds.y - 7.5);
  const int paper_left = c.transform.to_device_x(bounds.x - 10);
  int on_paper = 0, outside = 0;
  // The row lies halfway between two horizontal lines, so the grey it meets comes from the
  // vertical ones, counted by the side of the paper's left edge they fall on.
  for (int x = 0; x < near.GetWidth(); ++x)
    if (colour(near, x, row) == wxColour(192, 192, 192)) (x < paper_left ? outside : on_paper)++;
  EXPECT_GT(on_paper, 0);
  EXPECT_EQ(outside, 0);

  // Both page frames, their left edges on the paper left of the document.
  const wxImage whole = show(2, "document_editor_pages");
  ASSERT_TRUE(whole.IsOk());
  // Computed anew, because the second show() changed the transform.
  const int column = c.transform.to_device_x(bounds.x - 5);
  for (const gx::Rect& r : e.print_layout.pages) {
    int frame_pixels = 0;
    // A frame may reach beyond the window, so its range is cut to the rows that the picture has.
    const int top = std::max(c.transform.to_device_y(r.y), 0);
    const int bottom = std::min(c.transform.to_device_y(r.y + r.h), whole.GetHeight());
    for (int y = top; y < bottom; ++y)
      for (int x = column - 2; x <= column + 2; ++x)
        if (colour(whole, x, y) == wxColour(128, 128, 128)) ++frame_pixels;
    EXPECT_GT(frame_pixels, 0) << r.y;
  }
  // The curve inside its track.
  const gx::Rect track = page->document()[1][1].bounds();
  // Only pixels of exactly the pen's colour count; those blended with the paper do not.
  int curve_pixels = 0;
  for (int y = c.transform.to_device_y(track.y); y < c.transform.to_device_y(track.y + track.h);
       ++y)
    for (int x = c.transform.to_device_x(track.x); x < c.transform.to_device_x(track.x + track.w);
         ++x)
      if (colour(whole, x, y) == wxColour(255, 0, 0)) ++curve_pixels;
  EXPECT_GT(curve_pixels, 50);
}

TEST_F(DocumentEditorTest, AMovedViewShowsWhatAWholePaintShows)
{
  // Beside the smooth curve, a noisy one that leaves its scale and wraps at most samples.
  auto document = sheet_with_curve();
  auto& track = dynamic_cast<krb::BodyCurves&>((*document)[1][1]);
  auto noisy = std::make_unique<krb::curve::SDiagramm>(L"NOISE", 0.05);
  gx::SDiagrammData& data = noisy->edit_data();
  data.resize({0, 20});
  // Fixed values that look random, so every run paints the same: 7919 leaves 319 when divided by
  // 400, which gives 0, 319, 238, 157, 76, 395 and so on, always from 0 to 399.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = double((i * 7919) % 400);
  noisy->set_pen(gx::Pen(gx::Color(0, 0, 255), 0, gx::Pen::Solid));
  track.curves().push_back(noisy.release());
  document->update();
  krb::options().gui.doc_editor.grid = gx::NaN;
  DocumentEditor& e = open_editor(std::move(document));
  frame->SetSize(wxSize(900, 700));
  gui_test::process_events();
  editor::Canvas& c = *e.canvas;
  // Fractions in the zoom and the offsets keep positions off whole pixels, where a moved picture
  // and a fresh one would most easily differ by rounding.
  c.transform.zoom = 2.2;
  c.transform.view.x = -37.3;
  c.transform.view.y = -211.6;
  e.update_view();
  c.invalidate();
  ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));

  struct Move {
    int rotation;
    bool shift;
  };
  // One notch is 120, so these are one and three notches in one direction, two back, then one each
  // way sideways. Every move starts from the view the previous one left.
  const Move moves[] = {{-120, false}, {-360, false}, {240, false}, {-120, true}, {120, true}};
  for (const Move& m : moves) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(&c);
    wheel.SetPosition(wxPoint(300, 300));
    wheel.m_wheelRotation = m.rotation;
    wheel.m_wheelDelta = 120;
    wheel.m_shiftDown = m.shift;
    c.GetEventHandler()->ProcessEvent(wheel);
    ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
    gui_test::process_events();
    const wxImage moved = gui_test::screenshot(c, "document_editor_moved");
    // Marks the whole buffer as stale without touching the view, so the second picture shows the
    // same place painted from nothing.
    c.invalidate();
    ASSERT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
    gui_test::process_events();
    const wxImage whole = gui_test::screenshot(c, "document_editor_whole");
    ASSERT_TRUE(moved.IsOk() && whole.IsOk());
    // The loop below indexes both pictures by the size of the first, so they must be equally
    // large.
    ASSERT_EQ(moved.GetSize(), whole.GetSize());
    const std::size_t bytes = std::size_t(moved.GetWidth()) * moved.GetHeight() * 3;
    std::size_t differ = 0;
    // Each unequal byte adds one, with three bytes to a pixel. The limit is zero, so a single
    // shifted or missing pixel fails the test.
    for (std::size_t i = 0; i < bytes; ++i) differ += moved.GetData()[i] != whole.GetData()[i];
    EXPECT_EQ(differ, 0u) << "after a turn of " << m.rotation << (m.shift ? " sideways" : "");
  }
}

}  // namespace
