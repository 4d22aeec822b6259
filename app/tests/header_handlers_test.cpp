// The handlers of the header blocks on a document held by a real page: resizers, the rubber
// band and its group, the data menus through the UI service, glyph and legend handlers and
// the table's edge drags. The handlers are driven directly with mouse records; the selectors
// that make them are tested with the modes.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include <gx/gui/recording_graphics.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "command_steps.h"
#include "data/clipboard.h"
#include "dialog/iface/values.h"
#include "dialog/provider.h"
#include "editor/block/document_editor.h"
#include "editor/block/header/block_resizer.h"
#include "editor/block/header/glyph_handler.h"
#include "editor/block/header/struct_handler.h"
#include "editor/block/header/table_handler.h"
#include "editor/canvas.h"
#include "handler_gestures.h"

namespace {

using command_test::add;
using command_test::krx_form;
using command_test::StepsTest;
using Mouse = editor::Handler::Mouse;
namespace header = editor::block::header;

// A header holding a text, a picture, a 3 x 4 table, a glyph block and a legend, and a body
// whose rock column uses the catalogue's glyph "Sand".
std::unique_ptr<krb::Document> sample()
{
  auto doc = std::make_unique<krb::Document>();
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  doc->rock().insert(L"Rocks").insert(sand, nullptr);
  auto& head = add<krb::Header>(*doc);
  add<krb::HeaderText>(head, L"text").set_bounds({10, 10, 30, 10});
  add<krb::HeaderBitmap>(head, L"picture").set_bounds({50, 10, 20, 20});
  auto& table = add<krb::HeaderTable>(head);
  table.table().resize(3, 4);
  table.set_bounds({10, 40, 0, 0});
  add<krb::HeaderGlyph>(head, L"Sand", gx::Point2{15, 10}).set_bounds({80, 10, 0, 0});
  add<krb::HeaderLegend>(head).set_bounds({10, 80, 100, 50});
  auto& body = add<krb::Body>(*doc);
  body.set_depth({0, 100});
  auto& column = add<krb::BodyRock>(body);
  auto* payload = new krb::RockRange;
  payload->layers().append(krb::rock::Layer(L"Sand"));
  column.ranges().insert({10, 20}, gx::Range::EMPTY, payload);
  return doc;
}

class HeaderHandlers : public StepsTest {
 protected:
  void SetUp() override
  {
    StepsTest::SetUp();
    show(sample());
  }

  // The Structure-mode handler of a header block of sample() by its kind.
  editor::Handler* make(const std::string& kind)
  {
    if (kind == "text") return new header::text::ResizeHandler(&editor(), &text());
    if (kind == "picture") return new header::bitmap::ResizeHandler(&editor(), &picture());
    if (kind == "table") return new header::table::ResizeHandler(&editor(), &table());
    if (kind == "glyph") return new header::glyph::MoveHandler(&editor(), &glyph());
    return new header::legend::MoveHandler(&editor(), &legend());
  }
  static krb::Block& block_of(editor::Handler* h)
  {
    return *dynamic_cast<editor::block::BlockHandler&>(*h).block;
  }

  editor::block::DocumentEditor& editor() { return page->editor(); }
  editor::Canvas& canvas() { return *page->editor().canvas; }
  krb::Header& head() { return static_cast<krb::Header&>(page->document()[0]); }
  template <class T>
  T& block(std::size_t index)
  {
    return dynamic_cast<T&>(head()[index]);
  }
  krb::HeaderText& text() { return block<krb::HeaderText>(0); }
  krb::HeaderBitmap& picture() { return block<krb::HeaderBitmap>(1); }
  krb::HeaderTable& table() { return block<krb::HeaderTable>(2); }
  krb::HeaderGlyph& glyph() { return block<krb::HeaderGlyph>(3); }
  krb::HeaderLegend& legend() { return block<krb::HeaderLegend>(4); }

  // Makes h the canvas's active handler.
  template <class H>
  H* activate(H* h)
  {
    canvas().set_handler(h);
    return h;
  }
  // A press at from, a drag to `to` and the release there, each given to h; what the
  // release answered.
  static bool drag(editor::Handler& h, const gx::Point2& from, const gx::Point2& to)
  {
    return gui_test::drag_handler(h, from, to);
  }
  static Mouse at(int kind, const gx::Point2& point, const gx::Point2& press)
  {
    return gui_test::mouse_at(kind, point, press);
  }
  // Makes h the active handler and opens the canvas's menu through the UI service, answered
  // with `chosen`; the canvas runs the chosen command. The items shown, or "" when nothing
  // was offered and no menu showed.
  wxString popup(editor::Handler* h, int chosen, const gx::Point2& point = {0, 0})
  {
    activate(h);
    return gui_test::popup_canvas_menu(canvas(), ui, point, chosen);
  }
};

TEST_F(HeaderHandlers, AReleaseInsideABlockRecordsMovingWithTheBoundsUnchanged)
{
  for (const std::string kind : {"text", "picture", "table"}) {
    show(sample());
    editor::Handler* h = activate(make(kind));
    krb::Block& b = block_of(h);
    const gx::Rect bounds = b.bounds();
    const gx::Point2 inside{bounds.x + 1, bounds.y + 1};
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_DOWN, inside, inside))) << kind;
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, inside, inside))) << kind;
    expect_one_step(L"moving");
    EXPECT_EQ(b.bounds(), bounds) << kind;
    // A press away from every zone is left to the mode.
    const gx::Point2 away{bounds.x + bounds.w + 20, bounds.y};
    EXPECT_FALSE(h->mouse(at(Mouse::LEFT_DOWN, away, away))) << kind;
  }
}

TEST_F(HeaderHandlers, DragsMoveAndResizeOnTheSnapGrid)
{
  // The text at x = 10 dragged by 3.3 mm lands at 13.5 (step 0.5).
  auto* h = activate(new header::text::ResizeHandler(&editor(), &text()));
  drag(*h, {20, 15}, {23.3, 15});
  expect_one_step(L"moving");
  EXPECT_EQ(text().bounds(), gx::Rect(13.5, 10, 30, 10));
  // The next drag starts from the stored bounds.
  drag(*h, {20, 15}, {20, 17.1});
  EXPECT_EQ(text().bounds(), gx::Rect(13.5, 12, 30, 10));
}

TEST_F(HeaderHandlers, ATableResizedToSixtyByTwentyGetsEqualColumnsAndRows)
{
  const gx::Rect r = table().bounds();
  ASSERT_EQ(r, gx::Rect(10, 40, 36, 20));
  auto* h = activate(new header::table::ResizeHandler(&editor(), &table()));
  // The bottom-right corner is caught just outside the table.
  const double out = canvas().pick_tolerance() / 2;
  drag(*h, {r.x + r.w + out, r.y + r.h + out}, {70 + out, 60 + out});
  expect_one_step(L"moving");
  EXPECT_EQ(table().bounds(), gx::Rect(10, 40, 60, 20));
  EXPECT_EQ(table().widths().sizes, std::vector<double>(3, 20.0));
  EXPECT_EQ(table().heights().sizes, std::vector<double>(4, 5.0));
  EXPECT_EQ(table().widths().default_size, 20.0);
  EXPECT_EQ(table().heights().default_size, 5.0);
}

TEST_F(HeaderHandlers, MovingATableKeepsItsColumnWidths)
{
  table().widths().sizes = {10, 20, 6};
  table().update();
  auto* h = activate(new header::table::ResizeHandler(&editor(), &table()));
  drag(*h, {12, 42}, {22, 47});
  expect_one_step(L"moving");
  EXPECT_EQ(table().bounds(), gx::Rect(20, 45, 36, 20));
  EXPECT_EQ(table().widths().sizes, (std::vector<double>{10, 20, 6}));
}

TEST_F(HeaderHandlers, RemoveDeletesTheBlockAndLeavesNoActiveHandler)
{
  for (const std::string kind : {"text", "picture", "table", "glyph", "legend"}) {
    show(sample());
    editor::Handler* h = activate(make(kind));
    const krb::Block* removed = &block_of(h);
    EXPECT_TRUE(h->remove()) << kind;
    expect_one_step(L"removing");
    EXPECT_EQ(canvas().active, nullptr) << kind;
    EXPECT_EQ(head().count(), 4u) << kind;
    for (const krb::Block& b : head()) EXPECT_NE(&b, removed) << kind;
  }
  // A block without a parent: nothing.
  krb::HeaderText alone;
  header::text::ResizeHandler h(&editor(), &alone);
  EXPECT_FALSE(h.remove());
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(events(), 0);
}

TEST_F(HeaderHandlers, ADoubleClickOpensOnlyTheTextEditor)
{
  auto* picture_handler = activate(make("picture"));
  const gx::Point2 p{55, 15};
  EXPECT_FALSE(picture_handler->mouse(at(Mouse::LEFT_DCLICK, p, p)));
  EXPECT_TRUE(ui.shown().empty());
  auto* text_handler = activate(make("text"));
  ui.answer(wxID_CANCEL);
  EXPECT_TRUE(text_handler->mouse(at(Mouse::LEFT_DCLICK, {12, 12}, {12, 12})));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "dialog");
  EXPECT_EQ(steps(), 0u);
}

TEST_F(HeaderHandlers, TheZonesOfABlockPutTheInsideFirst)
{
  // The text spans (10, 10) to (40, 20).
  const double tol = canvas().pick_tolerance();
  struct Case {
    gx::Point2 p;
    int side;
  };
  const Case cases[] = {
      {{11, 11}, gx::gui::RectHandler::INSIDE},
      {{40, 15}, gx::gui::RectHandler::INSIDE},
      {{40 + tol / 2, 15}, gx::gui::RectHandler::RIGHT},
      {{40 + tol / 2, 20 + tol / 2}, gx::gui::RectHandler::RIGHT_BOTTOM},
      {{10 - tol / 2, 10 - tol / 2}, gx::gui::RectHandler::LEFT_TOP},
      {{40 + 2 * tol, 15}, gx::gui::RectHandler::NONE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(header::resize_side(&editor(), text(), c.p), c.side) << c.p.x << ", " << c.p.y;
}

TEST_F(HeaderHandlers, TheStructureMenuAddsBlocksAtItsPoint)
{
  EXPECT_EQ(popup(new header::StructHandler(&editor(), &head()), 6001, {60, 50}),
            "Import\n-\nAdd text\nAdd table\nAdd legend\nAdd image\n-\nRename\n[x] Border");
  EXPECT_EQ(steps(), 1u);
  ASSERT_EQ(head().count(), 6u);
  const gx::Rect r = head()[5].bounds();
  EXPECT_NEAR(r.x + r.w / 2, 60, 1e-9);
  EXPECT_NEAR(r.y + r.h / 2, 50, 1e-9);
}

TEST_F(HeaderHandlers, TextFontAlwaysRecordsAStepAndUnwrapsTheText)
{
  auto* h = activate(new header::text::ResizeHandler(&editor(), &text()));
  const std::string before = krx_form(page->document());
  h->set_font(text().font());
  expect_one_step(L"changing font");
  EXPECT_EQ(krx_form(page->document()), before);

  text().formated().width = 20;
  gx::Font bold = text().font();
  bold.bold = true;
  h->set_font(bold);
  EXPECT_EQ(text().formated().width, -1);
  EXPECT_TRUE(text().font().bold);
}

TEST_F(HeaderHandlers, ARubberBandInAnyDirectionPicksTheBlocksItTouches)
{
  // The text spans (10, 10) to (40, 20), the picture (50, 10) to (70, 30).
  struct Case {
    gx::Point2 from, to;
    std::vector<std::wstring> picked;
  };
  const Case cases[] = {
      {{5, 5}, {45, 25}, {L"text"}},
      {{45, 25}, {5, 5}, {L"text"}},
      {{45, 5}, {5, 25}, {L"text"}},
      {{5, 25}, {45, 5}, {L"text"}},
      {{40, 5}, {50, 8}, {}},
      {{40, 12}, {50, 14}, {L"text", L"picture"}},  // touching both edges
      {{42, 32}, {48, 38}, {}},
  };
  for (const Case& c : cases) {
    show(sample());
    auto* h = activate(new header::StructHandler(&editor(), &head()));
    h->mouse(at(Mouse::LEFT_DOWN, c.from, c.from));
    h->mouse(at(Mouse::DRAG, c.to, c.from));
    std::vector<std::wstring> names;
    for (const krb::Block* b : h->blocks_in_band()) names.push_back(b->name());
    EXPECT_EQ(names, c.picked) << c.from.x << ", " << c.from.y;
    EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, c.to, c.from)));
    if (c.picked.empty()) {
      EXPECT_EQ(canvas().active, h);
      EXPECT_TRUE(std::isnan(h->band.x));
    } else {
      auto* group = dynamic_cast<header::GroupHandler*>(canvas().active);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->blocks.size(), c.picked.size());
    }
    EXPECT_EQ(steps(), 0u);
  }
}

TEST_F(HeaderHandlers, AGroupMovesBySnappedStepsAndIsRemovedInOneStep)
{
  auto* group = activate(new header::GroupHandler(&editor(), {&text(), &picture()}));
  // Below half a step: nothing.
  EXPECT_FALSE(drag(*group, {20, 15}, {20.2, 14.76}));
  EXPECT_EQ(steps(), 0u);
  EXPECT_EQ(events(), 0);
  // A press outside the picked blocks is left to the mode.
  EXPECT_FALSE(group->mouse(at(Mouse::LEFT_DOWN, {45, 15}, {45, 15})));

  EXPECT_TRUE(drag(*group, {20, 15}, {23.3, 16.2}));
  expect_one_step(L"moving");
  EXPECT_EQ(text().bounds(), gx::Rect(13.5, 11, 30, 10));
  EXPECT_EQ(picture().bounds(), gx::Rect(53.5, 11, 20, 20));
  EXPECT_EQ(group->offset.x, 0.0);

  EXPECT_TRUE(group->remove());
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(action::undo_name(), L"removing");
  EXPECT_EQ(events(), 1);
  EXPECT_EQ(head().count(), 3u);
  EXPECT_NE(dynamic_cast<krb::HeaderTable*>(&head()[0]), nullptr);
  EXPECT_FALSE(group->remove());
  EXPECT_EQ(steps(), 2u);
}

TEST_F(HeaderHandlers, TheDataMenuOffersWhatTheDocumentAndClipboardHold)
{
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  ASSERT_FALSE(data::clipboard_supports(wxDF_UNICODETEXT));
  auto* h = new header::DataHandler(&editor(), &head());
  EXPECT_EQ(popup(h, wxID_NONE), "Import\n-\nEdit parameters\n-\nSet max depth");

  page->document().values().set_value(L"well", L"1");
  data::copy_text(L"x");
  EXPECT_EQ(popup(h, wxID_NONE), "Import\n-\nCopy\nPaste\n-\nEdit parameters\n-\nSet max depth");

  // Only the chosen branch runs: the parameters dialog, confirmed, and nothing else.
  struct Parameters : dialog::Values {
    void set_up(const krb::KeyValues&) override {}
    int show_modal() override { return wxID_OK; }
    krb::KeyValues values() const override { return {}; }
  };
  {
    const dialog::ScopedProvider<dialog::Values> parameters(
        [](wxWindow*) { return std::make_unique<Parameters>(); });
    popup(h, 6003);
  }
  expect_one_step(L"changing values");
  EXPECT_EQ(ui.shown().size(), 3u);

  // Without a body, no separator and no "Set max depth".
  auto doc = std::make_unique<krb::Document>();
  auto& other = add<krb::Header>(*doc);
  show(std::move(doc));
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  EXPECT_EQ(popup(new header::DataHandler(&editor(), &other), wxID_NONE),
            "Import\n-\nEdit parameters");

  // Outside a document nothing is offered and no menu shows.
  krb::Header loose;
  EXPECT_EQ(popup(new header::DataHandler(&editor(), &loose), wxID_NONE), "");
  EXPECT_EQ(ui.shown().size(), 4u);
  canvas().set_handler(nullptr);
}

TEST_F(HeaderHandlers, ACheckMarkOfTheBuildPassIsIgnoredWhenTheCommandRuns)
{
  ASSERT_TRUE(glyph().border());
  EXPECT_EQ(popup(new header::glyph::MoveHandler(&editor(), &glyph()), 6001),
            "Icon size\n[x] Border\n-\nRemove");
  EXPECT_FALSE(glyph().border());
  expect_one_step(L"changing border");
}

TEST_F(HeaderHandlers, GlyphsMoveOnlyWhenTheSnappedPlaceChanges)
{
  glyph().set_bounds({80.2, 10, glyph().bounds().w, glyph().bounds().h});
  const gx::Rect start = glyph().bounds();
  auto* h = activate(new header::glyph::MoveHandler(&editor(), &glyph()));
  // Off the grid: the first drag lands on it, and the release records the step.
  drag(*h, {81, 11}, {80.9, 11});
  expect_one_step(L"moving");
  EXPECT_EQ(glyph().bounds(), gx::Rect(80, 10, start.w, start.h));
  // On the grid by less than half a step: nothing.
  drag(*h, {81, 11}, {81.2, 11.2});
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(events(), 0);
  // The glyph's frame follows the drag; the legend's stays in place.
  h->mouse(at(Mouse::DRAG, {83, 11}, {81, 11}));
  gx::gui::RecordingGraphics g;
  h->draw(g);
  EXPECT_NE(g.text().find(gx::gui::RecordingGraphics::str(gx::Rect(82, 10, start.w, start.h))),
            std::string::npos)
      << g.text();
  auto* lh = activate(new header::legend::MoveHandler(&editor(), &legend()));
  const gx::Rect where = legend().bounds();
  lh->mouse(at(Mouse::DRAG, {50, 90}, {20, 85}));
  g.clear();
  lh->draw(g);
  EXPECT_NE(g.text().find(gx::gui::RecordingGraphics::str(where)), std::string::npos) << g.text();
}

TEST_F(HeaderHandlers, LegendFontsChangeTogetherInOneStep)
{
  auto* h = activate(new header::legend::MoveHandler(&editor(), &legend()));
  gx::Font font = legend().font();
  font.size = 14;
  font.italic = true;
  h->set_font(font);
  expect_one_step(L"changing font");
  EXPECT_TRUE(legend().font().equal(font));
  EXPECT_TRUE(legend().group_font().equal(font));
  // The layout aligns the glyph font its own way.
  EXPECT_EQ(legend().glyph_font().size, 14);
  EXPECT_TRUE(legend().glyph_font().italic);
  EXPECT_TRUE(h->font().equal(font));
}

TEST_F(HeaderHandlers, RemovingALegendItemClearsItsLegendFlag)
{
  // The update put one item, Sand, into the legend.
  krb::HeaderGlyph* item = nullptr;
  for (krb::Block& column : legend())
    for (krb::Block& entry : column)
      if (auto* g = dynamic_cast<krb::HeaderGlyph*>(&entry)) item = g;
  ASSERT_NE(item, nullptr);
  const gx::Rect r = item->bounds();
  EXPECT_EQ(header::legend::make_glyph_handler(&editor(), &legend(), {r.x - 1, r.y - 1}), nullptr);
  editor::Handler* h = header::legend::make_glyph_handler(&editor(), &legend(), {r.x + 1, r.y + 1});
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(popup(h, wxID_REMOVE), "Remove");
  expect_one_step(L"Changing glyph");
  const krb::rock::Glyph* sand = page->document().rock().find_glyph(L"Sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_FALSE(sand->legend());
  EXPECT_EQ(canvas().active, nullptr);

  // An item whose glyph the catalogue lacks: nothing.
  krb::HeaderGlyph stray(L"Nothing", {15, 10});
  header::legend::GlyphHandler none(&editor(), &stray);
  EXPECT_FALSE(none.remove());
  EXPECT_EQ(steps(), 1u);
}

TEST_F(HeaderHandlers, ATableEdgeDragShowsAndStoresTheSnappedWidth)
{
  // Columns of 12 mm from x = 10: boundaries at 22, 34 and 46; rows of 5 mm from y = 40.
  const double tol = canvas().pick_tolerance();
  EXPECT_EQ(header::table::make_col_resizer(&editor(), &table(), {30, 45}), nullptr);
  EXPECT_EQ(header::table::make_col_resizer(&editor(), &table(), {5, 45}), nullptr);
  auto* row = dynamic_cast<header::table::ResizeRowHandler*>(
      header::table::make_row_resizer(&editor(), &table(), {30, 50 - tol / 2}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->index, 1u);
  delete row;
  auto* last = dynamic_cast<header::table::ResizeColHandler*>(
      header::table::make_col_resizer(&editor(), &table(), {46, 45}));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->index, 2u);
  delete last;

  auto* h = activate(dynamic_cast<header::table::ResizeColHandler*>(
      header::table::make_col_resizer(&editor(), &table(), {22 - tol / 2, 45})));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->index, 0u);
  // A click on an edge of the grid changes nothing.
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {22, 45}, {22, 45})));
  EXPECT_EQ(steps(), 0u);

  struct Case {
    double dx;
    const char* label;
  };
  // The snapped width, or the old one while the new would be 1 mm or less.
  const Case cases[] = {{3.3, "\"15.5 mm\""}, {-10.6, "\"1.5 mm\""}, {-11.2, "\"12 mm\""}};
  for (const Case& c : cases) {
    h->mouse(at(Mouse::DRAG, {22 + c.dx, 47}, {22, 45}));
    gx::gui::RecordingGraphics g;
    h->draw(g);
    EXPECT_NE(g.text().find(c.label), std::string::npos) << g.text();
  }
  // A move hides the label.
  h->mouse(at(Mouse::MOVE, {30, 47}, {22, 45}));
  gx::gui::RecordingGraphics g;
  h->draw(g);
  EXPECT_EQ(g.count("draw_text"), 0u);

  EXPECT_TRUE(drag(*h, {22, 45}, {25.3, 45}));
  expect_one_step(L"moving");
  EXPECT_EQ(table().widths().sizes, (std::vector<double>{15.5, 12, 12}));
  EXPECT_EQ(table().bounds(), gx::Rect(10, 40, 39.5, 20));
  EXPECT_EQ(h->delta, 0.0);
}

}  // namespace
