// The glyph chooser on a shown frame: the rows for what a rock column uses, the names its rows
// give, ticking by the square at a row's right end (also with the real pointer), and the rows
// as the screen shows them.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/layers.h>
#include <krb/rock/rock.h>

#include "ctrl/rock/glyph_chooser.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using Names = std::vector<std::wstring>;

Names rows(const ctrl::rock::ListBox2& list)
{
  Names out;
  for (std::size_t n = 0; n < list.row_count(); ++n) out.push_back(list.row_name(n));
  return out;
}

void add_fill(krb::rock::Group& group, const std::wstring& name, const gx::Color& colour,
              const std::wstring& code = std::wstring())
{
  auto fill = std::make_unique<krb::rock::FillGlyph>(name);
  fill->set_color(colour);
  fill->set_code(code);
  std::unique_ptr<krb::rock::Glyph> glyph = std::move(fill);
  group.insert(glyph, nullptr);
}

// Intervals 10 m apart from depth, one per entry, with layers of those names.
void add_intervals(krb::BodyRock& column, double depth, const std::vector<Names>& intervals)
{
  for (const Names& names : intervals) {
    auto* payload = new krb::RockRange;
    for (const std::wstring& name : names) payload->layers().append(krb::rock::Layer(name));
    column.ranges().insert({depth, depth + 10}, gx::Range::EMPTY, payload);
    depth += 10;
  }
}

// A catalogue "Rocks" of the yellow Sand (code "S"), the blue Clay and the black Coal (code
// "C"), in that order, and one rock column.
struct Sheet {
  Sheet()
  {
    krb::rock::Group& group = document.rock().insert(L"Rocks");
    add_fill(group, L"Sand", gx::Color(255, 255, 0), L"S");
    add_fill(group, L"Clay", gx::Color(0, 0, 255));
    add_fill(group, L"Coal", gx::Color(0, 0, 0), L"C");
    document.rock().insert(L"Empty");
    auto& body = document.append(std::make_unique<krb::Body>());
    column = &static_cast<krb::BodyRock&>(body.append(std::make_unique<krb::BodyRock>()));
  }
  krb::Document document;
  krb::BodyRock* column = nullptr;
};

class GlyphChooser : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, "chooser", wxPoint(0, 0), wxSize(400, 400));
    list = new ctrl::rock::ListBox2(frame, wxID_ANY);
    frame->Show();
    gui_test::process_events();
  }
  void TearDown() override
  {
    list->clear_rows();  // the test's glyphs are gone: nothing may paint them now
    frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }
  // The list three rows high as the screen shows it, saved under name.
  wxImage three_rows_shot(const std::string& name)
  {
    frame->SetClientSize(300, 3 * list->row_height + 20);
    gui_test::process_events();
    list->Refresh();
    list->Update();
    gui_test::process_events();
    return gui_test::screenshot(*list, name);
  }
  // The window point at x in the middle of row n.
  wxPoint row_point(const int n, const int x) const
  {
    return wxPoint(x, n * list->row_height + list->row_height / 2);
  }

  wxFrame* frame = nullptr;
  ctrl::rock::ListBox2* list = nullptr;
};

TEST_F(GlyphChooser, UsedRowsAreCodesThenGlyphsEachOnceInOrderOfFirstUse)
{
  // Layout binds the names the catalogue holds and drops unnamed layers, so the unnamed ones
  // come after it, as a table import leaves them.
  struct Case {
    const char* what;
    std::vector<Names> laid_out;
    std::vector<Names> added_later;
    Names expected;
  };
  const Case cases[] = {
      {"no intervals", {}, {}, {}},
      {"one glyph in many intervals",
       {{L"Coal"}, {L"Sand", L"Coal"}, {L"coal"}},
       {},
       {L"Coal", L"Sand"}},
      {"codes first, one remove row",
       {{L"Sand", L"XX"}, {L"YY", L"Clay"}, {L"xx"}},
       {{L""}, {L"", L"ZZ"}},
       {L"XX", L"YY", L"<Remove>", L"ZZ", L"Sand", L"Clay"}},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    add_intervals(*sheet.column, 0, c.laid_out);
    sheet.document.update();
    add_intervals(*sheet.column, 100, c.added_later);
    list->clear_rows();
    list->fill_used(*sheet.column);
    EXPECT_EQ(rows(*list), c.expected) << c.what;
    EXPECT_EQ(list->GetItemCount(), c.expected.size()) << c.what;
    list->clear_rows();  // before its glyphs go
  }

  // The whole catalogue: no rows for groups, an empty group none, rows after those present.
  Sheet sheet;
  list->add_remove_row();
  list->add_catalog(sheet.document.rock());
  EXPECT_EQ(rows(*list), (Names{L"<Remove>", L"Sand", L"Clay", L"Coal"}));
  krb::rock::Rock empty;
  list->clear_rows();
  list->add_checkable(empty);
  EXPECT_EQ(list->GetItemCount(), 0u);
}

TEST_F(GlyphChooser, OnlyGlyphsAndUnknownCodesGiveASelectedName)
{
  Sheet sheet;
  add_intervals(*sheet.column, 0, {{L"Coal", L"XX"}});
  sheet.document.update();
  add_intervals(*sheet.column, 100, {{L""}});
  list->fill_used(*sheet.column);
  list->add_checkable(sheet.document.rock());
  ASSERT_EQ(rows(*list), (Names{L"XX", L"<Remove>", L"Coal", L"Sand", L"Clay", L"Coal"}));
  const struct {
    int row;
    const wchar_t* name;
  } cases[] = {{wxNOT_FOUND, L""}, {0, L"XX"}, {1, L""}, {2, L"Coal"}, {3, L""}, {5, L""}};
  for (const auto& c : cases) {
    list->SetSelection(c.row);
    EXPECT_EQ(list->selected_name(), c.name) << "row " << c.row;
  }
}

TEST_F(GlyphChooser, OnlyTheSquareAtTheRightEndTicks)
{
  Sheet sheet;
  list->add_catalog(sheet.document.rock());  // plain rows never tick
  list->add_checkable(sheet.document.rock());
  const int width = list->GetClientSize().x;
  const int h = list->row_height;
  const struct {
    int row;
    int x;
    bool ticks;
  } cases[] = {
      {3, h + 10, false},         // the name
      {3, 2, false},              // the picture
      {3, width - h - 2, false},  // just left of the square
      {3, width - h - 1, true},   // its left edge
      {4, width - h / 2, true},   // its middle
      {0, width - h / 2, false},  // a row without a check box
  };
  for (const auto& c : cases) {
    const bool before = list->checked(c.row);
    const wxPoint at = row_point(c.row, c.x);
    list_test::mouse(*list, wxEVT_LEFT_UP, at.x, at.y);
    EXPECT_EQ(list->checked(c.row) != before, c.ticks) << "row " << c.row << " x " << c.x;
  }
  EXPECT_EQ(list->checked(3), true);
  EXPECT_EQ(list->checked(4), true);
  EXPECT_EQ(list->checked(5), false);

  // The real pointer: a click on the name selects the row and leaves its tick; one on the
  // square flips it. Releases are handled in order, so once the second click has ticked
  // row 5, the first one has been handled.
  frame->Raise();
  gui_test::process_events();
  wxUIActionSimulator mouse;
  mouse.MouseMove(list->ClientToScreen(row_point(4, h + 10)));
  mouse.MouseClick();
  mouse.MouseMove(list->ClientToScreen(row_point(5, width - h / 2)));
  mouse.MouseClick();
  ASSERT_TRUE(gui_test::wait_until([&] { return list->checked(5); }));
  EXPECT_TRUE(list->checked(4));
  EXPECT_EQ(list->GetSelection(), 5);
  EXPECT_EQ(list->selected_name(), L"");
}

TEST_F(GlyphChooser, RowsShowTheGlyphAtTheirLeftAndTheTickAtTheirRight)
{
  Sheet sheet;
  list->add_checkable(sheet.document.rock());
  list->set_checked(0, true);
  const wxImage shot = three_rows_shot("glyph_chooser_rows");
  ASSERT_TRUE(shot.IsOk());
  ASSERT_GE(list->GetClientSize().y, 3 * list->row_height);
  ASSERT_GE(shot.GetHeight(), list->GetClientSize().y);
  ASSERT_GE(shot.GetWidth(), list->GetClientSize().x);
  const wxPoint origin = list->ClientToScreen(wxPoint(0, 0)) - list->GetScreenRect().GetTopLeft();
  const int h = list->row_height;
  const int width = list->GetClientSize().x;
  const auto pixel = [&](const int x, const int y) {
    const wxPoint at = origin + wxPoint(x, y);
    return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
  };
  // Each row's picture lies in the square at its left, framed by a white pixel.
  const wxColour colours[] = {wxColour(255, 255, 0), wxColour(0, 0, 255), wxColour(0, 0, 0)};
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(pixel(h / 2, n * h + h / 2), colours[n]) << "row " << n;
    EXPECT_EQ(pixel(0, n * h + h / 2), *wxWHITE) << "row " << n;
  }
  // A ticked row's box differs from an unticked one's.
  bool differs = false;
  const int box = width - h / 2 - 1;
  for (int dy = -h / 4; dy <= h / 4; ++dy)
    for (int dx = -h / 4; dx <= h / 4; ++dx)
      differs = differs || pixel(box + dx, h / 2 + dy) != pixel(box + dx, 2 * h + h / 2 + dy);
  EXPECT_TRUE(differs);

  // With a code, the name lies above the middle and the code below it; without, the name
  // straddles the middle.
  wxClientDC dc(list);
  dc.SetFont(list->GetFont());
  const int text_h = dc.GetTextExtent("A").y;
  const auto inked = [&](const int top, const int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = h + 3; x < h + 60; ++x)
        if (pixel(x, y).Red() < 160) return true;
    return false;
  };
  const int middle = h / 2;
  // GTK's fonts are taller than the row was made for: the name's top may lie above the row.
  EXPECT_TRUE(inked(std::max(0, middle - text_h - 2), middle - 2));  // Sand
  EXPECT_TRUE(inked(middle + 2, middle + 2 + text_h));               // S
  EXPECT_TRUE(inked(h + middle - 2, h + middle + 2));                // Clay, centred
  EXPECT_FALSE(inked(h + middle + text_h / 2 + 2, 2 * h));
}

}  // namespace

namespace {

// The rows from the top of the list whose texts show ink: for each, the first and the last
// inked line, relative to the row's top.
struct Ink {
  int first = -1;
  int last = -1;
};

}  // namespace

// A glyph's name and its code lie whole inside their row at the list's font: nothing of the
// name is cut at the row's top, nothing of the code at its bottom.
TEST_F(GlyphChooser, NameAndCodeLieWholeInsideTheirRow)
{
  Sheet sheet;
  list->add_catalog(sheet.document.rock());
  const wxImage shot = three_rows_shot("glyph_chooser_name_and_code");
  ASSERT_TRUE(shot.IsOk());
  const wxPoint origin = list->ClientToScreen(wxPoint(0, 0)) - list->GetScreenRect().GetTopLeft();
  const int h = list->row_height;
  wxClientDC dc(list);
  dc.SetFont(list->GetFont());
  const int text_h = dc.GetTextExtent("Ag").y;
  EXPECT_GE(h, 2 * text_h) << "two lines of text";
  // The text of row 0 (Sand over S): its ink, row by row of pixels, from one line above the
  // row to one below it.
  Ink ink;
  for (int y = -1; y <= h; ++y)
    for (int x = h + 3; x < list->GetClientSize().x - 4; ++x) {
      const wxPoint at = origin + wxPoint(x, y);
      if (at.y < 0 || at.y >= shot.GetHeight()) continue;
      if (shot.GetRed(at.x, at.y) < 200 || shot.GetGreen(at.x, at.y) < 200) {
        if (ink.first < 0) ink.first = y;
        ink.last = y;
        break;
      }
    }
  EXPECT_GT(ink.first, 0) << "the name starts inside the row";
  EXPECT_LT(ink.last, h - 1) << "the code ends inside the row";
  EXPECT_GT(ink.last - ink.first, text_h) << "both lines are drawn";
}
