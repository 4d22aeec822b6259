// The mapping panels of text and graphics tracks: the text columns chosen and the texts
// written (interval texts as typed, edge texts as markup, descriptions), and the shape rows
// read, marked and drawn.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobox.h>

#include <gx/floating/ranges.h>
#include <gx/shape2/shape.h>
#include <krb/block/body.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_text.h>
#include <krb/document/document.h>
#include <krb/range/text_range.h>

#include "ctrl/check_list_box.h"
#include "ctrl/grid/grid.h"
#include "dialog/table/import_panel.h"
#include "editor/block/body/graphics/import_panel.h"
#include "editor/block/body/text/import_panel.h"
#include "panel_fixture.h"

namespace {

using editor::block::body::graphics::BodyGraphicsPanel;
using editor::block::body::text::BodyTextPanel;
using panel_test::PanelTest;
using panel_test::table_of;

class TextPanelTest : public PanelTest {
 protected:
  // The base class is set up first because the panel is created in its frame. The track gets its
  // name before the panel sees it, since the choice of text column depends on that name.
  void SetUp() override
  {
    PanelTest::SetUp();
    auto& body = document.append(std::make_unique<krb::Body>());
    track = &static_cast<krb::BodyText&>(body.append(std::make_unique<krb::BodyText>()));
    track->set_name(L"Lithology");
    // Created with new and not deleted here: a wxWidgets window belongs to its parent and is
    // destroyed with it.
    panel = new BodyTextPanel(frame, dialog::table::ID_BLOCK_PANEL, track);
  }
  std::vector<bool> ticks() const
  {
    std::vector<bool> out;
    for (unsigned i = 0; i < panel->columns_ctrl()->GetCount(); ++i)
      out.push_back(panel->columns_ctrl()->IsChecked(i));
    return out;
  }
  // Each range's text (or "-" without one) and each edge's text.
  std::vector<std::wstring> range_texts() const
  {
    std::vector<std::wstring> out;
    // Visits gaps between the imported rows too, as they are intervals of the chain without a
    // payload. The dash keeps them apart from an interval whose text is empty.
    for (gx::floating::Iterator<gx::floating::Range> range(track->ranges().first_range()); range;
         ++range) {
      const auto* text = dynamic_cast<const krb::TextRange*>(range->data());
      out.push_back(text ? text->text().text : L"-");
    }
    return out;
  }

  krb::Document document;
  krb::BodyText* track = nullptr;
  BodyTextPanel* panel = nullptr;
};

TEST_F(TextPanelTest, TheColumnNamedLikeTheTrackIsTicked)
{
  // LITHOLOGY matches the track's name Lithology, so letter case does not count, and the match
  // wins over X, which comes first after the depths.
  panel->set_table(table_of(L"FROM;TO;X;LITHOLOGY\n0;10;a;b\n"));
  EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, true}));
  // Without such a column, the first after the depth columns.
  panel->set_table(table_of(L"FROM;TO;X;Y\n0;10;a;b\n"));
  EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false}));
  panel->set_table(table_of(L"DEPTH;X;Y\n0;a;b\n"));
  // With a single depth column the rows are edges, so the texts start at column 1. Descriptions
  // exist for intervals only, and their box is disabled.
  EXPECT_EQ(ticks(), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(panel->description_ctrl()->IsEnabled());
  // One tick at most for edges.
  panel_test::set_check(*panel->columns_ctrl(), 2, true);
  // The new tick on column 2 took away the one on column 1. The grid then shows the depth and that
  // one text.
  EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(panel->grid()->GetNumberCols(), 2);
}

TEST_F(TextPanelTest, RangeTextsAreEscapedAndEdgeTextsAreMarkup)
{
  panel->set_table(table_of(L"FROM;TO;A;B\n0;10;Sand;grey\n10;20;a < b & c;\n25;30;;\n"));
  EXPECT_FALSE(panel->description_ctrl()->GetValue());
  // Ticking a second text column turns descriptions on and taking it away turns them off again, so
  // the box follows the number of ticks until it is set by hand.
  panel_test::set_check(*panel->columns_ctrl(), 3, true);
  EXPECT_TRUE(panel->description_ctrl()->GetValue());
  panel_test::set_check(*panel->columns_ctrl(), 3, false);
  EXPECT_FALSE(panel->description_ctrl()->GetValue());
  panel_test::set_check(*panel->columns_ctrl(), 3, true);
  panel->description_ctrl()->SetValue(false);  // by hand: only the import follows it
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  // Three rows give four intervals. The two cells of the first are joined with a space, while the
  // empty cell of the second adds none; its < and & are escaped because interval texts are taken
  // literally. The dash is the gap from 20 to 25, and the last row has an interval with an empty
  // text.
  EXPECT_EQ(range_texts(),
            (std::vector<std::wstring>{L"Sand grey", L"a &lt; b &amp; c", L"-", L""}));

  // The same table is imported again over the first result; now each ticked column becomes a line
  // of its own.
  panel->description_ctrl()->SetValue(true);
  panel->import_table();
  const auto* first =
      dynamic_cast<const krb::SmartTextRange*>(track->ranges().first_range()->data());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lines(), (std::vector<std::wstring>{L"Sand", L"grey"}));

  // Edges: the text is read as markup; switching to edges keeps the first tick.
  panel->set_table(table_of(L"DEPTH;T\n5;<b>top</b>\n7;\n"));
  panel->import_table();
  const gx::floating::Edge* edge = track->ranges().first_edge();
  ASSERT_NE(edge, nullptr);
  const auto* text = dynamic_cast<const krb::TextEdge*>(edge->data());
  ASSERT_NE(text, nullptr);
  // The tags are kept as markup, not escaped as in an interval, and plain_text gives the text
  // without them.
  EXPECT_EQ(text->text().text, L"<b>top</b>");
  EXPECT_EQ(text->text().plain_text(), L"top");
  // A row with an empty text still makes its edge.
  EXPECT_EQ(track->ranges().last_edge()->value(), 7);
}

TEST_F(TextPanelTest, OverlapsAndRepeatedDepthsAreMarked)
{
  struct Case {
    const wchar_t* source;
    bool valid;
  };
  // In turn: the second row starts at 5 inside 0 to 10; a row from 10 to 10 has no length; rows
  // that only touch at 10 are fine; the depth 5 comes twice.
  const Case cases[] = {{L"FROM;TO;T\n0;10;a\n5;15;b\n", false},
                        {L"FROM;TO;T\n0;10;a\n10;10;b\n", false},
                        {L"FROM;TO;T\n0;10;a\n10;20;b\n", true},
                        {L"DEPTH;T\n0;a\n5;b\n5;c\n", false}};
  for (const Case& c : cases) {
    panel->set_table(table_of(c.source));
    EXPECT_EQ(panel->is_valid(), c.valid) << c.source;
  }
  // Three ticks, then edges: only the first stays.
  panel->set_table(table_of(L"FROM;TO;A;B;C\n0;10;a;b;c\n"));
  // Column 2 is already ticked as the first after the depths, so these two make three.
  panel_test::set_check(*panel->columns_ctrl(), 3, true);
  panel_test::set_check(*panel->columns_ctrl(), 4, true);
  panel_test::choose(*panel->load_ctrl(), 0);
  EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false, false}));
}

class GraphicsPanelTest : public PanelTest {
 protected:
  void SetUp() override
  {
    PanelTest::SetUp();
    panel = new BodyGraphicsPanel(frame, dialog::table::ID_BLOCK_PANEL, &track);
  }
  // The red background is how the panel shows a bad cell, so the tests read the marks from the
  // grid itself.
  bool marked(const int row, const int column) const
  {
    return panel->grid()->GetCellBackgroundColour(row, column) == *wxRED;
  }

  krb::BodyGraphics track;
  BodyGraphicsPanel* panel = nullptr;
};

TEST_F(GraphicsPanelTest, RowsAreReadAndMarkedCellByCell)
{
  struct Case {
    const wchar_t* row;
    int kind;
    std::vector<int> marked;  // columns
  };
  // Letter case in the name is ignored, but a leading space is not, and with an unknown name only
  // that cell is marked. The last cell is a number for a line and free text for TEXT. inf and nan
  // are refused although they can be parsed as numbers. The fourth cell of TEXT has to be above 0
  // and at most 1000: 0, -3 and 1001 are marked, 1000 is not.
  const Case cases[] = {
      {L"rect;1;2;3;4", BodyGraphicsPanel::Rect, {}},
      {L"Rect;1;2;3;4", BodyGraphicsPanel::Rect, {}},
      {L"LINEP;1;2;3;4", BodyGraphicsPanel::LineP, {}},
      {L" LINE;1;2;3;4", BodyGraphicsPanel::None, {0}},
      {L"TEXT;1;2;12;word", BodyGraphicsPanel::Text, {}},
      {L"LINE;1;2;3;word", BodyGraphicsPanel::Line, {4}},
      {L"ARROW;x;2;inf;4", BodyGraphicsPanel::Arrow, {1, 3}},
      {L"TEXT;1;nan;0;t", BodyGraphicsPanel::Text, {2, 3}},
      {L"TEXT;1;2;-3;t", BodyGraphicsPanel::Text, {3}},
      {L"TEXT;1;2;1001;t", BodyGraphicsPanel::Text, {3}},
      {L"TEXT;1;2;1000;t", BodyGraphicsPanel::Text, {}},
  };
  for (const Case& c : cases) {
    panel->set_table(table_of(c.row));
    EXPECT_EQ(panel->shape_kind(0), c.kind) << c.row;
    std::vector<int> found;
    for (int column = 0; column < 5; ++column)
      if (marked(0, column)) found.push_back(column);
    EXPECT_EQ(found, c.marked) << c.row;
    // Ties the two results together: the panel is valid exactly when no cell is marked, so a
    // refusal always has a visible reason.
    EXPECT_EQ(panel->is_valid(), c.marked.empty()) << c.row;
  }
  // Four columns: everything marked.
  panel->set_table(table_of(L"TEXT;1;2;12\n"));
  EXPECT_FALSE(panel->is_valid());
  EXPECT_TRUE(marked(0, 0) && marked(0, 3));
}

TEST_F(GraphicsPanelTest, ImportReplacesEveryShape)
{
  // Gives the import a shape to remove; if it were kept, the count below would be 2.
  track.add_line({0, 0}, {1, 1}, gx::Pen::Solid);
  panel->set_table(table_of(L"RECT;10;150;5;140\n"));
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  ASSERT_EQ(track.shapes().size(), 1u);
  const auto* rect = dynamic_cast<const gx::shape2::Rect*>(track.shapes().begin()->get());
  ASSERT_NE(rect, nullptr);
  // The row holds two corners, while the rectangle keeps a corner and a signed size: 5 - 10 = -5
  // and 140 - 150 = -10. The corners are not sorted, so the order in which they were written
  // survives.
  EXPECT_EQ(rect->bounds(), gx::Rect(10, 150, -5, -10));

  panel->set_table(table_of(L"TEXT;1;2;14;Top\nARROW;0;0;1;1\nLINE;0;5;1;6\n"));
  ASSERT_TRUE(panel->is_valid());
  panel->import_table();
  // Three and not four: the second import removed the rectangle of the first.
  EXPECT_EQ(track.shapes().size(), 3u);
}

}  // namespace
