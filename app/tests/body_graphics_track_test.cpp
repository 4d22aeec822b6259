// The graphics track's own handler and its appenders on a real document page: the track
// menu by what the track and the clipboard hold, the pen and font tool bars' reach, the
// arrow drag, the clicked line and "Add text" answered through the UI service.

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <gx/gui/recording_graphics.h>
#include <gx/shape2/visitor.h>

#include "body_graphics_fixture.h"
#include "data/clipboard.h"
#include "harness/answers.h"

namespace {

using namespace graphics_test;

// Drives the graphics track's handlers on a real page and checks what they leave behind. Handlers
// are put to work by opening their popup menu with a chosen command id, by calling them directly,
// or by sending them mouse events. The outcome is then read from the track's shapes, the undo
// steps and the canvas's active handler. The clipboard and the queue of dialog answers are shared
// state, so a test sets them before the call that reads them. Shapes keep their own coordinates,
// and the track's scaler turns these into page points for comparison.
class GraphicsTrack : public GraphicsTest {
 protected:
  // A page point on the snap grid well inside the track, at offset (dx, dy) mm from it.
  gx::Point2 inside(double dx, double dy)
  {
    // Rounding up before adding 5 keeps the point on whole millimetres: a left edge at 12.3 gives
    // x = 18 for dx = 0.
    const gx::Rect& b = track().bounds();
    return {std::ceil(b.x) + 5 + dx, std::ceil(b.y) + 5 + dy};
  }
  // May be null, so the tests assert on it before using typeid, which throws on a dereferenced
  // null pointer.
  const editor::Handler* active() { return canvas().active; }
};

TEST_F(GraphicsTrack, TheMenuOffersExportAndClearOnlyWithShapesAndPasteOnlyWithText)
{
  const gx::Point2 p = inside(0, 0);
  // The tail that the menus here share whatever the track holds; only the items before it vary,
  // and a shape's handler appends after it.
  const wxString appenders = "-\nAdd line\nAdd arrow\nAdd text";
  clear_clipboard();
  EXPECT_EQ(popup(new graphics::EditHandler(&editor(), &track()), wxID_NONE, p),
            "Import\n" + appenders);
  // Text on the clipboard adds Paste with its own separator, while the still empty track keeps
  // Export and Clear away.
  data::copy_text(L"x");
  EXPECT_EQ(popup(new graphics::EditHandler(&editor(), &track()), wxID_NONE, p),
            "Import\n-\nPaste\n" + appenders);
  clear_clipboard();
  auto& arrow = put_arrow({5, 2}, {25, 2});
  EXPECT_EQ(popup(new graphics::EditHandler(&editor(), &track()), wxID_NONE, p),
            "Import\nExport\n-\nClear\n" + appenders);
  // A shape's handler adds "Remove"; Clear leaves the plain track handler.
  EXPECT_EQ(popup(new graphics::ArrowHandler(&editor(), &track(), &arrow), 6007, p),
            "Import\nExport\n-\nClear\n" + appenders + "\n-\nRemove");
  EXPECT_TRUE(shapes().empty());
  expect_one_step(L"clearing");
  ASSERT_NE(active(), nullptr);
  // typeid compares the exact type, so a handler merely derived from EditHandler would not pass as
  // it would with dynamic_cast.
  EXPECT_EQ(typeid(*active()), typeid(graphics::EditHandler));
}

TEST_F(GraphicsTrack, TheMenuInstallsTheAppendersAndAddTextAsksAtThePopupPoint)
{
  clear_clipboard();
  // type_info objects cannot be copied, so the table holds pointers to them.
  const std::pair<int, const std::type_info*> cases[] = {{6002, &typeid(graphics::LineAppender)},
                                                         {6005, &typeid(graphics::ArrowAppender)}};
  for (const auto& [id, type] : cases) {
    popup(new graphics::EditHandler(&editor(), &track()), id, inside(0, 0));
    ASSERT_NE(active(), nullptr) << id;
    EXPECT_EQ(typeid(*active()), *type) << id;
  }
  // The unequal offsets 3 and 4 would expose swapped coordinates or a text placed anywhere but at
  // the popup point.
  popup(new graphics::EditHandler(&editor(), &track()), 6003, inside(3, 4),
        gui_test::type_text("Top"));
  ASSERT_EQ(shapes().size(), 1u);
  const auto* text = dynamic_cast<const gx::shape2::Text*>(shapes().members()[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(near_point(track().shape_scaler().to_global(text->position), inside(3, 4)));
  EXPECT_EQ(text->text, L"Top");
  EXPECT_EQ(text->font, track().font());
  expect_one_step(L"adding text");
  EXPECT_EQ(typeid(*active()), typeid(graphics::TextHandler));
}

TEST_F(GraphicsTrack, AddTextAddsNothingOutsideOrForAnEmptyOrCancelledAnswer)
{
  const std::string before = command_test::krx_form(page->document());
  const gx::Rect& b = track().bounds();
  // One millimetre left of the track. No answer is queued and no box may appear, so the position
  // has to be checked before the user is asked.
  EXPECT_FALSE(graphics::add_text(&editor(), &track(), {b.x - 1, b.y + 5}));
  EXPECT_TRUE(ui.shown().empty());
  // The answer is queued first because add_text asks during the call itself.
  ui.answer(gui_test::type_text(""));
  EXPECT_FALSE(graphics::add_text(&editor(), &track(), inside(0, 0)));
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(graphics::add_text(&editor(), &track(), inside(0, 0)));
  // One box for each of the two calls inside the track; the call outside contributed none.
  EXPECT_EQ(ui.shown().size(), 2u);
  expect_nothing(before);
}

// Which shapes a pen or a font set on a handler reaches.
TEST_F(GraphicsTrack, APenOrFontReachesTheShapesOfTheHandlersScope)
{
  const gx::Pen red = pen_of(gx::Color::RED);
  gx::Font big = track().font();
  big.size = 20;
  // The flags say which pens must have turned red; track_pen is the track's own pen, not that of a
  // shape.
  struct Case {
    const char* handler;
    bool line, arrow, rect, nested, track_pen;
  };
  const Case cases[] = {
      {"track", true, true, true, true, true},
      {"arrow", false, true, false, false, false},
      {"group", false, false, false, true, false},
  };
  for (const Case& c : cases) {
    // A fresh sheet for each handler, so that pens and undo steps of the previous case cannot
    // count in this one.
    show(graphics_sheet());
    auto& line = put_line({{5, 1}, {5, 3}});
    auto& arrow = put_arrow({5, 5}, {20, 5});
    auto& rect = put_rect({30, 1, 10, 2});
    auto group = std::make_unique<gx::shape2::Group>();
    auto inner = std::make_unique<gx::shape2::Group>();
    // The line sits two groups deep, so reaching it takes a descent through nested groups. The raw
    // pointer is kept for the checks after ownership has moved into the group.
    auto* nested_line = new gx::shape2::Polyline({1, 10}, {9, 10}, pen_of(gx::Color::BLACK));
    inner->push_back(std::unique_ptr<gx::shape2::Shape>(nested_line));
    auto* nested_text = new gx::shape2::Text({2, 11}, L"in", track().font());
    nested_text->calc_bounds();
    inner->push_back(std::unique_ptr<gx::shape2::Shape>(nested_text));
    group->push_back(std::move(inner));
    auto& outer = put(std::move(group));

    editor::Handler* h = nullptr;
    // Compared as std::string because comparing the char pointers would test addresses, not text.
    // A new row in the table needs a branch here, or h stays null.
    if (std::string(c.handler) == "track") h = new graphics::EditHandler(&editor(), &track());
    if (std::string(c.handler) == "arrow")
      h = new graphics::ArrowHandler(&editor(), &track(), &arrow);
    if (std::string(c.handler) == "group")
      h = new graphics::GroupHandler(&editor(), &track(), &outer);
    activate(h);
    auto* pens = dynamic_cast<editor::PenHandler*>(h);
    pens->set_pen(red);
    expect_one_step(L"changing pen style");
    EXPECT_EQ(line.pen == red, c.line) << c.handler;
    EXPECT_EQ(arrow.pen == red, c.arrow) << c.handler;
    EXPECT_EQ(rect.pen == red, c.rect) << c.handler;
    EXPECT_EQ(nested_line->pen == red, c.nested) << c.handler;
    EXPECT_EQ(track().pen() == red, c.track_pen) << c.handler;
    // The track and arrow handlers report the new pen back. For the group both operands are false,
    // so its handler must not report red even though its nested line has changed.
    EXPECT_EQ(pens->pen() == red, c.handler != std::string("group") || c.track_pen) << c.handler;
  }
  // Every handler but the text's gives the font to the track and all its texts.
  show(graphics_sheet());
  auto& top_text = put_text({40, 8}, L"top");
  auto& arrow = put_arrow({5, 5}, {20, 5});
  auto group = std::make_unique<gx::shape2::Group>();
  auto* nested_text = new gx::shape2::Text({2, 11}, L"in", track().font());
  nested_text->calc_bounds();
  group->push_back(std::unique_ptr<gx::shape2::Shape>(nested_text));
  put(std::move(group));
  // Taken before the font changes; the later comparison shows that the text's bounds were
  // recalculated and not just its font replaced.
  const double width = top_text.bounds().w;
  // An arrow holds no text, yet its handler must still pass the font to the track, the top-level
  // text and the nested one.
  auto* h = activate(new graphics::ArrowHandler(&editor(), &track(), &arrow));
  h->set_font(big);
  expect_one_step(L"changing font");
  EXPECT_EQ(track().font(), big);
  EXPECT_EQ(top_text.font, big);
  EXPECT_EQ(nested_text->font, big);
  EXPECT_GT(top_text.bounds().w, width);
}

TEST_F(GraphicsTrack, AnArrowDragIsStraightenedAndAReleaseAtThePressAddsNothing)
{
  const gx::Point2 o = inside(0, 0);
  struct Case {
    gx::Point2 from, to;
    bool added;
    gx::Point2 start, stop;  // page, from o
  };
  const gx::Rect& b = track().bounds();
  // The longer direction wins and the end snaps: (10, 10) to (11.9, 30.2) runs 1.9 across and 20.2
  // down, so x stays 10 and y becomes 30. In the third row the end snaps back onto the press. The
  // last row's x works out to 10 mm beyond the track's right edge once o.x is added back.
  const Case cases[] = {
      {{10, 10}, {30, 12}, true, {10, 10}, {30, 10}},
      {{10, 10}, {11.9, 30.2}, true, {10, 10}, {10, 30}},
      {{10, 10}, {10.2, 9.9}, false, {}, {}},
      {{10, 10}, {b.x + b.w + 10 - o.x, 10}, false, {}, {}},
  };
  for (const Case& c : cases) {
    show(graphics_sheet());
    auto* h = activate(new graphics::ArrowAppender(&editor(), &track()));
    const gx::Point2 from{o.x + c.from.x, o.y + c.from.y};
    const gx::Point2 to{o.x + c.to.x, o.y + c.to.y};
    EXPECT_TRUE(h->mouse(event(Mouse::LEFT_DOWN, from, from)));
    EXPECT_TRUE(h->mouse(event(Mouse::DRAG, to, from)));
    // The preview must agree with the outcome: it exists during the drag only where the release
    // will add an arrow.
    EXPECT_EQ(h->preview != nullptr, c.added);
    // The release counts as handled even when it adds nothing.
    EXPECT_TRUE(h->mouse(event(Mouse::LEFT_UP, to, from)));
    if (!c.added) {
      EXPECT_TRUE(shapes().empty());
      EXPECT_EQ(steps(), 0u);
      continue;
    }
    ASSERT_EQ(shapes().size(), 1u);
    const auto& arrow = dynamic_cast<const gx::shape2::Arrow&>(*shapes().members()[0]);
    const auto& s = track().shape_scaler();
    EXPECT_TRUE(near_point(s.to_global(arrow.start), {o.x + c.start.x, o.y + c.start.y}));
    EXPECT_TRUE(near_point(s.to_global(arrow.stop), {o.x + c.stop.x, o.y + c.stop.y}));
    EXPECT_EQ(arrow.pen, track().pen());
    expect_one_step(L"adding");
    EXPECT_EQ(typeid(*active()), typeid(graphics::ArrowHandler));
  }
  // A press outside the track is left to the mode.
  auto* h = activate(new graphics::ArrowAppender(&editor(), &track()));
  const gx::Point2 out{b.x - 5, b.y + 5};
  EXPECT_FALSE(h->mouse(event(Mouse::LEFT_DOWN, out, out)));
}

TEST_F(GraphicsTrack, ClicksCollectOrthogonalCornersAndTheLineNeedsTwoPoints)
{
  const gx::Point2 o = inside(0, 0);
  // Moves the pointer to the spot before pressing there, and expects the press to be handled.
  const auto click = [&](editor::Handler& h, double dx, double dy) {
    const gx::Point2 p{o.x + dx, o.y + dy};
    h.mouse(event(Mouse::MOVE, p, p));
    EXPECT_TRUE(h.mouse(event(Mouse::LEFT_DOWN, p, p)));
  };
  auto* h = activate(new graphics::LineAppender(&editor(), &track()));
  click(*h, 0, 0);
  // One point: Escape and a right click add nothing and the appender stays.
  h->cancel();
  EXPECT_TRUE(h->mouse(event(Mouse::RIGHT_UP, o, o)));
  // The same object must still be active, since the clicks below go on using h.
  EXPECT_EQ(active(), h);
  EXPECT_TRUE(shapes().empty());
  click(*h, 0.2, 0.2);  // within one snap step of the last point
  click(*h, 3, 12);     // mostly down: a vertical step
  click(*h, 3, 20);     // continues the run
  click(*h, 15, 21);    // mostly across: a horizontal step
  // From o, (3, 12) becomes (0, 12); (3, 20) extends that run, so (0, 20) replaces (0, 12); (15,
  // 21) is mostly across and becomes (15, 20). Five clicks thus leave three corners.
  const gx::Points2 expected{o, {o.x, o.y + 20}, {o.x + 15, o.y + 20}};
  EXPECT_EQ(h->points, expected);
  gx::gui::RecordingGraphics g;
  h->draw(g);
  EXPECT_EQ(g.count("draw_polyline"), 1u);
  // The same right click that did nothing with one point now finishes the line.
  EXPECT_TRUE(h->mouse(event(Mouse::RIGHT_UP, o, o)));
  ASSERT_EQ(shapes().size(), 1u);
  const auto& line = dynamic_cast<const gx::shape2::Polyline&>(*shapes().members()[0]);
  // The appender collects page points while the finished line stores shape coordinates, hence the
  // conversion and the comparison with a tolerance.
  EXPECT_TRUE(near_points(track().shape_scaler().to_global(line.points()), expected));
  EXPECT_FALSE(line.closed);
  EXPECT_EQ(line.pen, track().pen());
  EXPECT_EQ(line.brush.style, 1);
  expect_one_step(L"adding line");
  const auto* segment = dynamic_cast<const graphics::SegmentHandler*>(active());
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->index, 0);
}

}  // namespace
