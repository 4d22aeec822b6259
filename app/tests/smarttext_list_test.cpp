/*
 * Checks how a line with fields in braces is split into tokens, placed and joined back, and how
 * the list box changes its lines through drops, prompts and keys. The list tests build a
 * ListOnScreen, act on it and compare its lines or the number of change notifications. Prompts and
 * drags are answered by the scripted ui, so an answer has to be queued before the action that
 * needs it.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textdlg.h>

#include "ctrl/smarttext/list_box.h"
#include "data/data_objects.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using ctrl::smarttext::Layout;
using ctrl::smarttext::ListBox;
using gui_test::GuiTest;
using Lines = std::vector<std::wstring>;

struct Tok {
  std::wstring text;
  bool field;
  bool operator==(const Tok& other) const { return text == other.text && field == other.field; }
};

std::vector<Tok> tokens_of(const Layout& layout)
{
  std::vector<Tok> tokens;
  for (const auto& token : layout.tokens) tokens.push_back({token.text, token.field});
  return tokens;
}

TEST_F(GuiTest, SmartTextLayoutTokenisesAndJoins)
{
  struct Case {
    const wchar_t* line;
    std::vector<Tok> tokens;
    const wchar_t* joined;
  };
  // Plain text is split after each space, while a field stays whole with its spaces. A closing
  // brace starts a new plain token, even an empty one, as in {Depth}. An unclosed field gets its
  // brace back from join(), and a stray closing brace is lost: a } b comes back as a, two spaces,
  // b.
  const Case cases[] = {
      {L"{Depth}", {{L"Depth", true}, {L"", false}}, L"{Depth}"},
      {L"Top {from} - {to} m",
       {{L"Top ", false},
        {L"from", true},
        {L" ", false},
        {L"- ", false},
        {L"to", true},
        {L" ", false},
        {L"m", false}},
       L"Top {from} - {to} m"},
      {L"at {open field", {{L"at ", false}, {L"open field", true}}, L"at {open field}"},
      {L"a } b", {{L"a ", false}, {L" ", false}, {L"b", false}}, L"a  b"},
      {L"{}", {{L"", true}, {L"", false}}, L"{}"},
      {L"", {}, L""},
  };
  for (const Case& c : cases) {
    Layout layout;
    // Width and font come before set_text, which places the tokens with them.
    layout.width = 1000;
    layout.font = *wxNORMAL_FONT;
    layout.set_text(c.line);
    EXPECT_EQ(tokens_of(layout), c.tokens) << c.line;
    EXPECT_EQ(layout.join(), c.joined) << c.line;
  }
  Layout layout;
  layout.width = 1000;
  layout.font = *wxNORMAL_FONT;
  layout.set_text(L"");
  EXPECT_EQ(layout.height(), 0);
  layout.set_text(L"one {two}");
  // Token 1 is the field two; the height is the last row of pixels it covers, hence the minus 1.
  EXPECT_EQ(layout.height(), layout.tokens[1].rect.y + layout.tokens[1].rect.height - 1);
}

TEST_F(GuiTest, SmartTextLayoutPutsAWideWordOnItsOwnLine)
{
  Layout layout;
  layout.font = *wxNORMAL_FONT;
  layout.width = 60;
  layout.set_text(L"a averyveryverylongword b");
  // The long word is not cut at 60 pixels, and b starts another line after it.
  ASSERT_EQ(layout.tokens.size(), 3u);
  const wxRect word = layout.tokens[1].rect;
  EXPECT_GT(word.width, 60);
  EXPECT_EQ(word.x, 0);
  EXPECT_GT(word.y, layout.tokens[0].rect.y);
  EXPECT_GT(layout.tokens[2].rect.y, word.y);
  layout.set_text(L"averyveryverylongword");  // first: the first line stays empty
  EXPECT_EQ(layout.tokens[0].rect.y, layout.tokens[0].rect.height);
}

// A list of the lines in a shown frame, counting the notifications that reach the frame.
struct ListOnScreen {
  // Declared before list, whose initialiser needs it; the frame owns and deletes the list.
  list_test::Frame frame;
  ListBox* list;
  int changes = 0;
  explicit ListOnScreen(const Lines& lines) : list(new ListBox(frame.get(), 1001))
  {
    list->SetSize(0, 0, 300, 300);
    list->lines = lines;
    list->update_items();
    frame.get()->Bind(ctrl::smarttext::EVT_SMARTTEXT_CHANGED, [this](wxCommandEvent& event) {
      EXPECT_EQ(event.GetId(), 1001);
      ++changes;
    });
    gui_test::process_events();
    changes = 0;
  }
  // A point inside row n.
  wxPoint row(size_t n) const { return list->GetItemRect(n).GetTopLeft() + wxPoint(3, 1); }
  void drop(const std::wstring& text, size_t n)
  {
    wxTextDataObject data(text);
    const wxPoint at = row(n);
    list->on_drop(at.x, at.y, &data);
    gui_test::process_events();
  }
};

TEST_F(GuiTest, SmartTextListMovesDroppedLines)
{
  struct Case {
    const wchar_t* text;
    size_t row;
    Lines after;
    int changes;
  };
  // A line already in the list is moved and takes the index of its target row: taking out A leaves
  // B, C, and A then goes in at 2, after C. Row 3 is the append row, so B goes last. X is new and
  // goes in before B. A line dropped on itself and an empty text change and report nothing.
  const Case cases[] = {
      {L"A", 2, {L"B", L"C", L"A"}, 1},       {L"C", 0, {L"C", L"A", L"B"}, 1},
      {L"B", 3, {L"A", L"C", L"B"}, 1},       {L"B", 1, {L"A", L"B", L"C"}, 0},
      {L"X", 1, {L"A", L"X", L"B", L"C"}, 1}, {L"", 1, {L"A", L"B", L"C"}, 0},
  };
  for (const Case& c : cases) {
    ListOnScreen screen({L"A", L"B", L"C"});
    screen.drop(c.text, c.row);
    EXPECT_EQ(screen.list->lines, c.after) << c.text << " onto " << c.row;
    EXPECT_EQ(screen.changes, c.changes) << c.text << " onto " << c.row;
  }
}

TEST_F(GuiTest, SmartTextListRefusesDataItCannotTake)
{
  ListOnScreen screen({L"A"});
  data::RockGroupObject group;
  group.text = L"A";
  screen.list->on_drop(3, 3, &group);
  // Three million characters are refused whole; no shortened line is added.
  screen.drop(std::wstring(3'000'000, L'w'), 0);
  EXPECT_EQ(screen.list->lines, Lines{L"A"});
  EXPECT_EQ(screen.changes, 0);
}

// Types text into the text prompt and presses OK.
gui_test::ScriptedUiService::DialogAnswer type_text(const wxString& text)
{
  return [text](wxDialog& dialog) {
    // A dialog that is not a text prompt makes the reference cast throw instead of being answered.
    dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(text);
    return wxID_OK;
  };
}

TEST_F(GuiTest, SmartTextListEditsThroughPrompts)
{
  ListOnScreen screen({L"Top {from} m", L"B"});
  ListBox& list = *screen.list;
  const auto* first = dynamic_cast<const ListBox::Text*>(list.item_at(3, 3, false));
  ASSERT_NE(first, nullptr);
  // Token 1 is the field from. Its rectangle is relative to the row, so the steps add the row's
  // top to it.
  const wxPoint field = first->layout().tokens[1].rect.GetTopLeft() + wxPoint(1, 1);
  const int top = list.GetItemRect(0).y;

  struct Step {
    const char* what;
    std::function<void()> script;
    std::function<void()> act;
    Lines after;
    int changes;
  };
  const auto press = [&](wxPoint at) { list_test::mouse(list, wxEVT_LEFT_DOWN, at.x, at.y); };
  const auto double_click = [&](wxPoint at) {
    list_test::mouse(list, wxEVT_LEFT_DCLICK, at.x, at.y);
  };
  // Each step starts from the lines the step before left. A cancelled field edit still sends one
  // notification, while a cancelled, unchanged or emptied line edit sends none. Row 2 is the
  // append row until D is added. The last press is on row 1, so Delete removes C {x}.
  const Step steps[] = {
      {"field edit cancelled",
       [&] { ui.answer(wxID_CANCEL); },
       [&] { press(field + wxPoint(0, top)); },
       {L"Top {from} m", L"B"},
       1},
      {"field edited empty",
       [&] { ui.answer(type_text(wxString())); },
       [&] { press(field + wxPoint(0, top)); },
       {L"Top {} m", L"B"},
       1},
      {"line edit cancelled",
       [&] { ui.answer(wxID_CANCEL); },
       [&] { double_click(screen.row(1)); },
       {L"Top {} m", L"B"},
       0},
      {"line edit unchanged",
       [&] { ui.answer(type_text(wxS("B"))); },
       [&] { double_click(screen.row(1)); },
       {L"Top {} m", L"B"},
       0},
      {"line edit emptied",
       [&] { ui.answer(type_text(wxString())); },
       [&] { double_click(screen.row(1)); },
       {L"Top {} m", L"B"},
       0},
      {"line edited",
       [&] { ui.answer(type_text(wxS("C {x}"))); },
       [&] { double_click(screen.row(1)); },
       {L"Top {} m", L"C {x}"},
       1},
      {"append cancelled",
       [&] { ui.answer(wxID_CANCEL); },
       [&] { press(screen.row(2)); },
       {L"Top {} m", L"C {x}"},
       0},
      {"append",
       [&] { ui.answer(type_text(wxS("D"))); },
       [&] { press(screen.row(2)); },
       {L"Top {} m", L"C {x}", L"D"},
       1},
      {"word dragged out",
       [&] { ui.answer(wxDragCopy); },
       [&] { press(screen.row(1)); },
       {L"Top {} m", L"C {x}", L"D"},
       0},
      {"delete", [] {}, [&] { list_test::key_up(list, WXK_DELETE); }, {L"Top {} m", L"D"}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.script();
    screen.changes = 0;
    step.act();
    gui_test::process_events();
    EXPECT_EQ(list.lines, step.after);
    EXPECT_EQ(screen.changes, step.changes);
  }
  // The delete step shows nothing, so the drag is the last entry; it carries the whole line, not
  // only the pressed word.
  ASSERT_EQ(ui.shown().back().kind, "drag");
  EXPECT_EQ(ui.shown().back().message, wxS("C {x}"));
  EXPECT_EQ(ui.shown().front().caption, wxS("Enter text"));
}

TEST_F(GuiTest, SmartTextAppendRowCentresItsLabel)
{
  ListOnScreen screen({});
  ListBox& list = *screen.list;
  ASSERT_EQ(list.GetItemCount(), 1u);
  EXPECT_EQ(list.GetItemRect(0).height, 24);
  const wxRect rect(0, 0, 151, 24);
  const auto drawn = [&](const std::function<void(wxDC&)>& paint) {
    wxBitmap bitmap = list_test::white_bitmap(rect.width, rect.height);
    {
      // The DC has to be gone before the bitmap is converted, as it holds the bitmap selected.
      wxMemoryDC dc(bitmap);
      dc.SetFont(list.GetFont());
      paint(dc);
    }
    return bitmap.ConvertToImage();
  };
  const wxImage got = drawn([&](wxDC& dc) { list.item_at(3, 3, false)->draw(dc, rect, false); });
  const wxImage want = drawn([&](wxDC& dc) {
    dc.SetPen(wxPen(wxColour(192, 220, 192)));
    dc.SetBrush(wxBrush(wxColour(192, 220, 192)));
    dc.DrawRectangle(rect);
    // 75 is half of 151 rounded down: a label 41 wide would start at 75 - 20 = 55.
    const int w = dc.GetTextExtent(wxS("Append")).x;
    dc.DrawText(wxS("Append"), 75 - w / 2, 1);
  });
  EXPECT_TRUE(std::equal(got.GetData(), got.GetData() + 151 * 24 * 3, want.GetData()));
}

TEST_F(GuiTest, SmartTextListDrawsAnyLine)
{
  // Markup characters, unbalanced braces and very long tokens; the test asks that painting them
  // ends, not how they look.
  ListOnScreen screen({L"depth < 5 m", L"R&D {a", L"}}{{", std::wstring(100000, L'x'),
                       L"{" + std::wstring(100000, L'y') + L"}"});
  screen.list->Refresh();
  screen.list->Update();
  gui_test::process_events();
  EXPECT_EQ(screen.list->GetItemCount(), 6u);
  EXPECT_EQ(screen.list->lines[3].size(), 100000u);
}
}  // namespace
