// A rock column read from a krx file whose intervals name glyphs the catalogue lacks (in
// several letter cases, empty), and a picture position that is no number: hovering, dragging,
// the interval menus and Delete go through the real canvas and only touch what they should.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>

#include <gx/shape2/shape.h>
#include <io/storage.h>
#include <krb/block/body_rock.h>
#include <krb/fmt/krx/krx.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/document.h"
#include "body_columns_fixture.h"
#include "editor/block/body/rock/rock_handlers.h"
#include "editor/block/mode/mode.h"

namespace {

using namespace columns_test;
namespace rock = editor::block::body::rock;

// Every stream of the storage and its sub-storages with each (from, to) replaced; how many
// replacements were made.
int replace_in(const io::Storage& storage,
               const std::vector<std::pair<std::string, std::string>>& edits)
{
  int made = 0;
  for (const auto& stream : storage.streams()) {
    std::string text(stream->bytes().begin(), stream->bytes().end());
    for (const auto& [from, to] : edits)
      for (std::size_t at = text.find(from); at != std::string::npos;
           at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++made;
      }
    stream->bytes().assign(text.begin(), text.end());
  }
  for (const auto& sub : storage.storages()) made += replace_in(*sub, edits);
  return made;
}

krb::rock::Layer layer(const std::wstring& name, std::vector<gx::Point2> positions)
{
  krb::rock::Layer l(name);
  for (const gx::Point2& p : positions) l.push_back(p);
  return l;
}

// A 40 mm rock column in a krx file whose catalogue holds the movable 4 x 4 mm picture
// "Stone" and the fill "Sand". Its intervals, as written and then edited in the file:
//   10-30 m: "Nowhere" at (-10, 0), "NOWHERE" at (10, 0), "sTONE" at (0, 0);
//   30-50 m: "" at (0, 0), "Gone" at (5, 5);
//   50-70 m: "Stone" at (x "nan", y "1e400").
std::wstring bad_rock_file()
{
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  krb::rock::Group& group = doc->rock().insert(L"Rocks");
  auto stone = std::make_unique<krb::rock::ShapeGlyph>(L"Stone");
  gx::shape2::Group image;
  image.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 4, 4}, gx::Pen(),
                                                     gx::Brush(gx::Color::BLACK)));
  stone->set_image(image);
  stone->set_style(krb::rock::ImageGlyph::Style::movable);
  std::unique_ptr<krb::rock::Glyph> g = std::move(stone);
  group.insert(g, nullptr);
  g = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  group.insert(g, nullptr);

  auto& column = add<krb::BodyRock>(*body);
  column.set_size(40);
  // Placeholder names: the list would merge the names that differ only in case.
  const std::vector<std::vector<krb::rock::Layer>> intervals = {
      {layer(L"Q1", {{-10, 0}}), layer(L"Q2", {{10, 0}}), layer(L"Q3", {{0, 0}})},
      {layer(L"Q4", {{0, 0}}), layer(L"Q5", {{5, 5}})},
      {layer(L"Q6", {{7.25, 7.75}})}};
  double from = 10;
  for (const auto& layers : intervals) {
    auto* payload = new krb::RockRange;
    for (const krb::rock::Layer& l : layers) payload->layers().append(l);
    column.ranges().insert({from, from + 20}, gx::Range::EMPTY, payload);
    from += 20;
  }
  const std::wstring path =
      (testing_support::scratch_dir("rock_file_input") / "unknown_glyphs.krx").wstring();
  krb::fmt::krx::Writer writer;
  writer.document(*doc);
  writer.save(path);

  io::Storage file;
  file.load_zip(path);
  const int made = replace_in(file, {{"\"Q1\"", "\"Nowhere\""},
                                     {"\"Q2\"", "\"NOWHERE\""},
                                     {"\"Q3\"", "\"sTONE\""},
                                     {"\"Q4\"", "\"\""},
                                     {"\"Q5\"", "\"Gone\""},
                                     {"\"Q6\"", "\"Stone\""},
                                     {"\"7.25\"", "\"nan\""},
                                     {"\"7.75\"", "\"1e400\""}});
  EXPECT_EQ(made, 8) << "the file no longer holds the names and numbers as written";
  file.save_zip(path);
  return path;
}

class RockFileInput : public ColumnsTest {
 protected:
  void SetUp() override
  {
    ColumnsTest::SetUp();
    // The position's numbers that do not read open as 0, which one box tells.
    ui.answer(wxOK);
    show(action::load_document(bad_rock_file(), true));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Parts left out");
    EXPECT_NE(
        ui.shown()[0].message.find("'x' of b/data/r[3]/l/p is not a number: 'nan'; read as 0\n"
                                   "blocks/body_rock_1.xml: 'y' of b/data/r[3]/l/p is not a "
                                   "number: '1e400'; read as 0"),
        wxString::npos)
        << ui.shown()[0].message;
    editor().set_mode(editor::block::DocumentEditor::DataMode);
  }
  krb::BodyRock& column() { return track<krb::BodyRock>(0); }
  // Interval n: 10-30, 30-50 or 50-70 m.
  gx::floating::Range& interval(int n) { return *column().ranges().find_range_border(20 + 20 * n); }
  krb::RockRange& payload(int n) { return dynamic_cast<krb::RockRange&>(*interval(n).data()); }
  // The page point of a picture position of interval n.
  gx::Point2 page_of(int n, const gx::Point2& offset)
  {
    const gx::Rect& b = column().bounds();
    const gx::Range d = interval(n).borders();
    return {b.x + b.w / 2 + offset.x,
            (y_of(column(), d.min) + y_of(column(), d.max)) / 2 + offset.y};
  }

  // Mouse events as the toolkit sends them to the canvas at a page point.
  void send(const wxEventType type, const gx::Point2& p, const bool left_down = false)
  {
    const gx::gui::Transform& t = canvas().transform;
    wxMouseEvent event(type);
    event.m_leftDown = left_down;
    event.SetEventObject(&canvas());
    event.SetPosition(wxPoint(static_cast<int>(std::lround(t.view.x + t.zoom * t.ppm.x * p.x)),
                              static_cast<int>(std::lround(t.view.y + t.zoom * t.ppm.y * p.y))));
    canvas().GetEventHandler()->ProcessEvent(event);
  }
  void press_delete()
  {
    wxKeyEvent event(wxEVT_KEY_UP);
    event.m_keyCode = WXK_DELETE;
    event.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(event);
  }
  // The handler the data mode offers at p.
  editor::Handler* hover_at(const gx::Point2& p)
  {
    send(wxEVT_MOTION, p);
    auto* mode = dynamic_cast<editor::block::mode::Mode*>(canvas().mode);
    return mode ? mode->hover.get() : nullptr;
  }
  // A press at from, a drag to to and the release there.
  void drag(const gx::Point2& from, const gx::Point2& to)
  {
    send(wxEVT_MOTION, from);
    send(wxEVT_LEFT_DOWN, from, true);
    send(wxEVT_MOTION, to, true);
    send(wxEVT_LEFT_UP, to);
    gui_test::process_events();
  }
};

TEST_F(RockFileInput, UnknownNamesStayUnboundAndSpellingsOfOneNameJoin)
{
  struct Case {
    int interval;
    const char* items;  // the layer items of the interval's popup
  };
  const Case cases[] = {
      {0,
       "Remove Nowhere\nRemove Stone"},  // merged ignoring case; bound in the catalogue's spelling
      {1, "Remove Gone"},                // the empty name is gone
      {2, "Remove Stone"},
  };
  set_clipboard_text(false);
  for (const Case& c : cases) {
    const wxString shown =
        popup(new rock::RangeHandler(&editor(), &column(), &interval(c.interval)), wxID_NONE);
    EXPECT_TRUE(shown.EndsWith(wxString("Undistribute\n-\n") + c.items)) << shown;
  }
  const krb::rock::Layer& unknown = *payload(0).layers().begin();
  EXPECT_EQ(unknown.glyph(), nullptr);
  EXPECT_EQ(unknown.size(), 2u);
  EXPECT_NE((payload(0).layers().begin() + 1)->glyph(), nullptr);
}

TEST_F(RockFileInput, HoverPicksOnlyTheBoundPictureAndNeverAnUnknownOne)
{
  struct Case {
    int interval;
    gx::Point2 offset;
    const wchar_t* picture;  // the layer of the glyph handler; null: the interval's handler
  };
  const Case cases[] = {
      {0, {-10, 0}, nullptr}, {0, {10, 0}, nullptr}, {0, {0, 0}, L"Stone"},
      {1, {0, 0}, nullptr},   {1, {5, 5}, nullptr},
  };
  for (const Case& c : cases) {
    editor::Handler* h = hover_at(page_of(c.interval, c.offset));
    auto* range = dynamic_cast<rock::RangeHandler*>(h);
    ASSERT_NE(range, nullptr) << c.interval << " " << c.offset.x;
    EXPECT_EQ(range->range, &interval(c.interval));
    auto* glyph = dynamic_cast<rock::GlyphHandler*>(h);
    EXPECT_EQ(glyph != nullptr, c.picture != nullptr) << c.interval << " " << c.offset.x;
    if (glyph && c.picture) {
      EXPECT_EQ(glyph->glyph.layer->name(), c.picture);
    }
  }
  // The whole column swept: every offer is the column's, any picture a finite rectangle.
  const gx::Rect& b = column().bounds();
  for (double y = y_of(column(), 5); y < y_of(column(), 75); y += 3.7)
    for (double x = b.x + 0.5; x < b.x + b.w; x += 3.7) {
      editor::Handler* h = hover_at({x, y});
      ASSERT_NE(h, nullptr) << x << ", " << y;
      if (auto* glyph = dynamic_cast<rock::GlyphHandler*>(h)) {
        const gx::Rect r = glyph->glyph.rect();
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) &&
                    std::isfinite(r.h))
            << glyph->glyph.layer->name();
      }
    }
}

TEST_F(RockFileInput, DraggingAnUnknownPictureDoesNothingAndTheBoundOneMoves)
{
  const std::string before = command_test::krx_form(page->document());
  drag(page_of(0, {-10, 0}), page_of(0, {-7, 2}));
  drag(page_of(1, {5, 5}), page_of(1, {8, 5}));
  expect_nothing(before);

  drag(page_of(0, {0, 0}), page_of(0, {3, 0}));
  expect_one_step(L"moving");
  const krb::rock::Layer& stone = *(payload(0).layers().begin() + 1);
  ASSERT_EQ(stone.size(), 1u);
  EXPECT_NEAR(stone[0].x, 3, 0.5);
  EXPECT_EQ(payload(0).layers().begin()->size(), 2u);  // the unknown layer kept its places
}

TEST_F(RockFileInput, DeleteAndTheRemoveItemsTakeOnlyTheLayerMeant)
{
  // Delete over an unknown picture: the interval's handler has nothing to delete.
  const std::string before = command_test::krx_form(page->document());
  send(wxEVT_MOTION, page_of(1, {5, 5}));
  send(wxEVT_LEFT_DOWN, page_of(1, {5, 5}), true);
  send(wxEVT_LEFT_UP, page_of(1, {5, 5}));
  ASSERT_NE(dynamic_cast<rock::RangeHandler*>(active()), nullptr);
  press_delete();
  gui_test::process_events();
  expect_nothing(before);

  // Delete on the bound picture: its layer goes, the unknown one stays.
  send(wxEVT_MOTION, page_of(0, {0, 0}));
  send(wxEVT_LEFT_DOWN, page_of(0, {0, 0}), true);
  send(wxEVT_LEFT_UP, page_of(0, {0, 0}));
  ASSERT_NE(dynamic_cast<rock::GlyphHandler*>(active()), nullptr);
  press_delete();
  expect_one_step(L"removing");
  ASSERT_EQ(payload(0).layers().size(), 1u);
  EXPECT_EQ(payload(0).layers().begin()->name(), L"Nowhere");
  EXPECT_EQ(dynamic_cast<rock::GlyphHandler*>(active()), nullptr);

  // "Remove Nowhere" and "Remove Gone" from the popups take the unknown layers.
  set_clipboard_text(false);
  popup(new rock::RangeHandler(&editor(), &column(), &interval(0)), 6008);
  popup(new rock::RangeHandler(&editor(), &column(), &interval(1)), 6008);
  EXPECT_TRUE(payload(0).layers().empty());
  EXPECT_TRUE(payload(1).layers().empty());
  ASSERT_EQ(payload(2).layers().size(), 1u);
  EXPECT_EQ(page->history().undo_count(), 3u);
  EXPECT_EQ(action::undo_name(), L"removing");
}

}  // namespace
