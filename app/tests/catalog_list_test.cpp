/*
 * Drives a ctrl::catalog::ListBox in a shown frame through synthesized mouse and key events,
 * direct on_drop calls and one simulated real click, and compares the catalogue it then holds with
 * the expected one. Cases are written as Groups, plain nested vectors: catalog_of turns them into
 * a krb::TextCatalog for the list, and groups_of turns the result back so that EXPECT_EQ can
 * compare it. Answers to prompts and drags are queued on ui before the action that asks for them.
 * Rows are addressed by index, so row numbers hold only for the catalogue the list has at that
 * moment.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "ctrl/catalog/list_box.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using ctrl::catalog::ListBox;
using gui_test::GuiTest;
using Groups = std::vector<std::pair<std::wstring, std::vector<std::wstring>>>;

krb::TextCatalog catalog_of(const Groups& groups)
{
  krb::TextCatalog catalog;
  for (const auto& [name, texts] : groups) {
    krb::TextGroup group;
    group.name = name;
    group.texts = texts;
    catalog.push_back(group);
  }
  return catalog;
}

Groups groups_of(const krb::TextCatalog& catalog)
{
  Groups groups;
  for (const krb::TextGroup& group : catalog) groups.push_back({group.name, group.texts});
  return groups;
}

// A catalogue list in a shown frame.
struct ListOnScreen {
  list_test::Frame frame;
  // The parent frame owns the list, hence the plain pointer. frame must stay declared above it,
  // because the initializer of list calls frame.get().
  ListBox* list;
  explicit ListOnScreen(const Groups& groups, int width = 300)
      : list(new ListBox(frame.get(), 1000))
  {
    list->SetSize(0, 0, width, 390);
    // The rows are built from the catalogue by update_items(), so the assignment has to come
    // before it. Pending events are handled last, so that rectangles are asked for only after the
    // list has settled.
    list->catalog = catalog_of(groups);
    list->update_items();
    gui_test::process_events();
  }
  // A point inside row n (which must be visible).
  wxPoint row(size_t n) const { return list->GetItemRect(n).GetTopLeft() + wxPoint(20, 2); }
};

const Groups two_groups = {{L"A", {L"a1", L"a2", L"a3"}}, {L"B", {L"b1"}}};
// Rows: 0 A, 1 a1, 2 a2, 3 a3, 4 Append text, 5 B, 6 b1, 7 Append text, 8 Append group.

TEST_F(GuiTest, CatalogListShowsEveryGroupWithItsTexts)
{
  // A group takes its header, its texts and an Append text row, and one Append group row ends the
  // list. No groups give 1 row, an empty group gives 1 + 0 + 1 + 1 = 3, and two_groups gives 5 + 3
  // + 1 = 9.
  const std::pair<Groups, size_t> cases[] = {{{}, 1}, {{{L"A", {}}}, 3}, {two_groups, 9}};
  for (const auto& [groups, rows] : cases) {
    ListOnScreen screen(groups);
    EXPECT_EQ(screen.list->GetItemCount(), rows);
  }
}

gui_test::ScriptedUiService::DialogAnswer type_text(const wxString& text)
{
  // The text is captured by value because the answer runs later, when the dialog appears. The cast
  // to a reference throws std::bad_cast if a dialog of another kind comes up.
  return [text](wxDialog& dialog) {
    dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(text);
    return wxID_OK;
  };
}

// All steps run on one list, so each starts from the catalogue the step before it left. Inserting,
// removing or reordering a step shifts the row numbers of the later ones.
TEST_F(GuiTest, CatalogListEditsThroughPrompts)
{
  ListOnScreen screen(two_groups);
  ListBox& list = *screen.list;
  const auto press = [&](size_t n) {
    const wxPoint at = screen.row(n);
    list_test::mouse(list, wxEVT_LEFT_DOWN, at.x, at.y);
  };
  const auto double_click = [&](size_t n) {
    const wxPoint at = screen.row(n);
    list_test::mouse(list, wxEVT_LEFT_DCLICK, at.x, at.y);
  };
  // Deletion works on the selected row, so the selection is set first. The list is sent the
  // release of the key, not its press.
  const auto delete_row = [&](size_t n) {
    list.SetSelection(static_cast<int>(n));
    list_test::key_up(list, WXK_DELETE);
  };
  struct Step {
    const char* what;
    std::function<void()> script;
    std::function<void()> act;
    Groups after;
  };
  // Row numbers follow the growing list. Once a2 has moved, the rows are 0 A, 1 a1, 2 a3, 3 Append
  // text, 4 B, 5 b1, 6 a2, 7 Append text, 8 the second A, so double_click(4) renames B and
  // delete_row(8) hits the last group.
  const Step steps[] = {
      {"group add cancelled", [&] { ui.answer(wxID_CANCEL); }, [&] { press(8); }, two_groups},
      {"group added",
       [&] { ui.answer(type_text(wxS("A"))); },
       [&] { press(8); },
       {{L"A", {L"a1", L"a2", L"a3"}}, {L"B", {L"b1"}}, {L"A", {}}}},
      {"text add emptied",
       [&] { ui.answer(type_text(wxString())); },
       [&] { press(7); },
       {{L"A", {L"a1", L"a2", L"a3"}}, {L"B", {L"b1"}}, {L"A", {}}}},
      {"text added, moving an equal one",
       [&] { ui.answer(type_text(wxS("a2"))); },
       [&] { press(7); },
       {{L"A", {L"a1", L"a3"}}, {L"B", {L"b1", L"a2"}}, {L"A", {}}}},
      {"group renamed unchanged",
       [&] { ui.answer(type_text(wxS("B"))); },
       [&] { double_click(4); },
       {{L"A", {L"a1", L"a3"}}, {L"B", {L"b1", L"a2"}}, {L"A", {}}}},
      {"group renamed",
       [&] { ui.answer(type_text(wxS("C"))); },
       [&] { double_click(4); },
       {{L"A", {L"a1", L"a3"}}, {L"C", {L"b1", L"a2"}}, {L"A", {}}}},
      {"text edited into an existing one",
       [&] { ui.answer(type_text(wxS("b1"))); },
       [&] { double_click(1); },
       {{L"A", {L"b1", L"a3"}}, {L"C", {L"b1", L"a2"}}, {L"A", {}}}},
      {"group delete refused",
       [&] { ui.answer(wxNO); },
       [&] { delete_row(8); },
       {{L"A", {L"b1", L"a3"}}, {L"C", {L"b1", L"a2"}}, {L"A", {}}}},
      {"group deleted",
       [&] { ui.answer(wxYES); },
       [&] { delete_row(8); },
       {{L"A", {L"b1", L"a3"}}, {L"C", {L"b1", L"a2"}}}},
      {"text deleted without a question",
       [] {},
       [&] { delete_row(2); },
       {{L"A", {L"b1"}}, {L"C", {L"b1", L"a2"}}}},
      {"group header pressed: dragged, then current",
       [&] { ui.answer(wxDragNone); },
       [&] { press(3); },
       {{L"A", {L"b1"}}, {L"C", {L"b1", L"a2"}}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The answer must be queued before the action, which asks for it while it runs.
    step.script();
    step.act();
    EXPECT_EQ(groups_of(list.catalog), step.after);
  }
  // The last press was on row 3 of A, b1, Append text, C: the header of the second group, index 1.
  EXPECT_EQ(list.current_group, 1u);
  const auto& shown = ui.shown();
  const auto question =
      std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.kind == "message"; });
  // Stops the test here if no question was shown, since the lines below dereference the iterator.
  ASSERT_NE(question, shown.end());
  EXPECT_EQ(question->message, wxS("Delete 'A'?"));  // the third group, also called A
  EXPECT_EQ(question->caption, wxS("Confirm delete"));
  EXPECT_EQ(shown.back().kind, "drag");
}

TEST_F(GuiTest, CatalogListDropRules)
{
  struct Case {
    const char* what;
    bool group;  // a group's name rather than plain text
    std::wstring data;
    size_t row;
    Groups after;
  };
  // Within a group the text takes the target's index: a1 dropped on row 3 ends last, a3 dropped on
  // row 1 ends first. On a text of another group it goes before that text, and on a header or an
  // Append text row it goes to the end of that group.
  const Case cases[] = {
      {"own row", false, L"a1", 1, two_groups},
      {"later row of its group", false, L"a1", 3, {{L"A", {L"a2", L"a3", L"a1"}}, {L"B", {L"b1"}}}},
      {"next row swaps", false, L"a1", 2, {{L"A", {L"a2", L"a1", L"a3"}}, {L"B", {L"b1"}}}},
      {"earlier row", false, L"a3", 1, {{L"A", {L"a3", L"a1", L"a2"}}, {L"B", {L"b1"}}}},
      {"another group", false, L"a2", 6, {{L"A", {L"a1", L"a3"}}, {L"B", {L"a2", L"b1"}}}},
      {"group header", false, L"a1", 5, {{L"A", {L"a2", L"a3"}}, {L"B", {L"b1", L"a1"}}}},
      {"append text", false, L"b1", 4, {{L"A", {L"a1", L"a2", L"a3", L"b1"}}, {L"B", {}}}},
      {"append group", false, L"a1", 8, two_groups},
      {"below the rows", false, L"a1", 99, two_groups},
      {"text from outside",
       false,
       L"new",
       2,
       {{L"A", {L"a1", L"new", L"a2", L"a3"}}, {L"B", {L"b1"}}}},
      {"group onto another header",
       true,
       L"B",
       0,
       {{L"B", {L"b1"}}, {L"A", {L"a1", L"a2", L"a3"}}}},
      {"group onto itself", true, L"A", 0, two_groups},
      {"group onto a text", true, L"B", 1, two_groups},
      {"unknown group", true, L"Z", 0, two_groups},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new list for each case, so the row numbers always refer to two_groups.
    ListOnScreen screen(two_groups);
    // Row 99 does not exist, so that case uses a point near the bottom of the 390 pixel high list,
    // below its last row.
    const wxPoint at = c.row < screen.list->GetItemCount() ? screen.row(c.row) : wxPoint(20, 385);
    ctrl::catalog::GroupDataObject group;
    group.text = c.data;
    wxTextDataObject text(c.data);
    screen.list->on_drop(at.x, at.y, c.group ? static_cast<wxDataObject*>(&group) : &text);
    EXPECT_EQ(groups_of(screen.list->catalog), c.after);
  }
  // Plain text from outside loses its first equal text in every group, the target's too.
  ListOnScreen screen({{L"A", {L"x", L"y", L"x"}}, {L"B", {L"x"}}});
  wxTextDataObject text(L"x");
  const wxPoint header = screen.row(0);
  screen.list->on_drop(header.x, header.y, &text);
  // The drop on the header of A first takes one x from A, leaving y, x, and the only x from B,
  // then appends the new x to A: y, x, x.
  EXPECT_EQ(groups_of(screen.list->catalog), (Groups{{L"A", {L"y", L"x", L"x"}}, {L"B", {}}}));
  // Data that is no text, or megabytes of it, change nothing.
  wxBitmapDataObject picture;
  screen.list->on_drop(header.x, header.y, &picture);
  wxTextDataObject huge(std::wstring(3'000'000, L'z'));
  screen.list->on_drop(header.x, header.y, &huge);
  EXPECT_EQ(groups_of(screen.list->catalog), (Groups{{L"A", {L"y", L"x", L"x"}}, {L"B", {}}}));
}

TEST_F(GuiTest, CatalogListKeepsItsCatalogWhenATextChangeFails)
{
  ListOnScreen screen(two_groups);
  // The edit removes a1 before at(5) throws, as there are only two groups. That a1 is still there
  // afterwards shows that a half-done edit does not reach the list's catalogue.
  EXPECT_THROW(screen.list->change_texts([](krb::TextCatalog& edited) {
    edited.remove_text(L"a1");
    edited.at(5).texts.push_back(L"a1");  // no such group
  }),
               std::out_of_range);
  EXPECT_EQ(groups_of(screen.list->catalog), two_groups);
}

TEST_F(GuiTest, CatalogListRewrapsTextsToItsWidth)
{
  const std::wstring text =
      L"Sandstone, grey, fine-grained, with thin layers of clay and calcite cement";
  // Besides the sentence that wraps, the group has a text with characters that markup would treat
  // specially and a single word of 100,000 letters with no space to break at.
  ListOnScreen screen({{L"A", {text, L"R&D <b>depth < 5 m", std::wstring(100000, L'w')}}});
  ListBox& list = *screen.list;
  list_test::set_client_size(list, 600, 390);
  const int wide = list.GetItemRect(1).height;
  list_test::set_client_size(list, 150, 390);
  const int narrow = list.GetItemRect(1).height;
  EXPECT_GT(narrow, wide);
  list_test::set_client_size(list, 10, 390);  // no room: unwrapped
  // GetItemRect gives a useful rectangle only for a visible row, so the list goes back to the top
  // before row 1 is measured.
  list.ScrollToRow(0);
  EXPECT_EQ(list.GetItemRect(1).height, wide);
  // Painting at this width has no expectation of its own; it only has to run through.
  list.Refresh();
  list.Update();
  gui_test::process_events();
}

// The whole list drawn row by row, each clipped to its rectangle, as the list paints it.
wxImage draw_list(const ListBox& list, int width, int height)
{
  wxBitmap bitmap = list_test::white_bitmap(width, height);
  {
    // The inner block ends the device context before the conversion, so the bitmap is no longer
    // selected into it when it is read.
    wxMemoryDC dc(bitmap);
    for (size_t n = list.GetVisibleRowsBegin(); n < list.GetVisibleRowsEnd(); ++n) {
      const wxRect rect = list.GetItemRect(n);
      // Without the clip a row could paint over its neighbours, and the pixel checks made per
      // rectangle could find another row's colours.
      wxDCClipper clip(dc, rect);
      list.row(n)->draw(dc, rect, false);
    }
  }
  return bitmap.ConvertToImage();
}

bool has_pixel(const wxImage& image, const wxRect& rect,
               const std::function<bool(int, int, int)>& is)
{
  for (int y = rect.y; y < rect.GetBottom(); ++y)
    for (int x = rect.x; x < rect.GetRight(); ++x)
      if (is(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) return true;
  return false;
}

TEST_F(GuiTest, CatalogListDrawsTabsAppendersAndTexts)
{
  ListOnScreen screen(two_groups);
  ListBox& list = *screen.list;
  const wxImage image = draw_list(list, 300, 390);
  const std::string png = ::testing::TempDir() + "catalog_list.png";
  ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
  const auto grey = [](int r, int g, int b) { return r == g && g == b && (r == 128 || r == 140); };
  const auto appender = [](int r, int g, int b) { return r == 192 && g == 200 && b == 192; };
  // The sum of the channels is tested: black gives 0 and passes, while the tab grey of 128 gives
  // 384 and does not.
  const auto dark = [](int r, int g, int b) { return r + g + b < 150; };
  for (size_t n : {0u, 5u}) EXPECT_TRUE(has_pixel(image, list.GetItemRect(n), grey)) << n;
  for (size_t n : {4u, 7u, 8u}) EXPECT_TRUE(has_pixel(image, list.GetItemRect(n), appender)) << n;
  for (size_t n : {1u, 2u, 3u, 6u}) {
    // Inside the card, away from its outline.
    const wxRect rect = list.GetItemRect(n);
    EXPECT_TRUE(
        has_pixel(image, wxRect(rect.x + 8, rect.y + 1, rect.width - 20, rect.height - 2), dark))
        << n;
  }
}

TEST_F(GuiTest, CatalogListTakesARealClick)
{
  ListOnScreen screen(two_groups);
  ListBox& list = *screen.list;
  // The simulated click goes to whatever window lies under the pointer, so the frame has to be on
  // top first.
  screen.frame.get()->Raise();
  gui_test::process_events();
  ui.answer(wxDragNone);  // the press starts a drag of the group
  wxUIActionSimulator mouse;
  // The simulator takes screen coordinates, while row() gives a point in the list.
  const wxPoint at = list.ClientToScreen(screen.row(5));
  mouse.MouseMove(at);
  mouse.MouseClick();
  // The click comes back through the window system some time later, so the result is waited for.
  // Row 5 is the header of B, group 1.
  EXPECT_TRUE(gui_test::wait_until([&] { return list.current_group == 1; }));
  EXPECT_EQ(list.GetSelection(), 5);
}

}  // namespace
