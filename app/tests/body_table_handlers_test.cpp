// The table track's handlers: the cell under the pointer, its colour through the brush, the
// cell and track menus and the table's font.

#include <memory>
#include <string>
#include <vector>

#include <krb/block/body_table.h>
#include <krb/range/payloads.h>

#include <gx/gui/recording_graphics.h>

#include "body_columns_fixture.h"
#include "editor/block/body/table/table_handlers.h"

namespace {

using namespace columns_test;
namespace table = editor::block::body::table;

// A table of three columns 10, 20 and 30 mm wide with a row of three cells from 10 to 30 m
// and an interval without a row from 30 to 50 m.
std::unique_ptr<krb::Document> table_sheet()
{
  krb::Body* body = nullptr;
  auto doc = empty_sheet(body);
  auto& t = add<krb::BodyTable>(*body);
  t.cols() = krb::Sizes({10, 20, 30}, 10);
  // The track width equals the sum of the columns, 10 + 20 + 30, so the last column ends at the
  // track's right edge.
  t.set_size(60);
  std::vector<krb::ColorCell> cells{krb::ColorCell(L"a", gx::Color::RED),
                                    krb::ColorCell(L"b", gx::Color::GREEN),
                                    krb::ColorCell(L"c", gx::Color::BLUE)};
  t.ranges().insert({10, 30}, gx::Range::EMPTY, new krb::TableRowRange(cells));
  // A null payload makes an interval that exists but has no row, which lets the tests tell "no
  // row" from "no interval".
  t.ranges().insert({30, 50}, gx::Range::EMPTY, nullptr);
  return doc;
}

class TableHandlers : public ColumnsTest {
 protected:
  void SetUp() override
  {
    ColumnsTest::SetUp();
    show(table_sheet());
  }
  krb::BodyTable& tab() { return track<krb::BodyTable>(0); }
  gx::floating::Range& row() { return *tab().ranges().first_range(); }
  // Dereferences the interval's payload, so it is valid only while the first interval still has
  // its row, not after a Clear.
  krb::TableRowRange& cells() { return dynamic_cast<krb::TableRowRange&>(*row().data()); }
  // Takes x in millimetres from the table's left edge and a depth in metres, and gives a page
  // point.
  gx::Point2 point(double x, double depth) { return {tab().bounds().x + x, y_of(tab(), depth)}; }
  // The result is null where no cell lies. Tests that hand the handler to activate() or popup()
  // release it first, so this pointer no longer owns it.
  std::unique_ptr<table::CellHandler> cell_at(double x, double depth)
  {
    return std::unique_ptr<table::CellHandler>(
        table::make_cell_handler(&editor(), tab(), point(x, depth)));
  }
};

TEST_F(TableHandlers, TheCellUnderThePointerBoundariesGoingLeft)
{
  struct Case {
    double x, depth;
    int column;  // -1: no cell
  };
  // The columns end at 10, 30 and 60 mm. A point exactly on a boundary belongs to the column on
  // its left, so 10 gives column 0 and 10.1 gives column 1. Depths 5 and 60 lie outside both
  // intervals, which span 10 to 50 m.
  const Case cases[] = {
      {0, 20, 0},  {10, 20, 0}, {10.1, 20, 1},
      {30, 20, 1}, {59, 20, 2}, {5, 5, -1},  // above the first row
      {5, 60, -1},
  };
  for (const Case& c : cases) {
    auto h = cell_at(c.x, c.depth);
    if (c.column < 0) {
      EXPECT_EQ(h, nullptr) << c.x << " " << c.depth;
      continue;
    }
    ASSERT_NE(h, nullptr) << c.x;
    EXPECT_EQ(h->column, static_cast<unsigned>(c.column)) << c.x;
    EXPECT_EQ(h->row, &row());
  }
  // Right of the last listed column but inside the track: no cell (the data handler's).
  tab().cols().sizes = {10, 20};
  // The two columns left end at 30 mm while the track is still 60 mm wide, so 45 is within the
  // track but past every column.
  EXPECT_EQ(cell_at(45, 20), nullptr);
}

TEST_F(TableHandlers, TheBrushIsTheCellTextColour)
{
  // 15 mm falls in column 1, which spans 10 to 30 mm, so this is the green cell "b".
  auto* h = activate(cell_at(15, 20).release());
  EXPECT_EQ(h->brush(), gx::Brush(gx::Color::GREEN, 0));
  h->set_brush(gx::Brush(gx::Color::WHITE, 0));
  expect_one_step(L"changing brush");
  EXPECT_EQ(cells().cells()[1].color, gx::Color::WHITE);
  EXPECT_EQ(cells().cells()[1].back_color, gx::Color::WHITE);
  // A transparent brush, and a cell of an interval without row, change nothing.
  const std::string before = command_test::krx_form(page->document());
  // Drops the step made above before checking that the next two writes record nothing.
  page->history().clear();
  h->set_brush(gx::Brush(gx::Color::RED, 1));
  // A handler is made even for an interval without a row. It reads as a fully transparent brush,
  // and the opaque brush written to it is ignored because there is no cell to hold it.
  auto* empty = activate(cell_at(15, 40).release());
  EXPECT_EQ(empty->brush(), gx::Brush(gx::Color(0), 1));
  empty->set_brush(gx::Brush(gx::Color::RED, 0));
  expect_nothing(before);
}

TEST_F(TableHandlers, AShortRowReadsTransparentAndIsWidenedByAWrite)
{
  auto* h = activate(cell_at(45, 20).release());
  // The row is cut to one cell after the handler for column 2 was made, so the handler must cope
  // with an index past the row's end on each read and write.
  cells().cells().resize(1);
  EXPECT_EQ(h->brush(), gx::Brush(gx::Color(0), 1));
  h->set_brush(gx::Brush(gx::Color::RED, 0));
  expect_one_step(L"changing brush");
  // The write to index 2 grows the row from one cell to three; the cell it skips over is filled in
  // with empty text.
  ASSERT_EQ(cells().cells().size(), 3u);
  EXPECT_EQ(cells().cells()[1].text, L"");
  EXPECT_EQ(cells().cells()[2].color, gx::Color::RED);
}

TEST_F(TableHandlers, TheMenusFollowTheRowsAndTheClipboard)
{
  const wxString full = "Import\nExport\n-\nCopy\nPaste\n-\nClear\n-\nDistribute\nUndistribute";
  set_clipboard_text(true);
  // A cell's menu is its three colour items, a separator and then the whole track menu. "Paste" is
  // there only while the clipboard holds text.
  EXPECT_EQ(popup(cell_at(15, 20).release(), wxID_NONE),
            "Cell text color\nCell background color\nColumn color\n-\n" + full);
  set_clipboard_text(false);
  EXPECT_EQ(popup(new table::DataHandler(&editor(), &tab()), wxID_NONE),
            "Import\nExport\n-\nCopy\n-\nClear\n-\nDistribute\nUndistribute");
  // Clear from a cell's menu replaces the cell handler by the track's.
  popup(cell_at(15, 20).release(), 6003);
  EXPECT_EQ(steps(), 1u);
  auto* now = dynamic_cast<table::DataHandler*>(active());
  ASSERT_NE(now, nullptr);
  // The cast to DataHandler would also accept a handler derived from it, so a surviving cell
  // handler has to be ruled out separately.
  EXPECT_EQ(dynamic_cast<table::CellHandler*>(now), nullptr);
  // Without rows: Import alone, or Import and Paste.
  EXPECT_EQ(popup(new table::DataHandler(&editor(), &tab()), wxID_NONE), "Import");
  set_clipboard_text(true);
  EXPECT_EQ(popup(new table::DataHandler(&editor(), &tab()), wxID_NONE), "Import\nPaste");
}

TEST_F(TableHandlers, TheSameFontAgainIsStillAStep)
{
  auto* h = activate(new table::DataHandler(&editor(), &tab()));
  h->set_font(h->font());
  expect_one_step(L"changing font");
}

TEST_F(TableHandlers, ColumnBoundariesAreFoundFromTheLeftWithinTheTolerance)
{
  const double tolerance = canvas().pick_tolerance();
  struct Case {
    double x;
    int column;  // -1: none
  };
  // Boundaries are the running sums 10, 30 and 60, and each one resizes the column to its left. 20
  // is the middle of column 1, far from both of its edges.
  const Case cases[] = {{10, 0}, {30, 1}, {60, 2}, {10 + tolerance * 0.9, 0}, {20, -1}, {-1, -1}};
  for (const Case& c : cases) {
    std::unique_ptr<table::ColResizer> r(table::make_col_resizer(&editor(), tab(), point(c.x, 20)));
    if (c.column < 0) {
      EXPECT_EQ(r, nullptr) << c.x;
      continue;
    }
    ASSERT_NE(r, nullptr) << c.x;
    EXPECT_EQ(r->column, static_cast<unsigned>(c.column)) << c.x;
  }
  // Above the table: none.
  EXPECT_EQ(std::unique_ptr<table::ColResizer>(table::make_col_resizer(
                &editor(), tab(), {tab().bounds().x + 10, tab().bounds().y - 1})),
            nullptr);
}

TEST_F(TableHandlers, ADragSetsTheColumnWidthInWholeMillimetresThenSnapped)
{
  struct Case {
    double by, width;
  };
  // Column 0 starts at 10 mm: 13.4 rounds to 13 and 10.6 to 11. The second drag leaves 0.4, which
  // would round to 0, and the preview shows 10 instead of a column without width.
  const Case cases[] = {{3.4, 13.0}, {-9.6, 10.0}, {0.6, 11.0}};
  for (const Case& c : cases) {
    const gx::Point2 press = point(10, 20);
    // The handler never gets a release, so only its preview changes and each case starts again
    // from 10 mm.
    table::ColResizer h(&editor(), &tab(), 0, press);
    h.mouse(at(Mouse::DRAG, {press.x + c.by, press.y}, press));
    EXPECT_DOUBLE_EQ(h.preview().sizes[0], c.width) << c.by;
  }
  // A click on the boundary of a 10.3 mm column snaps it to 10.5 in one step.
  tab().cols().sizes[0] = 10.3;
  // The width was written straight into the sizes, so the table is updated before its new boundary
  // is picked at 10.3 mm.
  tab().update();
  auto* h = activate(table::make_col_resizer(&editor(), tab(), point(10.3, 20)));
  ASSERT_NE(h, nullptr);
  // A release without a drag still applies the snap: 10.3 becomes 10.5, whereas rounding to whole
  // millimetres would have given 10.
  EXPECT_TRUE(h->mouse(at(Mouse::LEFT_UP, point(10.3, 20), point(10.3, 20))));
  expect_one_step(L"moving");
  EXPECT_EQ(tab().cols().sizes, (std::vector<double>{10.5, 20, 30}));
  // The track's width follows its columns: 10.5 + 20 + 30 = 60.5.
  EXPECT_DOUBLE_EQ(tab().bounds().w, 60.5);
  // Released with no net change: nothing.
  const std::string before = command_test::krx_form(page->document());
  page->history().clear();
  // 10.5 is already a snapped width, so this release leaves the stored value as it is and must add
  // no step.
  h->mouse(at(Mouse::LEFT_UP, point(10.5, 20), point(10.5, 20)));
  expect_nothing(before);
}

TEST_F(TableHandlers, TheResizerLabelsTheNewWidthOverTheColumn)
{
  const gx::Point2 press = point(30, 20);
  table::ColResizer h(&editor(), &tab(), 1, press);
  // The boundary at 30 mm belongs to the 20 mm column 1: 20 - 7.6 = 12.4, shown as 12. The 4 mm of
  // vertical movement has no part in the width.
  h.mouse(at(Mouse::DRAG, {press.x - 7.6, press.y + 4}, press));
  gx::gui::RecordingGraphics g;
  h.draw(g);
  const std::string log = g.text();
  // Searches the log for the quoted label only, so the other drawing calls may change without
  // breaking the test.
  EXPECT_NE(log.find("\"12 mm\""), std::string::npos) << log;
}

}  // namespace
