/*
 * Runs the app's modal input functions for text, numbers, yes/no questions, colours, fonts and
 * list choices against scripted answers, and checks what they return and what they put on screen.
 * An answer is either a bare button id or a function that works on the open dialog and returns the
 * id that ends it. It must be queued on ui before the call that opens the dialog. Prompts collect
 * in ui.shown() in the order they appeared, and the tests read parent, caption, message and style
 * from there by index. The colour tests also depend on the global main_form, which supplies the
 * parent when the caller passes none.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/textdlg.h>

#include <io/error.h>
#include <io/str.h>

#include "dialog/font_dlg.h"
#include "dialog/input.h"
#include "harness/answers.h"
#include "harness/gui_test.h"
#include "main_form.h"

namespace {

using gui_test::GuiTest;
using DialogAnswer = gui_test::ScriptedUiService::DialogAnswer;

// NaN is unequal even to itself, so the rows that expect it back must use std::isnan; EXPECT_EQ
// would fail on a correct result.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Sets main_form for the life of the object, then clears it again.
class ScopedMainForm {
 public:
  explicit ScopedMainForm(wxFrame* frame) { main_form = frame; }
  // Resets to null rather than to an earlier value, so two of these must not nest: the end of the
  // inner one would clear main_form for the outer.
  ~ScopedMainForm() { main_form = nullptr; }
  // A copy's destructor would clear main_form while the original is still in scope.
  ScopedMainForm(const ScopedMainForm&) = delete;
  ScopedMainForm& operator=(const ScopedMainForm&) = delete;
};

using gui_test::pick_colour;
using gui_test::type_text;

gx::Font bold_font(const double size)
{
  gx::Font font;
  font.name = L"Liberation Sans";
  font.size = size;
  font.bold = true;
  font.align = gx::Align2(2, 1);
  font.angle = 90;
  font.script = 2;
  font.charset = 0;
  return font;
}

// The same font in every field, the size compared exactly.
void expect_same_font(const gx::Font& got, const gx::Font& want)
{
  EXPECT_TRUE(got.equal(want)) << "size " << got.size << " vs " << want.size;
  // Checked apart from equal(), so a charset that differs is reported with its two values.
  EXPECT_EQ(got.charset, want.charset);
}

TEST_F(GuiTest, EveryInputFunctionKeepsItsValueOnCancel)
{
  // One row: what the user does, the call, what it must give.
  struct Case {
    const char* what;
    // Queues the answer and opens nothing itself; the dialog appears only when call_and_check
    // makes its call.
    std::function<void()> script;
    std::function<void()> call_and_check;
  };
  // Cancel gives the argument back, but an emptied field depends on the type: ask_text returns the
  // empty text, while ask_double keeps its start value, 25 or NaN. Cancelling 0.1 must return
  // exactly that double. The two font rows differ on purpose: OK turns size 10.5 into 10, Cancel
  // leaves 10.5 alone.
  const Case cases[] = {
      {"text cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] { EXPECT_EQ(dialog::ask_text(L"Well 1", wxS("Enter name")), L"Well 1"); }},
      {"text cleared", [&] { ui.answer(type_text(wxString())); },
       [] { EXPECT_EQ(dialog::ask_text(L"Well 1", wxS("Enter name")), L""); }},
      {"int cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] { EXPECT_EQ(dialog::ask_int(5, wxS("Count")), 5); }},
      {"int entered", [&] { ui.answer(type_text(wxS(" 42"))); },
       [] { EXPECT_EQ(dialog::ask_int(5, wxS("Count")), 42); }},
      {"double NaN left empty", [&] { ui.answer(type_text(wxString())); },
       [] { EXPECT_TRUE(std::isnan(dialog::ask_double(NaN, wxS("Depth")))); }},
      {"double NaN cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] { EXPECT_TRUE(std::isnan(dialog::ask_double(NaN, wxS("Depth")))); }},
      {"double 25 left empty", [&] { ui.answer(type_text(wxString())); },
       [] { EXPECT_EQ(dialog::ask_double(25, wxS("Depth")), 25); }},
      {"double 26.5 entered", [&] { ui.answer(type_text(wxS("26.5"))); },
       [] { EXPECT_EQ(dialog::ask_double(25, wxS("Depth")), 26.5); }},
      {"double 0.1 cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] { EXPECT_EQ(dialog::ask_double(0.1, wxS("Depth")), 0.1); }},
      {"delete answered yes", [&] { ui.answer(wxYES); },
       [] { EXPECT_TRUE(dialog::confirm_delete(L"Sandstones")); }},
      {"delete answered no", [&] { ui.answer(wxNO); },
       [] { EXPECT_FALSE(dialog::confirm_delete(L"Sandstones")); }},
      {"delete box closed", [&] { ui.answer(wxCANCEL); },
       [] { EXPECT_FALSE(dialog::confirm_delete(L"Sandstones")); }},
      {"yes/no answered yes", [&] { ui.answer(wxYES); },
       [] { EXPECT_TRUE(dialog::ask_yes_no(wxS("Go on?"), wxS("Export"))); }},
      {"yes/no closed", [&] { ui.answer(wxCANCEL); },
       [] { EXPECT_FALSE(dialog::ask_yes_no(wxS("Go on?"), wxS("Export"))); }},
      {"colour cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] {
         EXPECT_EQ(dialog::choose_color(gx::Color(0, 128, 255), nullptr), gx::Color(0, 128, 255));
       }},
      {"colour pure red", [&] { ui.answer(pick_colour(*wxRED)); },
       [] { EXPECT_EQ(dialog::choose_color(gx::Color(0, 128, 255), nullptr).value, 255u); }},
      {"font confirmed unchanged", [&] { ui.answer(wxID_OK); },
       [] { expect_same_font(dialog::choose_font(bold_font(10.5)), bold_font(10)); }},
      {"font cancelled", [&] { ui.answer(wxID_CANCEL); },
       [] { expect_same_font(dialog::choose_font(bold_font(10.5)), bold_font(10.5)); }},
  };
  for (const Case& c : cases) {
    // The rows share one loop, so this label is what tells which of them failed.
    SCOPED_TRACE(c.what);
    c.script();
    c.call_and_check();
  }
}

TEST_F(GuiTest, InputDialogsShowTheirTextsWithoutParent)
{
  wxString title;
  wxString field;
  // Title and field are copied out here because the dialog can be inspected only while this
  // function runs.
  ui.answer([&](wxDialog& dialog) {
    title = dialog.GetTitle();
    field = dynamic_cast<wxTextEntryDialog&>(dialog).GetValue();
    return wxID_CANCEL;
  });
  dialog::ask_text(L"Curves", wxS("Enter name"));
  EXPECT_EQ(title, wxS("Enter name"));
  EXPECT_EQ(field, wxS("Curves"));

  ui.answer(wxNO);
  dialog::confirm_delete(L"Sandstones");
  ui.answer(wxCANCEL);
  EXPECT_EQ(dialog::ask_yes_no_cancel(wxS("Save?"), wxS("Closing")), wxCANCEL);

  // Fatal on a mismatch, since the indexing below would otherwise read past the end.
  ASSERT_EQ(ui.shown().size(), 3u);
  EXPECT_EQ(ui.shown()[0].parent, nullptr);
  EXPECT_EQ(ui.shown()[1].caption, wxS("Confirm delete"));
  EXPECT_EQ(ui.shown()[1].message, wxS("Delete 'Sandstones'?"));
  EXPECT_EQ(ui.shown()[1].style, wxYES_NO);
  EXPECT_EQ(ui.shown()[1].parent, nullptr);
  EXPECT_EQ(ui.shown()[2].style, wxYES_NO | wxCANCEL);
  EXPECT_EQ(ui.shown()[2].parent, nullptr);
}

TEST_F(GuiTest, BadNumbersShowOneErrorAndKeepTheValue)
{
  struct Case {
    const char* entered;
    bool as_double;
  };
  // 99999999999 has digits only but exceeds a 32-bit int's 2147483647; 1e3 is refused as an
  // integer although it is a usual way to write a double; 1,5 has a comma where the decimal point
  // belongs.
  const Case cases[] = {
      {"abc", false}, {"99999999999", false}, {"1e3", false}, {"1,5", true}, {"abc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    // The list keeps growing across rows, so positions are relative: with two entries per row, the
    // second row starts at 2, its prompt is entry 2 and its error entry 3.
    const std::size_t before = ui.shown().size();
    ui.answer(type_text(wxString::FromUTF8(c.entered)));
    if (c.as_double)
      EXPECT_EQ(dialog::ask_double(25, wxS("Depth")), 25);
    else
      EXPECT_EQ(dialog::ask_int(5, wxS("Count")), 5);
    // The prompt, then exactly one "Error" with io's own message; no second prompt.
    ASSERT_EQ(ui.shown().size(), before + 2);
    const auto& error = ui.shown()[before + 1];
    EXPECT_EQ(error.kind, "error");
    EXPECT_EQ(error.caption, wxS("Error"));
    const std::wstring text = wxString::FromUTF8(c.entered).ToStdWstring();
    // The expected message comes from giving the same text straight to io, so the test holds no
    // copy of the wording.
    try {
      if (c.as_double)
        io::Str::to_double(text);
      else
        io::Str::to_int(text);
      // Without this, a text that io accepts would skip the message check unnoticed.
      ADD_FAILURE() << "io accepted " << c.entered;
    } catch (const io::Error& e) {
      EXPECT_EQ(error.message, wxString::FromUTF8(e.what()));
    }
  }
}

TEST_F(GuiTest, ChooseColorOpensOnTheColourAndGivesTheChoice)
{
  // Three different channel values, so red and blue swapped on the way into the dialog would show
  // up in opened.
  const gx::Color initial(0, 128, 255);
  wxColour opened;
  ui.answer([&](wxDialog& dialog) {
    opened = dynamic_cast<wxColourDialog&>(dialog).GetColourData().GetColour();
    return wxID_CANCEL;
  });
  EXPECT_EQ(dialog::choose_color(initial, nullptr), initial);
  EXPECT_EQ(opened, wxColour(0, 128, 255, wxALPHA_OPAQUE));

  // Red in the low byte; the alpha is dropped.
  ui.answer(pick_colour(wxColour(255, 0, 0, 10)));
  EXPECT_EQ(dialog::choose_color(initial, nullptr).value, 255u);
  ui.answer(pick_colour(wxColour(1, 2, 3)));
  EXPECT_EQ(dialog::choose_color(initial, nullptr), gx::Color(1, 2, 3));
  // OK with the colour untouched gives it back; closing the dialog counts as Cancel.
  ui.answer(wxID_OK);
  EXPECT_EQ(dialog::choose_color(initial, nullptr), initial);
  ui.answer(wxID_CLOSE);
  EXPECT_EQ(dialog::choose_color(initial, nullptr), initial);
}

TEST_F(GuiTest, ChooseColorParentsItsDialogToTheMainFrameWhenGivenNone)
{
  // A main_form left over from elsewhere would give the first dialog a parent and spoil the null
  // check at the end.
  EXPECT_EQ(main_form, nullptr);
  ui.answer(wxID_CANCEL);
  dialog::choose_color(gx::Color::BLACK, nullptr);

  // GTK parents a dialog only to a window on screen.
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Main"));
  auto* other = new wxFrame(nullptr, wxID_ANY, wxS("Other"));
  frame->Show();
  other->Show();
  ASSERT_TRUE(
      gui_test::wait_until([&] { return frame->IsShownOnScreen() && other->IsShownOnScreen(); }));
  {
    // The scope ends before the frames are destroyed, so main_form never points to a dead window.
    const ScopedMainForm scoped(frame);
    ui.answer(wxID_CANCEL);
    dialog::choose_color(gx::Color::BLACK, nullptr);
    ui.answer(wxID_CANCEL);
    dialog::choose_color(gx::Color::BLACK, other);
  }
  frame->Destroy();
  other->Destroy();

  // One call for each rule: no main_form gives no parent, main_form fills in for a null parent,
  // and an explicit parent wins over main_form.
  ASSERT_EQ(ui.shown().size(), 3u);
  EXPECT_EQ(ui.shown()[0].kind, "dialog");
  EXPECT_EQ(ui.shown()[0].parent, nullptr);
  EXPECT_EQ(ui.shown()[1].parent, frame);
  EXPECT_EQ(ui.shown()[2].parent, other);
}

TEST_F(GuiTest, ChoiceListGivesTheIndexAfterOkOnly)
{
  wxArrayString choices;
  for (const char* text : {"one", "two", "three"}) choices.Add(text);
  wxString caption;
  ui.answer([&](wxDialog& dialog) {
    caption = dialog.GetTitle();
    // Selections count from 0, so 2 is "three".
    dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(2);
    return wxID_OK;
  });
  EXPECT_EQ(dialog::ask_choice(wxS("Pick"), choices), 2);
  EXPECT_EQ(caption, wxS("Select"));
  ui.answer(wxID_CANCEL);
  // -1 cannot be mistaken for a choice, as valid indexes start at 0.
  EXPECT_EQ(dialog::ask_choice(wxS("Pick"), choices), -1);
  EXPECT_EQ(ui.shown()[0].parent, nullptr);
}

}  // namespace
