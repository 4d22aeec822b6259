/*
 * Tests the dialog that edits formatted text, a tool bar above a rich text control, from outside
 * through a helper that finds both among its children. Tests of display show the dialog without a
 * modal loop and deliver timer events by hand, since the tool bar takes up the caret's font on a
 * tick. Tests of closing run it modally, with their actions queued to run inside the loop. Those
 * that need real keyboard focus are rerun under a window manager when there is none.
 */
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "ctrl/formated_text_ctrl.h"
#include "dialog/formated_text_dlg.h"
#include "harness/gui_test.h"
#include "tool/gx/font_toolbar_rich.h"

namespace {

// Reaches the dialog's parts as a user sees them.
class Probe {
 public:
  // Searches direct children only and does no checking: if a part is not found its pointer stays
  // null, and the accessors dereference it. The probe refers to the dialog and must not outlive
  // it.
  explicit Probe(wxDialog& dialog) : m_dialog(dialog)
  {
    for (wxWindow* child : dialog.GetChildren()) {
      if (auto* bar = dynamic_cast<tool::FontToolbarRich*>(child)) m_toolbar = bar;
      if (auto* text = dynamic_cast<ctrl::FormatedTextCtrl*>(child)) m_text = text;
    }
  }
  tool::FontToolbarRich& toolbar() { return *m_toolbar; }
  ctrl::FormatedTextCtrl& text() { return *m_text; }
  wxString size_box() { return combo(tool::FontToolbarRich::ID_SIZE); }
  wxString face_box() { return combo(tool::FontToolbarRich::ID_FACE); }
  // The centre pixel of the colour tool's picture.
  wxColour colour_tool()
  {
    const wxImage image = m_toolbar->FindTool(tool::FontToolbarRich::ID_COLOUR)
                              ->GetBitmapBundle()
                              .GetBitmap(wxDefaultSize)
                              .ConvertToImage();
    // The picture is 24 pixels wide, so (12, 12) lies in its middle.
    return wxColour(image.GetRed(12, 12), image.GetGreen(12, 12), image.GetBlue(12, 12));
  }
  // One timer period as the toolkit delivers it.
  void tick()
  {
    // Never started; it only lends its id to the event, so no time has to pass. The dialog must
    // therefore react to a timer event whatever its id.
    wxTimer timer;
    wxTimerEvent tick(timer);
    m_dialog.GetEventHandler()->ProcessEvent(tick);
  }
  void click(wxWindowID id)
  {
    auto* button = m_dialog.FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    // Sent from the button, the event climbs to the dialog as a real click does.
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }
  void tool(int id)
  {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_toolbar);
    m_toolbar->GetEventHandler()->ProcessEvent(event);
  }

 private:
  wxString combo(int id) { return static_cast<wxComboBox*>(m_toolbar->FindWindow(id))->GetValue(); }

  wxDialog& m_dialog;
  tool::FontToolbarRich* m_toolbar = nullptr;
  ctrl::FormatedTextCtrl* m_text = nullptr;
};

// Runs the dialog modally while body acts on it from inside the modal loop.
int show_modal(dialog::FormatedTextDlg& dialog, const std::function<void(Probe&)>& body)
{
  // The body is copied because the queued call runs later, inside ShowModal; the dialog is held by
  // reference and lives in the caller.
  dialog.CallAfter([&dialog, body] {
    Probe probe(dialog);
    gui_test::wait_until([&] { return dialog.IsShownOnScreen(); });
    body(probe);
    // Keys sent by the body arrive later; a failed check leaves the body early: end the loop
    // all the same.
    gui_test::wait_until([&dialog] { return !dialog.IsModal(); });
    // Gives an answer that is neither OK nor Cancel, so the caller's check fails instead of the
    // test hanging.
    if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
  });
  return dialog.ShowModal();
}

class FormatedTextDlgTest : public gui_test::GuiTest {};

TEST_F(FormatedTextDlgTest, CannotBeMadeSmallerThanItsMinimum)
{
  dialog::FormatedTextDlg dialog;
  dialog.Show();
  // Below the minimum both ways, so the size must stop at 500 by 400; the larger size further down
  // is taken exactly.
  dialog.SetSize(200, 100);
  gui_test::process_events();
  EXPECT_GE(dialog.GetSize().x, 500);
  EXPECT_GE(dialog.GetSize().y, 400);
  dialog.SetSize(900, 700);
  EXPECT_EQ(dialog.GetSize(), wxSize(900, 700));
  EXPECT_EQ(dialog.GetTitle(), wxS("Edit text"));
}

TEST_F(FormatedTextDlgTest, ToolBarFollowsTheCaretOncePerChange)
{
  dialog::FormatedTextDlg dialog;
  dialog.Show();
  Probe probe(dialog);
  EXPECT_TRUE(probe.text().GetValue().empty());
  // Nothing is shown before the first tick, which fills in the default font.
  EXPECT_EQ(probe.size_box(), wxString());
  probe.tick();
  EXPECT_EQ(probe.face_box(), wxS("Arial"));
  EXPECT_EQ(probe.size_box(), wxS("12"));
  EXPECT_EQ(probe.colour_tool(), *wxBLACK);

  gx::Font font;
  font.size = 14;
  dialog.set_text(L"<b><font color=\"#FF0000\">red</font></b> plain", font);
  // Positions skip the tags: the text is "red plain", with "red" at 0 to 3 and "plain" at 4 to 9.
  probe.text().SetInsertionPoint(2);  // inside "red"
  probe.tick();
  EXPECT_EQ(probe.colour_tool(), wxColour(255, 0, 0));
  EXPECT_EQ(probe.size_box(), wxS("14"));
  // Read after the tick for "red", so that moving to "plain" adds exactly one, although both
  // weight and colour change.
  const auto changes = probe.toolbar().shown_changes();
  probe.text().SetInsertionPoint(7);  // inside "plain"
  probe.tick();
  EXPECT_EQ(probe.colour_tool(), *wxBLACK);
  EXPECT_EQ(probe.toolbar().shown_changes(), changes + 1);
  for (int i = 0; i < 5; ++i) probe.tick();  // the caret stays: nothing to redraw
  EXPECT_EQ(probe.toolbar().shown_changes(), changes + 1);
}

TEST_F(FormatedTextDlgTest, TypedTextMadeBoldComesBackAfterOk)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  dialog::FormatedTextDlg dialog;
  const int answer = show_modal(dialog, [](Probe& probe) {
    // Simulated keys go to whichever window has the focus, so the test first waits for an active
    // window and then for focus in the text control.
    ASSERT_TRUE(gui_test::wait_until([&] {
      return static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&probe.text()))->IsActive();
    }));
    probe.text().SetFocus();
    ASSERT_TRUE(gui_test::wait_until([&] { return wxWindow::FindFocus() == &probe.text(); }));
    wxUIActionSimulator simulator;
    simulator.Text("Heavy words");
    // The keys come back through the event queue, so the text is not complete when Text returns.
    ASSERT_TRUE(
        gui_test::wait_until([&] { return probe.text().GetValue() == wxS("Heavy words"); }));
    probe.text().SetSelection(0, 5);
    probe.tool(tool::FontToolbarRich::ID_BOLD);

    // The dialog as the user sees it: not blank, the typed text dark in the text area.
    for (int i = 0; i < 10; ++i) gui_test::process_events();
    // Refresh only marks the control as needing a repaint; Update paints it at once, before the
    // screenshot.
    probe.text().Refresh();
    probe.text().Update();
    wxWindow& dialog = *probe.text().GetParent();
    const wxImage image = gui_test::screenshot(dialog, "edit_text_dialog");
    ASSERT_TRUE(image.IsOk());
    const wxRect rect = dialog.GetScreenRect();
    // The text area relative to the dialog's corner, which is the picture's origin.
    const wxRect area(probe.text().GetScreenPosition() - rect.GetPosition(),
                      probe.text().GetSize());
    int dark = 0;
    int light = 0;
    // A margin of three pixels keeps the control's border out of the count.
    for (int y = area.y + 3; y < area.GetBottom() - 3; ++y)
      for (int x = area.x + 3; x < area.GetRight() - 3; ++x) {
        // A sum from 0 for black to 765 for white. Below 200 counts as text and above 700 as
        // background; the blended edges of letters count as neither.
        const int grey = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
        dark += grey < 200;
        light += grey > 700;
      }
    EXPECT_GT(dark, 30);
    EXPECT_GT(light, dark);
    probe.click(wxID_OK);
  });
  EXPECT_EQ(answer, wxID_OK);
  EXPECT_EQ(dialog.text().text, L"<b>Heavy</b> words");
}

TEST_F(FormatedTextDlgTest, CancelEscapeAndCloseBoxCancel)
{
  if (!gui_test::has_window_manager())
    return gui_test::rerun_current_test(gui_test::with_window_manager);
  const std::function<void(Probe&, dialog::FormatedTextDlg&)> ways[] = {
      [](Probe& probe, dialog::FormatedTextDlg&) { probe.click(wxID_CANCEL); },
      [](Probe& probe, dialog::FormatedTextDlg& dialog) {
        // The key goes where the X server's focus is: wait until the dialog holds it.
        ASSERT_TRUE(gui_test::wait_until([&] { return dialog.IsActive(); }));
        probe.text().SetFocus();
        ASSERT_TRUE(gui_test::wait_until([&] { return wxWindow::FindFocus() == &probe.text(); }));
        // The key arrives after this function has returned; show_modal goes on waiting for the
        // dialog to close.
        wxUIActionSimulator().Char(WXK_ESCAPE);
      },
      [](Probe&, dialog::FormatedTextDlg& dialog) { dialog.Close(); },
  };
  for (const auto& way : ways) {
    // A new dialog for each way, as the previous one has already been closed.
    dialog::FormatedTextDlg dialog(L"kept", gx::Font());
    const int answer = show_modal(dialog, [&](Probe& probe) { way(probe, dialog); });
    EXPECT_EQ(answer, wxID_CANCEL);
  }
}

TEST_F(FormatedTextDlgTest, LoadsAndGivesBackAFormatedText)
{
  gx::gui::FormatedText given;
  // The colour is written without quotes, as the control writes it, so the text can be compared
  // exactly on return.
  given.text = L"<b>a</b> <font color=#FF0000>b</font>";
  given.font.name = L"Courier New";
  given.font.size = 10;
  given.font.italic = true;
  given.update();
  dialog::FormatedTextDlg from_text(given);
  dialog::FormatedTextDlg filled;
  filled.set_text(given);
  // Both ways in, the constructor and set_text, must give the same result. The italic Courier New
  // of 10 points is the default font here, so it comes back in the font and adds no tags to the
  // text.
  for (dialog::FormatedTextDlg* dialog : {&from_text, &filled}) {
    const gx::gui::FormatedText back = dialog->text();
    EXPECT_EQ(back.text, given.text);
    EXPECT_TRUE(back.font.equal(given.font));
    EXPECT_EQ(back.width, -1);
    EXPECT_EQ(back.rows.size(), 1u);
  }
}

}  // namespace
