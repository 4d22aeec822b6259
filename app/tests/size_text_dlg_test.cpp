/*
 * Drives the size, text and combo dialogs through their own controls and checks after each change
 * that the OK button and the returned value have followed. Text set from code must take effect at
 * once, since those checks handle no events in between. Only the typed-key test shows its dialog,
 * so it alone depends on focus and a window manager.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "dialog/size_dlg.h"
#include "dialog/text_dlg.h"
#include "harness/gui_test.h"

namespace {

using gui_test::GuiTest;

// The two fields after set_size and after what is typed, as the user leaves them.
TEST_F(GuiTest, SizeDialogEnablesOkWhileBothFieldsHoldNumbers)
{
  struct Case {
    const char* width;  // typed into the width field; null: left as set_size wrote it
    const char* height;
    bool ok;
    double w, h;  // size() when ok
  };
  // Zero and negative numbers count as numbers, and so does an exponent: 1e3 gives 1000. The last
  // row types only a width, so size() takes the 5 that set_size wrote as the height.
  const Case cases[] = {
      {nullptr, nullptr, true, 10, 5}, {"", nullptr, false, 0, 0}, {nullptr, "", false, 0, 0},
      {"abc", nullptr, false, 0, 0},   {"0", "-5", true, 0, -5},   {"1e3", "2.5", true, 1000, 2.5},
      {"12", nullptr, true, 12, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width ? c.width : "-") + " / " + (c.height ? c.height : "-"));
    dialog::SizeDlg dialog(nullptr, wxID_ANY, wxS("Size"));
    dialog.set_size({10, 5});
    EXPECT_EQ(dialog.width_ctrl()->GetValue(), wxS("10"));
    EXPECT_EQ(dialog.height_ctrl()->GetValue(), wxS("5"));
    if (c.width) dialog.width_ctrl()->SetValue(c.width);
    if (c.height) dialog.height_ctrl()->SetValue(c.height);
    EXPECT_EQ(dialog.ok_ctrl()->IsEnabled(), c.ok);
    // Rows with OK disabled carry zeros for w and h, which are not compared.
    if (c.ok) {
      EXPECT_EQ(dialog.size(), (dialog::SizeDlg::Size{c.w, c.h}));
    }
  }
}

TEST_F(GuiTest, SizeDialogDecidesFromBothFieldsWhicheverChanged)
{
  dialog::SizeDlg dialog(nullptr, wxID_ANY, wxS("Size"));
  dialog.set_size({10, 5});
  dialog.width_ctrl()->SetValue("abc");
  dialog.height_ctrl()->SetValue("7");
  // The last change was a valid 7, yet the width still holds abc, so checking only the edited
  // field would wrongly enable OK.
  EXPECT_FALSE(dialog.ok_ctrl()->IsEnabled());
  dialog.width_ctrl()->SetValue("3");
  EXPECT_TRUE(dialog.ok_ctrl()->IsEnabled());
  EXPECT_EQ(dialog.size(), (dialog::SizeDlg::Size{3, 7}));

  // A missing number opens on an empty field and a disabled OK.
  dialog::SizeDlg missing(nullptr, wxID_ANY, wxS("Size"));
  // NaN stands for the missing number and comes back as NaN from size(), not as 0.
  missing.set_size({std::nan(""), 5});
  EXPECT_EQ(missing.width_ctrl()->GetValue(), wxString());
  EXPECT_FALSE(missing.ok_ctrl()->IsEnabled());
  EXPECT_TRUE(std::isnan(missing.size().first));
}

TEST_F(GuiTest, TextDialogEnablesOkForAnyCharacter)
{
  struct Case {
    const char* text;
    bool ok;
  };
  // One dialog goes through the rows in order, so the last one checks that OK is disabled again
  // after text. Blanks count as characters and value() returns them untrimmed.
  const Case cases[] = {{"", false}, {"a", true}, {" ", true}, {"  x  ", true}, {"", false}};
  dialog::TextDlg dialog(wxS("Enter template name"));
  EXPECT_EQ(dialog.GetTitle(), wxS("Enter template name"));
  EXPECT_FALSE(dialog.ok_ctrl()->IsEnabled());
  for (const Case& c : cases) {
    dialog.text_ctrl()->SetValue(c.text);
    EXPECT_EQ(dialog.ok_ctrl()->IsEnabled(), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(dialog.value(), wxString(c.text).ToStdWstring());
  }
}

TEST_F(GuiTest, TextDialogFollowsTypedKeys)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  dialog::TextDlg dialog(wxS("Enter template name"));
  dialog.Show();
  dialog.Raise();
  dialog.text_ctrl()->SetFocus();
  // The simulator's keys go to whichever window has the focus, so nothing may be typed before the
  // field has it.
  ASSERT_TRUE(
      gui_test::wait_until([&] { return dialog.IsActive() && dialog.text_ctrl()->HasFocus(); }));
  wxUIActionSimulator keys;
  keys.Char(' ');
  ASSERT_TRUE(gui_test::wait_until([&] { return dialog.value() == L" "; }));
  EXPECT_TRUE(dialog.ok_ctrl()->IsEnabled());
  keys.Char(WXK_BACK);
  ASSERT_TRUE(gui_test::wait_until([&] { return dialog.value().empty(); }));
  EXPECT_FALSE(dialog.ok_ctrl()->IsEnabled());
}

TEST_F(GuiTest, ComboDialogTakesAProposalOrTypedText)
{
  dialog::ComboDlg dialog(wxS("Template"), {L"Second", L"First", L"Third"});
  wxComboBox* combo = dialog.combo_ctrl();
  ASSERT_EQ(combo->GetCount(), 3u);
  EXPECT_EQ(combo->GetString(0), wxS("Second"));
  EXPECT_EQ(combo->GetString(1), wxS("First"));
  EXPECT_EQ(combo->GetString(2), wxS("Third"));
  EXPECT_EQ(dialog.value(), L"");
  EXPECT_FALSE(dialog.ok_ctrl()->IsEnabled());

  // A pick, as the drop-down list reports it.
  combo->SetSelection(1);
  // SetSelection sends no event, so the pick is reported by hand, with index 1 for First.
  wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
  picked.SetEventObject(combo);
  picked.SetInt(1);
  combo->GetEventHandler()->ProcessEvent(picked);
  EXPECT_TRUE(dialog.ok_ctrl()->IsEnabled());
  EXPECT_EQ(dialog.value(), L"First");

  combo->SetValue(wxString());
  EXPECT_FALSE(dialog.ok_ctrl()->IsEnabled());
  combo->SetValue(wxS("Fourth one"));
  EXPECT_TRUE(dialog.ok_ctrl()->IsEnabled());
  EXPECT_EQ(dialog.value(), L"Fourth one");
}

}  // namespace
