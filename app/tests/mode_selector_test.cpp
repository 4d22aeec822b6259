// The editing modes' hit tests over one document holding every header block kind and every
// body track kind: (mode, pointer) -> (handler, cursor), with the body tracks' handlers faked
// by rows swapped in for each kind.
// Also what the modes do with the result: hover on a move, the active handler on a press,
// keys, and a document-less editor.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <boost/core/demangle.hpp>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/kinds.h>
#include <krb/depth_mark.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "document_frame.h"
#include "editor/block/body/curves/kind.h"
#include "editor/block/body/graphics/kind.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/kinds.h"
#include "editor/block/body/rock/kind.h"
#include "editor/block/body/ruller/kind.h"
#include "editor/block/body/table/kind.h"
#include "editor/block/body/text/kind.h"
#include "editor/block/document_editor.h"
#include "editor/block/mode/mode.h"
#include "editor/canvas.h"

namespace {

namespace body = editor::block::body;
namespace mode = editor::block::mode;
using editor::Handler;
using mode::Cursor;
using P = const gx::Point2&;
using Editor = editor::block::DocumentEditor*;

// A body track's handler, named by what made it.
struct Fake : Handler {
  explicit Fake(std::string n) : name(std::move(n)) {}
  std::string name;
};

// The caller gets a new object to own; in these tests it ends up in the selector's candidate or in
// the canvas.
Handler* fake(const std::string& n)
{
  return new Fake(n);
}

std::string name(const krb::Block& b)
{
  return std::string(b.name().begin(), b.name().end());
}

// Narrows the name character by character, which is right for plain ASCII names such as c1.
std::string name(const krb::curve::Curve& c)
{
  return std::string(c.name().begin(), c.name().end());
}

// The rectangles, under their names, inside which the fake hit tests answer.
struct Hits : std::map<std::string, gx::Rect> {
  // Looks the name up without adding it: a name that a test has not set counts as not hit, so a
  // test lists just the things that shall lie under the pointer.
  bool hit(const std::string& n, P p) const
  {
    const auto it = find(n);
    return it != end() && it->second.contains(p);
  }
  // The fake is made only on a hit. Null tells the selector that there is nothing of this kind at
  // the point.
  Handler* maybe(const std::string& n, P p) const { return hit(n, p) ? fake(n) : nullptr; }
};

// A row whose frame handlers are fakes.
template <class Row>
class FakeFrame : public Row {
 public:
  // Keeps a reference and not a copy, so rectangles that a test adds or clears later take effect
  // at the next selection. The Hits must outlive the row.
  explicit FakeFrame(const Hits& hits) : hits(hits) {}

  // Within 1 mm of the block's right edge.
  Handler* resize_block_handler(Editor, krb::BodyBlock& b, P p) const override
  {
    // For a block at x 50 that is 20 wide, points from x 69 to 71 are near, ends included, as long
    // as they lie within its height. The range reaches into the next column, which lets a test
    // check which of the two wins there.
    const gx::Rect& r = b.bounds();
    const bool near = std::abs(p.x - (r.x + r.w)) <= 1 && p.y >= r.y && p.y <= r.y + r.h;
    return near ? fake("resize block") : nullptr;
  }
  // This one and the handlers below answer at any point. Whether and when they are asked is up to
  // the selector, and that is what the tests look at.
  Handler* move_block_handler(Editor, krb::BodyBlock&, P) const override
  {
    return fake("move block");
  }
  Handler* ranges_move_handler(Editor, krb::BodyRanges&, P) const override
  {
    return fake("ranges move");
  }
  Handler* edge_handler(Editor, krb::BodyRanges&, body::Edge&, P) const override
  {
    return fake("edge");
  }
  Handler* edge_appender(Editor, krb::BodyRanges&, P) const override
  {
    return fake("edge appender");
  }

  const Hits& hits;
};

// A kind's row whose track handler and, for a kind that takes a table, no-data handler are
// fakes.
template <class Row>
class FakeKind : public FakeFrame<Row> {
 public:
  FakeKind(const Hits& hits, std::string data) : FakeFrame<Row>(hits), data(std::move(data)) {}

  // Does not get the pointer, so it answers for the whole track; finding its name in a result
  // means that nothing more specific was offered.
  Handler* data_handler(Editor, krb::BodyBlock&) const override { return fake(data); }

  std::string data;
};

// Kept apart from FakeKind because the ruler's kind is faked without a no-data handler. The name
// of the block in the answer tells which column was chosen.
template <class Row>
class FakeTableKind : public FakeKind<Row> {
 public:
  using FakeKind<Row>::FakeKind;

  Handler* no_data_handler(Editor, krb::BodyBlock& b) const override
  {
    return fake("no data " + name(b));
  }
};

struct FakeCurves : FakeTableKind<body::curves::Kind> {
  using FakeTableKind::FakeTableKind;
  // The keys are made of a word and the curve's name, as in "label c1", so a test can place each
  // curve's label and line on its own.
  bool hit_label(const Curve& c, P p) const override { return hits.hit("label " + name(c), p); }
  Handler* label_handler(Editor, krb::BodyCurves&, Curve& c) const override
  {
    return fake("label " + name(c));
  }
  double curve_distance(Editor, krb::BodyCurves&, Curve& c, P p) const override
  {
    // Zero is as near as a curve can be, and infinity lies outside any reach, so the rectangle
    // alone decides and no curve data is needed.
    return hits.hit("curve " + name(c), p) ? 0 : std::numeric_limits<double>::infinity();
  }
  Handler* curve_handler(Editor, krb::BodyCurves&, Curve& c) const override
  {
    return fake("curve " + name(c));
  }
  Handler* statistics_edge_handler(Editor, krb::BodyCurves&, body::Edge&, P) const override
  {
    return fake("curves edge");
  }
  // One key stands for the marks of the track, whichever mark is asked about.
  bool hit_mark_line(Editor, const krb::DepthMark&, P p) const override
  {
    return hits.hit("mark", p);
  }
  Handler* mark_move_handler(Editor, krb::BodyCurves&, krb::DepthMark&) const override
  {
    return fake("mark");
  }
};

// Edges and ranges are handed in already found, so their handlers need no rectangle; the glyph is
// still looked for by the point.
struct FakeRock : FakeTableKind<body::rock::Kind> {
  using FakeTableKind::FakeTableKind;
  Handler* visible_edge_handler(Editor, krb::BodyRock&, body::Edge&) const override
  {
    return fake("rock edge");
  }
  Handler* glyph_handler(Editor, krb::BodyRock&, body::Range&, P p, double) const override
  {
    return hits.maybe("rock glyph", p);
  }
  Handler* range_handler(Editor, krb::BodyRock&, body::Range&) const override
  {
    return fake("rock range");
  }
};

// The cell, the sub-block and the column resizer answer inside their rectangles only. With none of
// them set, the selector goes on to the track's own handler.
struct FakeTable : FakeTableKind<body::table::Kind> {
  using FakeTableKind::FakeTableKind;
  Handler* visible_edge_handler(Editor, krb::BodyTable&, body::Edge&) const override
  {
    return fake("table edge");
  }
  Handler* cell_handler(Editor, krb::BodyTable&, P p) const override
  {
    return hits.maybe("table cell", p);
  }
  Handler* sub_block_handler(Editor, krb::BodyTable&, P p) const override
  {
    return hits.maybe("move sub block", p);
  }
  Handler* col_resizer(Editor, krb::BodyTable&, P p) const override
  {
    return hits.maybe("table col resizer", p);
  }
};

struct FakeRuller : FakeKind<body::ruller::Kind> {
  using FakeKind::FakeKind;
  // The hit test and the handler are separate calls in this kind, so the rectangle is checked here
  // and the handler answers without a condition.
  bool hit_chess(const krb::BodyRuller&, P p) const override { return hits.hit("chess", p); }
  Handler* chess_handler(Editor, krb::BodyRuller&) const override { return fake("chess"); }
  Handler* ruller_move_handler(Editor, krb::BodyRuller&, P) const override
  {
    return fake("ruller move");
  }
};

struct FakeGraphics : FakeTableKind<body::graphics::Kind> {
  using FakeTableKind::FakeTableKind;
  Handler* shape_handler(Editor, krb::BodyGraphics&, P p) const override
  {
    return hits.maybe("shape", p);
  }
};

// Every row swapped for its fake for the rows' scope.
struct FakeRows {
  // Declared first, as the fakes below keep references to it, and members are built in the order
  // of their declaration.
  Hits hits;
  FakeFrame<body::TrackRow> frame{hits};
  FakeCurves curves{hits, "curves data"};
  FakeTableKind<body::text::Kind> text{hits, "text data"};
  FakeRock rock{hits, "rock data"};
  FakeTable table{hits, "table data"};
  FakeRuller ruller{hits, "ruller"};
  FakeGraphics graphics{hits, "graphics edit"};
  // The scoped rows come after the fakes they put in place. Members are destroyed in reverse
  // order, so the real rows are back before the fakes go away; in another order a row in use could
  // point to a dead object.
  body::ScopedRow<body::TrackRow> frame_row{frame};
  body::ScopedRow<body::curves::Kind> curves_row{curves};
  body::ScopedRow<body::text::Kind> text_row{text};
  body::ScopedRow<body::rock::Kind> rock_row{rock};
  body::ScopedRow<body::table::Kind> table_row{table};
  body::ScopedRow<body::ruller::Kind> ruller_row{ruller};
  body::ScopedRow<body::graphics::Kind> graphics_row{graphics};
};

// What a selector offered: a fake's name, else the handler's class.
std::string kind(const Handler* h)
{
  // Checked first, since typeid below needs an object to look at.
  if (!h) return "none";
  if (const auto* f = dynamic_cast<const Fake*>(h)) return f->name;
  // typeid on the dereferenced pointer gives the class of the object itself and not Handler.
  std::string n = boost::core::demangle(typeid(*h).name());
  const std::string prefix = "editor::block::";
  // Cuts the common prefix, so editor::block::header::DataHandler becomes header::DataHandler. A
  // name that does not start with it is returned whole, and compare copes with one that is shorter
  // than the prefix.
  return n.compare(0, prefix.size(), prefix) == 0 ? n.substr(prefix.size()) : n;
}

// Gives words for the failure messages, where the enum would print as a bare number. The switch
// has no default, so a compiler can warn when a cursor is added and not named here.
const char* cursor_name(const Cursor c)
{
  switch (c) {
    case Cursor::Arrow:
      return "arrow";
    case Cursor::SizeNS:
      return "up-down";
    case Cursor::SizeWE:
      return "left-right";
    case Cursor::Sizing:
      return "sizing";
    case Cursor::SizeNWSE:
      return "nwse";
    case Cursor::SizeNESW:
      return "nesw";
    case Cursor::Moving:
      return "moving";
  }
  return "?";
}

gx::Point2 centre(const gx::Rect& r)
{
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Fixture that swaps the fake rows in for the length of a test, builds the document and runs a
// selector over it. The usual path is make_document, then rectangles set in fakes->hits, then
// check, which calls select for each point and compares the offered handler and cursor. No mouse
// event takes part in this; the tests of the modes themselves send those through the canvas.
class ModeSelectorTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    // Made after the base has set up, and dropped in TearDown before the base cleans up, so the
    // base does both with the real rows in place.
    fakes = std::make_unique<FakeRows>();
  }
  void TearDown() override
  {
    fakes.reset();
    DocumentFrameTest::TearDown();
  }

  // Every header block kind apart from each other; a body 20 m deep at 1:200 holding a
  // ruler, two curves with a depth mark, rock, text, table, graphics, colours and an empty
  // column, 20 mm each.
  void make_document()
  {
    // The fixture keeps plain pointers to the blocks and never deletes them. They are good as long
    // as the page holds the document.
    auto document = std::make_unique<krb::Document>();
    auto* header = new krb::Header;
    document->append(header);
    auto place = [&](krb::Block* b, const gx::Rect& r) {
      header->append(b);
      b->set_bounds(r);
    };
    text = new krb::HeaderText;
    text->set_text(L"Well");
    place(text, {10, 10, 30, 10});
    table = new krb::HeaderTable;
    // Two columns and two rows. In the bounds below, 24 wide and 10 high, the border between the
    // columns is at 12 and the one between the rows at 5, which the points of the tests rely on.
    table->table().from_str(L"a;b\nc;d", L';', false);
    place(table, {50, 10, 24, 10});
    bitmap = new krb::HeaderBitmap;
    place(bitmap, {80, 10, 20, 20});
    glyph = new krb::HeaderGlyph(L"Sand", {15, 10});
    place(glyph, {110, 10, 20, 10});
    group = new krb::HeaderGroup(L"", krb::HeaderGroup::Free);
    place(group, {10, 40, 60, 20});
    legend = new krb::HeaderLegend;
    place(legend, {80, 40, 40, 20});
    auto* body = new krb::Body;
    document->append(body);
    // 20 m at 1:200 are 100 mm on the page, so one metre is 5 mm.
    body->set_depth(gx::Range{0, 20});
    // Gives back the pointer it was given, so the static_casts below return to the type that was
    // just created.
    auto add = [&](krb::BodyBlock* b) {
      b->set_size(20);
      body->append(b);
      return b;
    };
    ruller = static_cast<krb::BodyRuller*>(add(new krb::BodyRuller));
    curves = static_cast<krb::BodyCurves*>(add(new krb::BodyCurves));
    curves->curves().push_back(new krb::curve::SDiagramm(L"c1", 0.1));
    curves->curves().push_back(new krb::curve::SDiagramm(L"c2", 0.1));
    curves->marks().emplace_back(5.0, L"mark");
    rock = static_cast<krb::BodyRock*>(add(new krb::BodyRock));
    text_track = static_cast<krb::BodyText*>(add(new krb::BodyText));
    table_track = static_cast<krb::BodyTable*>(add(new krb::BodyTable));
    graphics = static_cast<krb::BodyGraphics*>(add(new krb::BodyGraphics));
    colors = static_cast<krb::BodyColors*>(add(new krb::BodyColors));
    empty = static_cast<krb::EmptyBlock*>(add(new krb::EmptyBlock));
    document->update();
    // Taken before the move on the next line, which leaves document empty.
    doc = document.get();
    page = &add_page(std::move(document));
    gui_test::process_events();
  }

  editor::block::DocumentEditor& editor() { return page->editor(); }
  // Asked from the canvas at each use and not written as a number, so the points scale with
  // whatever reach the canvas has.
  double tolerance() { return editor().canvas->pick_tolerance(); }

  // The selector's result for the mode at the point.
  template <class S>
  std::pair<std::string, Cursor> select(P p)
  {
    // The selector is a visitor: it walks over the document and keeps its best offer in candidate
    // and cursor. It owns the candidate, so the name is read out before it goes out of scope.
    S selector(&editor(), p);
    doc->accept(static_cast<krb::Visitor&>(selector));
    return {kind(selector.candidate.get()), selector.cursor};
  }
  std::pair<std::string, Cursor> select(const int m, P p)
  {
    // The numbers are those that the editor's set_mode takes: 0 for data, 1 for edges and 2 for
    // structure.
    switch (m) {
      case 0:
        return select<mode::DataSelector>(p);
      case 1:
        return select<mode::EdgeSelector>(p);
      default:
        return select<mode::StructSelector>(p);
    }
  }

  struct Row {
    int mode;
    gx::Point2 point;
    std::string handler;
    Cursor cursor;
  };
  // Does not stop at a failure. The mode and the point in the message tell which row of the table
  // it was.
  void check(const std::vector<Row>& rows)
  {
    for (const Row& row : rows) {
      const auto [handler, cursor] = select(row.mode, row.point);
      EXPECT_EQ(handler, row.handler)
          << "mode " << row.mode << " at (" << row.point.x << ", " << row.point.y << ")";
      EXPECT_STREQ(cursor_name(cursor), cursor_name(row.cursor))
          << "mode " << row.mode << " at (" << row.point.x << ", " << row.point.y << ")";
    }
  }

  // Held by pointer so that the swap can begin and end inside SetUp and TearDown, not with the
  // life of the fixture.
  std::unique_ptr<FakeRows> fakes;
  krb::Document* doc = nullptr;
  pane::center::DocumentPage* page = nullptr;
  krb::HeaderText* text = nullptr;
  krb::HeaderTable* table = nullptr;
  krb::HeaderBitmap* bitmap = nullptr;
  krb::HeaderGlyph* glyph = nullptr;
  krb::HeaderGroup* group = nullptr;
  krb::HeaderLegend* legend = nullptr;
  krb::BodyRuller* ruller = nullptr;
  krb::BodyCurves* curves = nullptr;
  krb::BodyRock* rock = nullptr;
  krb::BodyText* text_track = nullptr;
  krb::BodyTable* table_track = nullptr;
  krb::BodyGraphics* graphics = nullptr;
  krb::BodyColors* colors = nullptr;
  krb::EmptyBlock* empty = nullptr;
};

// One table over the three modes. The rectangles set first put special things into parts of some
// tracks, and the centres of the other tracks are left free, so both the special handler and the
// plain one of a track can show up.
TEST_F(ModeSelectorTest, EachModeOffersTheHandlerOfTheThingUnderThePointer)
{
  make_document();
  const gx::Rect& c = curves->bounds();
  const gx::Point2 in_curves = centre(c);
  // Both curves' labels lie under the pointer: the later curve wins.
  fakes->hits["label c1"] = c;
  // Both rectangles cover the whole track, so the order of the curves is all that decides between
  // them.
  fakes->hits["label c2"] = c;
  // A depth mark beats the curves under it.
  const gx::Point2 on_mark{c.x + 2, c.y + 2};
  // Lies in the top left corner of the track, inside the label rectangles too, while the centre of
  // the track stays outside it.
  fakes->hits["mark"] = gx::Rect{c.x, c.y, 5, 5};
  fakes->hits["shape"] = gx::Rect{graphics->bounds().x, graphics->bounds().y, 5, 5};
  const gx::Rect& t = table_track->bounds();
  // A strip 2 mm wide over the right edge, 1 mm on either side. In structure mode it competes with
  // the block's own resize zone at the same place.
  fakes->hits["table col resizer"] = gx::Rect{t.x + t.w - 1, t.y, 2, t.h};
  const gx::Rect& r = ruller->bounds();
  // The left 5 mm of the ruler; its centre, 10 mm in, is outside.
  fakes->hits["chess"] = gx::Rect{r.x, r.y, 5, r.h};
  const gx::Rect& tx = text->bounds();
  const gx::Rect& tb = table->bounds();
  const double tol = tolerance();
  const gx::Rect& doc_bounds = doc->bounds();
  // To the right of the document and above it, so no block is under the pointer.
  const gx::Point2 off_page{doc_bounds.x + doc_bounds.w + 30, doc_bounds.y - 30};

  // In the header table, (6, 2.5) is the middle of the first cell, (12.2, 2.5) lies 0.2 mm past
  // the column border and (6, 4.8) lies 0.2 mm above the row border. Around the text block, half
  // the tolerance outside an edge still catches that edge, and outside a corner both of its edges,
  // which gives the diagonal cursors.
  check({
      // Data mode.
      {0, centre(text->bounds()), "header::DataHandler", Cursor::Arrow},
      {0, centre(bitmap->bounds()), "header::DataHandler", Cursor::Arrow},
      {0, {tb.x + 6, tb.y + 2.5}, "header::table::DataHandler", Cursor::Arrow},
      {0, {tb.x + 12.2, tb.y + 2.5}, "header::table::ResizeColHandler", Cursor::SizeWE},
      {0, {tb.x + 6, tb.y + 4.8}, "header::table::ResizeRowHandler", Cursor::SizeNS},
      {0, centre(legend->bounds()), "header::DataHandler", Cursor::Arrow},
      {0, centre(glyph->bounds()), "header::glyph::MoveHandler", Cursor::Arrow},
      {0, centre(group->bounds()), "header::DataHandler", Cursor::Arrow},
      {0, centre(r), "ruller", Cursor::Arrow},
      {0, in_curves, "label c2", Cursor::Moving},
      {0, on_mark, "mark", Cursor::SizeNS},
      {0, centre(rock->bounds()), "rock data", Cursor::Arrow},
      {0, centre(text_track->bounds()), "text data", Cursor::Arrow},
      {0, centre(t), "table data", Cursor::Arrow},
      {0, centre(graphics->bounds()), "graphics edit", Cursor::Arrow},
      {0, {graphics->bounds().x + 1, graphics->bounds().y + 1}, "shape", Cursor::Moving},
      {0, centre(colors->bounds()), "none", Cursor::Arrow},
      {0, off_page, "none", Cursor::Arrow},
      // Edge mode: range tracks add edges, graphics stay editable, the rest offers nothing.
      {1, centre(rock->bounds()), "edge appender", Cursor::Arrow},
      {1, in_curves, "edge appender", Cursor::Arrow},
      {1, centre(graphics->bounds()), "graphics edit", Cursor::Arrow},
      {1, centre(text->bounds()), "none", Cursor::Arrow},
      {1, centre(t), "none", Cursor::Arrow},
      {1, centre(colors->bounds()), "none", Cursor::Arrow},
      {1, centre(r), "none", Cursor::Arrow},
      // Structure mode.
      {2, off_page, "document::StructHandler", Cursor::Arrow},
      {2, centre(group->bounds()), "header::StructHandler", Cursor::Arrow},
      {2, centre(tx), "header::text::ResizeHandler", Cursor::Moving},
      {2, {tx.x + tx.w + tol / 2, tx.y + tx.h / 2}, "header::text::ResizeHandler", Cursor::SizeWE},
      {2, {tx.x + tx.w / 2, tx.y - tol / 2}, "header::text::ResizeHandler", Cursor::SizeNS},
      {2,
       {tx.x + tx.w + tol / 2, tx.y + tx.h + tol / 2},
       "header::text::ResizeHandler",
       Cursor::SizeNWSE},
      {2, {tx.x - tol / 2, tx.y + tx.h + tol / 2}, "header::text::ResizeHandler", Cursor::SizeNESW},
      {2, {tb.x + 12.2, tb.y + 2.5}, "header::table::ResizeHandler", Cursor::Moving},
      {2, centre(bitmap->bounds()), "header::bitmap::ResizeHandler", Cursor::Moving},
      {2, centre(legend->bounds()), "header::legend::MoveHandler", Cursor::Moving},
      {2, centre(glyph->bounds()), "header::glyph::MoveHandler", Cursor::Moving},
      {2, {t.x + t.w - 0.5, t.y + 5}, "table col resizer", Cursor::SizeWE},
      {2, centre(t), "ranges move", Cursor::Arrow},
      {2, {r.x + 1, r.y + 5}, "chess", Cursor::Arrow},
      {2, centre(r), "ruller move", Cursor::Arrow},
      {2, in_curves, "ranges move", Cursor::Arrow},
      // A column's right edge resizes it; over the next column that column's move wins.
      {2, {c.x + c.w - 0.5, c.y + 5}, "resize block", Cursor::SizeWE},
      {2, {c.x + c.w + 0.5, c.y + 5}, "ranges move", Cursor::Arrow},
      {2, {empty->bounds().x + empty->bounds().w - 0.5, c.y + 5}, "resize block", Cursor::SizeWE},
      {2, centre(colors->bounds()), "ranges move", Cursor::Arrow},
      {2, centre(graphics->bounds()), "move block", Cursor::Arrow},
      {2, centre(empty->bounds()), "move block", Cursor::Arrow},
  });
}

TEST_F(ModeSelectorTest, AGuideNearThePointerBeatsEveryBlockInEveryMode)
{
  make_document();
  // The middle of the text block, where data and structure mode have something of their own to
  // offer that the guide must beat.
  const gx::Point2 p = centre(text->bounds());
  const gx::Pen pen(gx::Color::RED, -1, gx::Pen::Solid);
  // The coordinate that is not a number leaves the guide without a vertical line, so it is a
  // horizontal one, half the pick tolerance below the pointer.
  doc->guides().push_back(gx::Guide(gx::NaN, p.y + tolerance() / 2, pen));
  for (const int m : {0, 1, 2}) check({{m, p, "guide::HorzGuide", Cursor::SizeNS}});
  // Two tolerances below the pointer is one and a half below the guide, out of its reach, so each
  // mode falls back to its usual offer.
  const gx::Point2 below{p.x, p.y + 2 * tolerance()};
  check({{0, below, "header::DataHandler", Cursor::Arrow},
         {1, below, "none", Cursor::Arrow},
         {2, below, "header::text::ResizeHandler", Cursor::Moving}});
}

TEST_F(ModeSelectorTest, CurvesOfferEdgesRangesAndTheColumnOnlyWhenNothingElseWasOffered)
{
  make_document();
  const gx::Point2 p = centre(curves->bounds());
  // With no rectangle set, no label, curve or mark answers and the track's data handler is left.
  check({{0, p, "curves data", Cursor::Arrow}});
  fakes->hits["curve c1"] = curves->bounds();
  check({{0, p, "curve c1", Cursor::SizeWE}});
  // The curve has to go before the edge is tried, since the edge is offered only when no curve
  // was.
  fakes->hits.clear();
  // The position on the page is turned into a depth by the track's own scale, so the new edge lies
  // exactly under the pointer.
  curves->ranges().insert(curves->scaler().from_mm(p.y), nullptr);
  check({{0, p, "curves edge", Cursor::SizeNS}});
}

TEST_F(ModeSelectorTest, AnEmptyBodyOffersTheNoDataHandlerOfTheColumnNearThePointer)
{
  auto document = std::make_unique<krb::Document>();
  auto* body = new krb::Body;
  document->append(body);
  // Two kinds that have a no-data handler here stand next to each other and others stand between
  // kinds that have none, so a wrong column would show up by its name.
  std::vector<krb::BodyBlock*> tracks{new krb::BodyRuller, new krb::BodyCurves,
                                      new krb::BodyRock,   new krb::BodyColors,
                                      new krb::BodyText,   new krb::EmptyBlock};
  for (krb::BodyBlock* t : tracks) {
    t->set_size(20);
    body->append(t);
  }
  document->update();
  // Without a depth range the body has next to no height. The points below depend on that, as they
  // lie near one line and not inside a track.
  ASSERT_LT(body->bounds().h, 0.001);
  doc = document.get();
  page = &add_page(std::move(document));
  gui_test::process_events();
  // 10 mm from the left is the middle of a 20 mm column. A negative distance lies above the line.
  auto below_top = [&](const krb::Block* b, const double by) {
    return gx::Point2{b->bounds().x + 10, b->bounds().y + by};
  };
  const double t = tolerance();
  // Builds the same text as the fake's no-data handler, from the block that is expected.
  auto no_data = [](const krb::Block* b) {
    return "no data " + std::string(b->name().begin(), b->name().end());
  };
  // The reach is twice the pick tolerance on both sides of the line: 1.9 below and 1.9 above are
  // found and 2.1 is not. The ruler, the colours and the empty column offer nothing even when the
  // pointer is close.
  check({
      {0, below_top(tracks[1], 1.9 * t), no_data(tracks[1]), Cursor::Arrow},
      {0, below_top(tracks[2], -1.9 * t), no_data(tracks[2]), Cursor::Arrow},
      {0, below_top(tracks[4], 0.5 * t), no_data(tracks[4]), Cursor::Arrow},
      {0, below_top(tracks[2], 2.1 * t), "none", Cursor::Arrow},
      {0, below_top(tracks[0], 0.5 * t), "none", Cursor::Arrow},
      {0, below_top(tracks[3], 0.5 * t), "none", Cursor::Arrow},
      {0, below_top(tracks[5], 0.5 * t), "none", Cursor::Arrow},
  });
}

}  // namespace

namespace {

TEST_F(ModeSelectorTest, AMoveKeepsTheOfferAsHoverAndAPressMakesANewOneActive)
{
  make_document();
  editor::Canvas& canvas = *editor().canvas;
  // The cast to a reference throws when the canvas has another kind of mode, so the test cannot go
  // on with a wrong object.
  auto& data = dynamic_cast<mode::Mode&>(*canvas.mode);
  Handler::Mouse m;
  m.point = centre(text->bounds());
  m.kind = Handler::Mouse::MOVE;
  EXPECT_TRUE(data.mouse(m));
  EXPECT_EQ(kind(data.hover.get()), "header::DataHandler");
  EXPECT_EQ(canvas.active, nullptr);
  // Kept as an address to compare with; the press drops the hover, so it must not be used as an
  // object after that.
  const Handler* hover = data.hover.get();

  m.kind = Handler::Mouse::LEFT_DOWN;
  EXPECT_TRUE(data.mouse(m));
  EXPECT_EQ(kind(canvas.active), "header::DataHandler");
  EXPECT_NE(canvas.active, hover) << "the press made its own handler";
  EXPECT_EQ(data.hover, nullptr) << "setting the handler cancelled the mode";

  // The mode itself makes no use of these kinds and reports them as not used, and the active
  // handler has to stay as it was.
  for (const int k : {Handler::Mouse::DRAG, Handler::Mouse::LEFT_UP, Handler::Mouse::LEFT_DCLICK,
                      Handler::Mouse::RIGHT_UP, Handler::Mouse::NONE}) {
    m.kind = k;
    EXPECT_FALSE(data.mouse(m)) << k;
  }
  EXPECT_EQ(kind(canvas.active), "header::DataHandler");

  // A press where nothing offers anything deselects.
  const gx::Rect& colours = colors->bounds();
  // In data mode the colours track offers nothing, so this press clears the active handler. It
  // counts as used and leaves the mode unchanged.
  m.point = centre(colours);
  m.kind = Handler::Mouse::LEFT_DOWN;
  EXPECT_TRUE(data.mouse(m));
  EXPECT_EQ(canvas.active, nullptr);
  EXPECT_EQ(editor().mode, 0);
}

TEST_F(ModeSelectorTest, AKeyDropsTheActiveHandlerThenLeavesForDataMode)
{
  make_document();
  editor::Canvas& canvas = *editor().canvas;
  editor().set_mode(editor::block::DocumentEditor::StructMode);
  // Makes sure that the mode was really switched before the press; the same press in data mode
  // would prove nothing about leaving structure mode.
  ASSERT_NE(dynamic_cast<mode::StructMode*>(canvas.mode), nullptr);
  Handler::Mouse m;
  m.point = centre(glyph->bounds());
  m.kind = Handler::Mouse::LEFT_DOWN;
  canvas.mode->mouse(m);
  ASSERT_NE(canvas.active, nullptr);
  // Escape works in two stages. With an active handler it drops just that one and the mode stays;
  // without one it goes back to data mode.
  EXPECT_TRUE(canvas.mode->key(WXK_ESCAPE));
  EXPECT_EQ(canvas.active, nullptr);
  EXPECT_EQ(editor().mode, editor::block::DocumentEditor::StructMode);
  EXPECT_TRUE(canvas.mode->key(WXK_ESCAPE));
  // The change of mode may still be on its way, so the events are processed before the mode is
  // read. canvas.mode is read anew each time because the switch puts another object there.
  gui_test::process_events();
  EXPECT_EQ(editor().mode, editor::block::DocumentEditor::DataMode);
  ASSERT_NE(dynamic_cast<mode::DataMode*>(canvas.mode), nullptr);
  EXPECT_TRUE(canvas.mode->key(WXK_ESCAPE)) << "used, though nothing changes";
  EXPECT_EQ(editor().mode, editor::block::DocumentEditor::DataMode);
}

TEST_F(ModeSelectorTest, WithoutADocumentTheModesUseNoEvent)
{
  make_document();
  // Takes the document from the editor but not from the page, so the text block used below still
  // exists.
  editor().set_document(nullptr);
  Handler::Mouse m;
  m.point = centre(text->bounds());
  for (const int number : {0, 1, 2}) {
    // Switching the mode must work without a document too, and each mode then has to leave both
    // kinds of event unused.
    editor().set_mode(number);
    for (const int k : {Handler::Mouse::MOVE, Handler::Mouse::LEFT_DOWN}) {
      m.kind = k;
      EXPECT_FALSE(editor().canvas->mode->mouse(m)) << number;
    }
  }
  // Gives the editor its document back, so that the page and the editor agree again when the test
  // is torn down.
  editor().set_document(doc);
}

}  // namespace

namespace {

// Compares two searches for the same edges. One goes by the place where an edge is drawn, which a
// delta can shift, the other by the depth the edge stands for.
TEST_F(ModeSelectorTest, EdgesAreFoundAtTheirShownPlaceInDataModeAndByDepthInEdgeMode)
{
  make_document();
  // One range from 5 to 10 m brings two edges, the upper at 5 and the lower at 10.
  rock->ranges().insert(gx::Range{5, 10}, gx::Range::EMPTY, nullptr);
  body::Edge* upper = rock->ranges().first_edge();
  body::Edge* lower = rock->ranges().last_edge();
  lower->set_delta(1, false);  // shown at 11 m
  const double x = centre(rock->bounds()).x;
  // Turns a depth into a point on the page, in the middle of the track.
  auto at = [&](const double depth) { return gx::Point2{x, rock->scaler().to_mm(depth)}; };
  const double t = tolerance();
  // By depth an edge is found within half the depth step or within the pick tolerance on the
  // page, whichever reaches further.
  const double reach = std::max(t, at(10 + krb::options().gui.depth_tolerance / 2).y - at(10).y);
  struct Row {
    gx::Point2 point;
    body::Edge* shown;
    body::Edge* by_depth;
  };
  // The upper edge has no delta, so both searches find it at 5. The lower one is found at 11,
  // where it is shown, by the first search and at 10, its depth, by the second. The next rows go
  // just inside the reach on both sides of 10 and just outside it, and the last lies 1 mm left of
  // the track, where neither search finds anything.
  const Row rows[] = {
      {at(5), upper, upper},
      {{x, at(11).y + 0.9 * t}, lower, nullptr},
      {at(10), nullptr, lower},
      {{x, at(10).y + 0.9 * reach}, nullptr, lower},
      {{x, at(10).y - 0.9 * reach}, nullptr, lower},
      {{x, at(10).y + 1.1 * reach}, nullptr, nullptr},
      {{rock->bounds().x - 1, at(5).y}, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(body::ranges::find_edge(editor(), *rock, row.point), row.shown) << row.point.y;
    EXPECT_EQ(body::ranges::find_edge_by_depth(editor(), *rock, row.point), row.by_depth)
        << row.point.y;
  }
  // 10.5 is past the depth of the lower edge but above the place where it is shown, so it still
  // belongs to the range. 12 is below both.
  EXPECT_EQ(body::ranges::range_border_at(*rock, at(10.5)), rock->ranges().first_range());
  EXPECT_EQ(body::ranges::range_border_at(*rock, at(12)), nullptr);

  // Of two edges within reach the nearer one is taken, whichever comes first.
  body::Edge* close = rock->ranges().insert(10 - krb::options().gui.depth_tolerance, nullptr);
  // A quarter of the distance between the two edges. A point that far from one of them is three
  // quarters away from the other, so the nearer one is clear in both checks.
  const double between = (at(10).y - at(close->value()).y) / 4;
  EXPECT_EQ(body::ranges::find_edge_by_depth(editor(), *rock, {x, at(10).y - between}), lower);
  EXPECT_EQ(body::ranges::find_edge_by_depth(editor(), *rock, {x, at(close->value()).y + between}),
            close);
}

}  // namespace
