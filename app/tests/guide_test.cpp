// The page guides on the canvas: which guide the pointer hits, dragging with the snap, the
// typed position, the pen and removing, each change one undo step; and a guide handler that
// survives guides added while it is active.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <krb/document/document.h>

#include "action/undo.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/block/drop_target.h"
#include "editor/block/guide/guide_handler.h"
#include "editor/canvas.h"
#include "harness/answers.h"

namespace {

namespace guide = editor::block::guide;
using editor::Handler;

// Chooses one id in the run pass and records the build pass's lines.
class ChoosingMenu : public Handler::Menu {
 public:
  explicit ChoosingMenu(const int chosen) : m_chosen(chosen) {}
  bool item(const int id, const wxString& text, bool) override
  {
    lines.push_back(text.ToStdString());
    return id == m_chosen;
  }
  void separator() override { lines.push_back("-"); }
  bool empty() const override { return lines.empty(); }
  const gx::Point2& point() const override { return m_point; }
  bool creating() const override { return false; }
  void title(const wxString&) override {}

  std::vector<std::string> lines;

 private:
  int m_chosen;
  gx::Point2 m_point;
};

class GuideTest : public gui_test::DocumentFrameTest {
 protected:
  // A page whose document has a horizontal guide at y = 50.2, a vertical one at x = 80 and a
  // centre guide through (120, 150).
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    auto document = std::make_unique<krb::Document>();
    const gx::Pen pen(gx::Color::RED, -1, gx::Pen::Solid);
    document->guides() = {gx::Guide(gx::NaN, 50.2, pen), gx::Guide(80, gx::NaN, pen),
                          gx::Guide(120, 150, pen)};
    doc = document.get();
    page = &add_page(std::move(document));
    gui_test::process_events();
  }

  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *editor().canvas; }
  double tolerance() { return canvas().pick_tolerance(); }

  Handler::Mouse event(const int kind, const gx::Point2& point, const gx::Point2& press)
  {
    Handler::Mouse m;
    m.kind = kind;
    m.point = point;
    m.press = press;
    return m;
  }
  // A press through the mode, which makes the guide's handler active, then the drag and the
  // release through that handler.
  void drag(const gx::Point2& from, const gx::Point2& to)
  {
    ASSERT_TRUE(canvas().mode->mouse(event(Handler::Mouse::LEFT_DOWN, from, from)));
    ASSERT_NE(canvas().active, nullptr);
    if (to.x != from.x || to.y != from.y) {
      EXPECT_TRUE(canvas().active->mouse(event(Handler::Mouse::DRAG, to, from)));
    }
    EXPECT_TRUE(canvas().active->mouse(event(Handler::Mouse::LEFT_UP, to, from)));
  }
  guide::GuideHandler* active() { return dynamic_cast<guide::GuideHandler*>(canvas().active); }

  krb::Document* doc = nullptr;
  pane::center::DocumentPage* page = nullptr;
};

TEST_F(GuideTest, ThePointerHitsTheFirstGuideNearItAlongItsWholeLine)
{
  const gx::Pen pen;
  doc->guides().insert(doc->guides().begin() + 1, gx::Guide(gx::NaN, 50.2 + tolerance() / 2, pen));
  struct Row {
    gx::Point2 point;
    const char* kind;  // "H", "V", "C" or "" for none
    std::size_t index;
  };
  const double t = tolerance();
  const Row rows[] = {
      {{10, 50.2 + t / 4}, "H", 0},   // both horizontal guides near: the earlier
      {{-500, 50.2}, "H", 0},         // beyond the page
      {{80 - t / 2, 10}, "V", 2},     // the vertical guide
      {{120.1, 150.1}, "C", 3},       // the crossing of the centre guide
      {{10, 150}, "H", 3},            // its horizontal line away from the crossing
      {{120, 10}, "V", 3},            // its vertical line
      {{10, 50.2 - 1.1 * t}, "", 0},  // none within the tolerance
  };
  for (const Row& row : rows) {
    std::unique_ptr<guide::GuideHandler> h(
        guide::find_guide_handler(&editor(), doc->guides(), row.point));
    const std::string where = std::to_string(row.point.x) + ", " + std::to_string(row.point.y);
    if (!*row.kind) {
      EXPECT_EQ(h, nullptr) << where;
      continue;
    }
    ASSERT_NE(h, nullptr) << where;
    const std::string kind = dynamic_cast<guide::CenterGuide*>(h.get()) ? "C"
                             : dynamic_cast<guide::HorzGuide*>(h.get()) ? "H"
                                                                        : "V";
    EXPECT_EQ(kind, row.kind) << where;
    EXPECT_EQ(h->index, row.index) << where;
    EXPECT_EQ(h->working.pen.width, 2 * h->guide()->pen.width) << "drawn twice as wide";
  }
}

TEST_F(GuideTest, ADragSnapsAndCommitsOnReleaseAsOneStep)
{
  drag({10, 50.2}, {10, 50.2});
  EXPECT_EQ(action::undo_count(), 0u) << "a press and a release record nothing";
  EXPECT_NE(active(), nullptr) << "the handler stays active after the release";

  // The pointer moves 0.1 mm: the guide, off the snap step, lands on 50.5.
  drag({10, 50.2}, {10, 50.3});
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"moving");
  EXPECT_DOUBLE_EQ(doc->guides()[0].y, 50.5);
  EXPECT_TRUE(std::isnan(doc->guides()[0].x));

  // The centre guide moves both ways from the press, not to the pointer.
  drag({120.2, 150.1}, {131.4, 139.9});
  EXPECT_EQ(action::undo_count(), 2u);
  EXPECT_DOUBLE_EQ(doc->guides()[2].x, 131.0);
  EXPECT_DOUBLE_EQ(doc->guides()[2].y, 140.0);
}

TEST_F(GuideTest, ATypedPositionMovesTheGuideUnsnappedAndBadTextIsRefused)
{
  auto double_click = [&](const gx::Point2& p) {
    canvas().mode->mouse(event(Handler::Mouse::LEFT_DOWN, p, p));
    return canvas().active->mouse(event(Handler::Mouse::LEFT_DCLICK, p, p));
  };
  for (const char* text : {"abc", "inf", "-inf", "nan", "1e400", "50.2"}) {
    ui.answer(gui_test::type_text(text));
    EXPECT_FALSE(double_click({10, 50.2})) << text;
    EXPECT_EQ(action::undo_count(), 0u) << text;
    EXPECT_DOUBLE_EQ(doc->guides()[0].y, 50.2) << text;
  }
  ui.answer(gui_test::type_text("60.26"));
  EXPECT_TRUE(double_click({10, 50.2}));
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"moving");
  EXPECT_DOUBLE_EQ(doc->guides()[0].y, 60.26);
  const auto& dialogs = ui.shown();
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back().caption, "Enter guide position");
}

TEST_F(GuideTest, MenusOfferPositionAndRemoveAndRemovingLeavesNoHandler)
{
  std::unique_ptr<Handler> line(guide::find_guide_handler(&editor(), doc->guides(), {0, 50.2}));
  ChoosingMenu none(0);
  EXPECT_FALSE(line->menu(none));
  EXPECT_EQ(none.lines, (std::vector<std::string>{"Position", "-", "Remove"}));
  std::unique_ptr<Handler> centre(guide::find_guide_handler(&editor(), doc->guides(), {120, 150}));
  ChoosingMenu none2(0);
  EXPECT_FALSE(centre->menu(none2));
  EXPECT_EQ(none2.lines, (std::vector<std::string>{"Remove"}));
  line.reset();
  centre.reset();

  canvas().mode->mouse(event(Handler::Mouse::LEFT_DOWN, {80, 10}, {80, 10}));
  ASSERT_NE(active(), nullptr);
  ChoosingMenu remove(6001);
  EXPECT_TRUE(canvas().active->menu(remove));
  EXPECT_EQ(canvas().active, nullptr);
  gui_test::process_events();
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"removing");
  ASSERT_EQ(doc->guides().size(), 2u);
  EXPECT_DOUBLE_EQ(doc->guides()[1].x, 120) << "the vertical guide went";
}

TEST_F(GuideTest, ThePenChangesTheGuideInOneStepAndReadsBackUndoubled)
{
  canvas().mode->mouse(event(Handler::Mouse::LEFT_DOWN, {80, 10}, {80, 10}));
  auto& pen_handler = dynamic_cast<editor::PenHandler&>(*canvas().active);
  const gx::Pen blue(gx::Color::BLUE, 0.5, gx::Pen::Dash);
  pen_handler.set_pen(blue);
  EXPECT_EQ(action::undo_name(), L"changing pen style");
  EXPECT_EQ(doc->guides()[1].pen, blue);
  EXPECT_EQ(pen_handler.pen(), blue);
  EXPECT_DOUBLE_EQ(active()->working.pen.width, 1.0);
}

TEST_F(GuideTest, GuidesDroppedWhileAGuideIsActiveLeaveItsHandlerOnItsGuide)
{
  canvas().mode->mouse(event(Handler::Mouse::LEFT_DOWN, {10, 50.2}, {10, 50.2}));
  ASSERT_NE(active(), nullptr);
  auto* target = dynamic_cast<editor::block::DropTarget*>(canvas().GetDropTarget());
  ASSERT_NE(target, nullptr);
  // Enough guides to move the list's storage several times.
  for (int i = 0; i < 100; ++i) target->add_guide(gx::Guide(gx::NaN, 300.0 + i, gx::Pen()));
  ASSERT_NE(active(), nullptr) << "a guide drop keeps the active handler";
  EXPECT_TRUE(active()->mouse(event(Handler::Mouse::DRAG, {10, 55.2}, {10, 50.2})));
  EXPECT_TRUE(active()->mouse(event(Handler::Mouse::LEFT_UP, {10, 55.2}, {10, 50.2})));
  EXPECT_DOUBLE_EQ(doc->guides()[0].y, 55.0);
  EXPECT_EQ(doc->guides().size(), 103u);
}

}  // namespace
