// The rock column's handlers in Data mode: its menu, the interval's layer items, the picked
// glyph picture (drag, delete) and the edge's own pen.

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include <gx/gui/recording_graphics.h>
#include <gx/shape2/shape.h>
#include <krb/block/body_rock.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include <krb/range/payloads.h>

#include "body_columns_fixture.h"
#include "editor/block/body/rock/kind.h"
#include "editor/block/body/rock/rock_handlers.h"

namespace {

using namespace columns_test;
namespace rock = editor::block::body::rock;

// A 4 x 4 mm picture glyph of the given layout style.
std::unique_ptr<krb::rock::Glyph> picture(const std::wstring& name,
                                          krb::rock::ImageGlyph::Style style)
{
  auto glyph = std::make_unique<krb::rock::ShapeGlyph>(name);
  gx::shape2::Group image;
  image.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 4, 4}, gx::Pen(),
                                                     gx::Brush(gx::Color::BLACK)));
  glyph->set_image(image);
  glyph->set_style(style);
  return glyph;
}

krb::rock::Layer layer(const std::wstring& name, std::vector<gx::Point2> positions)
{
  krb::rock::Layer l(name);
  for (const gx::Point2& p : positions) l.push_back(p);
  return l;
}

// A 40 mm rock column with two intervals (10-30 m with the given layers, 30-50 m empty);
// the catalogue holds the pictures "Stone" (movable), "Shell" (random), "Tile" (grid) and
// the fill "Sand".
std::unique_ptr<krb::Document> rock_sheet(std::vector<krb::rock::Layer> layers)
{
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  using Style = krb::rock::ImageGlyph::Style;
  krb::rock::Group& group = doc->rock().insert(L"Rocks");
  std::unique_ptr<krb::rock::Glyph> glyphs[] = {picture(L"Stone", Style::movable),
                                                picture(L"Shell", Style::random),
                                                picture(L"Tile", Style::grid)};
  for (auto& g : glyphs) group.insert(g, nullptr);
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  group.insert(sand, nullptr);
  auto& column = add<krb::BodyRock>(*body);
  column.set_size(40);
  auto* payload = new krb::RockRange;
  for (const krb::rock::Layer& l : layers) payload->layers().append(l);
  column.ranges().insert({10, 30}, gx::Range::EMPTY, payload);
  column.ranges().insert({30, 50}, gx::Range::EMPTY, new krb::RockRange);
  return doc;
}

class RockHandlers : public ColumnsTest {
 protected:
  krb::BodyRock& column() { return track<krb::BodyRock>(0); }
  gx::floating::Range& interval() { return *column().ranges().first_range(); }
  krb::RockRange& payload() { return dynamic_cast<krb::RockRange&>(*interval().data()); }
  // The page point of a picture position of the first interval.
  gx::Point2 page_of(const gx::Point2& offset)
  {
    const gx::Rect& b = column().bounds();
    return {b.x + b.w / 2 + offset.x, (y_of(column(), 10) + y_of(column(), 30)) / 2 + offset.y};
  }
  editor::Handler* glyph_at(const gx::Point2& point)
  {
    return editor::block::body::rock::Kind().glyph_handler(&editor(), column(), interval(), point,
                                                           canvas().pick_tolerance());
  }
};

TEST_F(RockHandlers, TheColumnMenuFollowsTheDataAndTheClipboard)
{
  struct Case {
    bool data, text;
    const char* items;
  };
  const Case cases[] = {
      {false, false, "Import"},
      {false, true, "Import\n-\nPaste"},
      {true, false,
       "Import\nExport\n-\nCopy\n-\nClear\n-\nFind and replace\nDistribute\nUndistribute"},
      {true, true,
       "Import\nExport\n-\nCopy\nPaste\n-\nClear\n-\nFind and replace\nDistribute\nUndistribute"},
  };
  for (const Case& c : cases) {
    show(rock_sheet({}));
    if (!c.data) column().ranges().clear();
    set_clipboard_text(c.text);
    EXPECT_EQ(popup(new rock::DataHandler(&editor(), &column()), wxID_NONE), c.items)
        << c.data << c.text;
  }
}

TEST_F(RockHandlers, ImportAndClearInstallAFreshDataHandlerEvenWhenCancelled)
{
  set_clipboard_text(true);
  struct Case {
    int id;
    bool file_dialog;  // cancelled
    bool fresh;
  };
  const Case cases[] = {
      {5999, true, true},
      {6003, false, true},
      {6005, false, false},
  };
  for (const Case& c : cases) {
    show(rock_sheet({layer(L"Stone", {{0, 0}})}));
    auto* h = new rock::RangeHandler(&editor(), &column(), &interval());
    popup(h, c.id, {0, 0}, [&] {
      if (c.file_dialog) ui.answer(wxID_CANCEL);
    });
    auto* now = dynamic_cast<rock::DataHandler*>(active());
    ASSERT_NE(now, nullptr) << c.id;
    EXPECT_EQ(now->rock, &column());
    EXPECT_EQ(now != h, c.fresh) << c.id;
    if (c.fresh) {
      EXPECT_EQ(dynamic_cast<rock::RangeHandler*>(now), nullptr) << c.id;
    }
  }
}

TEST_F(RockHandlers, EveryLayerOfAnIntervalGetsItsRemoveItemAfterTheColumnMenu)
{
  show(rock_sheet({layer(L"Stone", {{0, 0}}), layer(L"Sand", {}), layer(L"Shell", {{5, 5}})}));
  set_clipboard_text(false);
  EXPECT_EQ(popup(new rock::RangeHandler(&editor(), &column(), &interval()), 6009),
            "Import\nExport\n-\nCopy\n-\nClear\n-\nFind and replace\nDistribute\nUndistribute\n"
            "-\nRemove Stone\nRemove Sand\nRemove Shell");
  expect_one_step(L"removing");
  ASSERT_EQ(payload().layers().size(), 2u);
  EXPECT_EQ(payload().layers().begin()->name(), L"Stone");
  EXPECT_EQ((payload().layers().begin() + 1)->name(), L"Shell");
  EXPECT_NE(dynamic_cast<rock::DataHandler*>(active()), nullptr);
  // An interval without layers shows the column menu alone.
  auto* empty = new rock::RangeHandler(&editor(), &column(), column().ranges().last_range());
  EXPECT_EQ(popup(empty, wxID_NONE),
            "Import\nExport\n-\nCopy\n-\nClear\n-\nFind and replace\nDistribute\nUndistribute");
}

TEST_F(RockHandlers, OnlyPicturesPlacedOneByOneArePickedEarlierLayersAndLowerIndicesFirst)
{
  // Stone and Shell overlap at the centre; Tile (grid) lies everywhere but is never picked.
  show(rock_sheet(
      {layer(L"Tile", {}), layer(L"Shell", {{10, 0}, {1, 0}}), layer(L"Stone", {{0, 0}})}));
  struct Case {
    gx::Point2 offset;
    const wchar_t* layer;  // null: no picture
    int index;
  };
  const Case cases[] = {
      {{0, 0}, L"Shell", 1},  // Shell's second picture overlaps Stone: the earlier layer wins
      {{10, 0}, L"Shell", 0},
      {{-2.5, 0}, L"Stone", 0},
      {{-15, 6}, nullptr, -1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<editor::Handler> h(glyph_at(page_of(c.offset)));
    auto* g = dynamic_cast<rock::GlyphHandler*>(h.get());
    if (!c.layer) {
      EXPECT_EQ(h, nullptr) << c.offset.x;
      continue;
    }
    ASSERT_NE(g, nullptr) << c.offset.x;
    EXPECT_EQ(g->glyph.layer->name(), c.layer) << c.offset.x;
    EXPECT_EQ(g->glyph.index, c.index) << c.offset.x;
  }
  // A rectangle of an unknown glyph is empty: an unbound layer is never picked.
  show(rock_sheet({layer(L"Nowhere", {{0, 0}})}));
  EXPECT_EQ(std::unique_ptr<editor::Handler>(glyph_at(page_of({0, 0}))), nullptr);
}

TEST_F(RockHandlers, APictureDraggedMovesByTheOffsetAndAClickRecordsNothing)
{
  show(rock_sheet({layer(L"Stone", {{0, 0}})}));
  const gx::Point2 from = page_of({0, 0});
  auto* h = activate(dynamic_cast<rock::GlyphHandler*>(glyph_at(from)));
  ASSERT_NE(h, nullptr);
  const std::string before = command_test::krx_form(page->document());
  h->mouse(at(Mouse::LEFT_DOWN, from, from));
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, from, from)));
  expect_nothing(before);
  h->mouse(at(Mouse::DRAG, {from.x + 3, from.y - 2}, from));
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {from.x + 3, from.y - 2}, from)));
  expect_one_step(L"moving");
  EXPECT_EQ((*payload().layers().begin())[0], gx::Point2(3, -2));
}

TEST_F(RockHandlers, DeletingTheLastPictureRemovesThatLayerAndItsItem)
{
  // The second layer holds one picture; removing it takes that layer, not the first one.
  show(rock_sheet({layer(L"Shell", {{10, 0}}), layer(L"Stone", {{-10, 0}})}));
  auto* h = activate(dynamic_cast<rock::GlyphHandler*>(glyph_at(page_of({-10, 0}))));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->glyph.layer->name(), L"Stone");
  EXPECT_TRUE(h->remove());
  expect_one_step(L"removing");
  ASSERT_EQ(payload().layers().size(), 1u);
  EXPECT_EQ(payload().layers().begin()->name(), L"Shell");
  auto* next = dynamic_cast<rock::RangeHandler*>(active());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->range, &interval());
  set_clipboard_text(false);
  EXPECT_TRUE(popup(next, wxID_NONE).EndsWith("-\nRemove Shell"));
}

TEST_F(RockHandlers, AnEdgeKeepsTheDocumentPenUntilItsFirstPen)
{
  show(rock_sheet({}));
  gx::floating::Edge* first = column().ranges().first_edge();
  gx::floating::Edge* second = first->next_edge();
  auto* h = activate(new rock::VisibleEdgeHandler(&editor(), &column(), second));
  EXPECT_EQ(h->pen(), page->document().pen());
  gx::Pen red = page->document().pen();
  red.color = gx::Color::RED;
  h->set_pen(red);
  expect_one_step(L"changing pen style");
  auto* own = dynamic_cast<krb::PenEdge*>(second->data());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(h->pen(), red);
  EXPECT_EQ(first->data(), nullptr);
  // The second pen changes the same payload in place.
  red.width = 0.7;
  h->set_pen(red);
  EXPECT_EQ(second->data(), own);
  EXPECT_EQ(own->pen(), red);
  // The edge offers no menu of its own.
  set_clipboard_text(false);
  EXPECT_EQ(popup(new rock::VisibleEdgeHandler(&editor(), &column(), first), wxID_NONE), "");
}

TEST_F(RockHandlers, ADraggedEdgeIsDrawnAtTheDraggedDepthOverTheUntouchedPage)
{
  show(rock_sheet({}));
  canvas().snap_step = 0.5;
  gx::floating::Edge* edge = column().ranges().first_edge()->next_edge();  // at 30 m
  gx::Pen own = page->document().pen();
  own.color = gx::Color::RED;
  edge->set(new krb::PenEdge(own));
  canvas().Refresh(false);
  canvas().Update();
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().buffer_valid(); }));

  const gx::Rect b = column().bounds();
  const double y = y_of(column(), 30);
  const gx::Point2 press{b.x + b.w / 2, y};
  auto* h = activate(new rock::VisibleEdgeHandler(&editor(), &column(), edge));
  h->mouse(at(Mouse::LEFT_DOWN, press, press));
  EXPECT_TRUE(h->mouse(at(Mouse::DRAG, {press.x + 7, y + 4.2}, press)));
  canvas().Update();
  gui_test::process_events();
  // The drag repaints the handler over the kept page: the page is not painted again and the
  // edge is where it was.
  EXPECT_TRUE(canvas().buffer_valid());
  EXPECT_EQ(edge->value(), 30);
  EXPECT_EQ(edge->delta(), 0);

  // The outline from the true depth at the track's sides to the dragged depth (snapped) inside
  // them, one polyline drawn with the pen the canvas gave.
  struct Outline : gx::gui::RecordingGraphics {
    void draw_polyline(const gx::Points2& points, bool smooth) override
    {
      drawn = points;
      RecordingGraphics::draw_polyline(points, smooth);
    }
    gx::Points2 drawn;
  } g;
  h->draw(g);
  ASSERT_EQ(g.drawing().size(), 1u) << g.text();
  EXPECT_EQ(g.drawing()[0].rfind("draw_polyline(", 0), 0u) << g.text();
  const double shown = std::round((y + 4.2) / 0.5) * 0.5;
  const double dx = column().edge_width();
  const gx::Point2 expected[] = {
      {b.x, y}, {b.x + dx, shown}, {b.x + b.w - dx, shown}, {b.x + b.w, y}};
  ASSERT_EQ(g.drawn.size(), std::size(expected));
  for (std::size_t i = 0; i < g.drawn.size(); ++i) {
    EXPECT_NEAR(g.drawn[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(g.drawn[i].y, expected[i].y, 1e-9) << i;
  }
  // The edge keeps its own pen for the page.
  EXPECT_EQ(h->pen(), own);
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, {press.x + 7, y + 4.2}, press)));
  expect_one_step(L"moving");
  EXPECT_NEAR(column().scaler().to_mm(edge->value() + edge->delta()), shown, 1e-6);
}

}  // namespace
