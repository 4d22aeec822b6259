/*
 * Exercises the font dialog through dialog::choose_font, which takes a font and returns the one
 * the controls end up with. A handler given to ui.answer receives the dialog and supplies its
 * result: the first two tests return wxID_OK without showing it, while the last calls ShowModal
 * and works the controls from inside the modal loop. Setting a control from code raises no event,
 * so that test sends the events itself. It then captures the dialog from the screen and looks for
 * drawn text in the picture.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

#include <testing/testdata.h>

#include "dialog/font_dlg.h"
#include "dialog/input.h"
#include "harness/gui_test.h"

namespace {

using dialog::FontDlg;
using gui_test::GuiTest;

constexpr double Inf = std::numeric_limits<double>::infinity();

TEST_F(GuiTest, FontDialogOpensOnAUsableWholeSize)
{
  struct Case {
    double size;
    int opened;
  };
  // Sizes are cut, not rounded, so 10.99 opens as 10. 0.5 would be cut to 0 and takes the
  // fallback, as do zero, negatives, NaN and both infinities; a finite size that is too large
  // stops at the upper limit.
  const Case cases[] = {{10.5, 10},
                        {10.99, 10},
                        {1, 1},
                        {0.5, FontDlg::FallbackSize},
                        {0, FontDlg::FallbackSize},
                        {-3, FontDlg::FallbackSize},
                        {std::nan(""), FontDlg::FallbackSize},
                        {Inf, FontDlg::FallbackSize},
                        {-Inf, FontDlg::FallbackSize},
                        {999, FontDlg::LargestSize},
                        {1e9, FontDlg::LargestSize}};
  for (const Case& c : cases) {
    gx::Font font;
    font.size = c.size;
    // Stays -1 if the handler never runs, so a dialog that does not open fails the second check.
    int opened = -1;
    ui.answer([&](wxDialog& shown) {
      opened = dynamic_cast<FontDlg&>(shown).size_ctrl()->GetValue();
      return wxID_OK;
    });
    // The cut size comes back although the control was not touched: 10.5 goes in, 10 comes out.
    EXPECT_EQ(dialog::choose_font(font).size, c.opened) << c.size;
    EXPECT_EQ(opened, c.opened) << c.size;
  }
}

TEST_F(GuiTest, FontDialogKeepsAFaceItDoesNotKnow)
{
  gx::Font font;
  // Longer than the 31 characters older dialogs kept.
  font.name = L"No Such Face Installed Anywhere On This Machine";
  font.charset = 161;
  wxString shown_face;
  ui.answer([&](wxDialog& shown) {
    shown_face = dynamic_cast<FontDlg&>(shown).face_ctrl()->GetValue();
    return wxID_OK;
  });
  const gx::Font chosen = dialog::choose_font(font);
  EXPECT_EQ(shown_face, wxString(font.name));
  EXPECT_EQ(chosen.name, font.name);
  EXPECT_EQ(chosen.charset, 161);
}

// Sends the event a control raises when the user changes it.
template <class Event>
void raise(wxWindow& control, Event event)
{
  event.SetEventObject(&control);
  // Handlers bound to a particular id match on this value; they have run by the time ProcessEvent
  // returns.
  event.SetId(control.GetId());
  control.GetEventHandler()->ProcessEvent(event);
}

void check(wxCheckBox& box)
{
  box.SetValue(true);
  wxCommandEvent event(wxEVT_CHECKBOX);
  event.SetInt(1);
  raise(box, event);
}

// How many pixels of the area are dark (luminance below 80 of 255).
int dark_pixels(const wxImage& image, const wxRect& area)
{
  // The weights add up to 100, so the limit 8000 means 80. Navy (0, 0, 128) gives 128 * 11 = 1408
  // and is dark; white gives 25500 and is not.
  int count = 0;
  for (int y = area.y; y < area.GetBottom(); ++y)
    for (int x = area.x; x < area.GetRight(); ++x)
      if (image.GetRed(x, y) * 30 + image.GetGreen(x, y) * 59 + image.GetBlue(x, y) * 11 < 8000)
        ++count;
  return count;
}

TEST_F(GuiTest, FontDialogOnScreenGivesWhatItsControlsShow)
{
  const std::filesystem::path shot = testing_support::scratch_dir("font") / "font_dialog.png";
  gx::Font initial;
  initial.name = L"Liberation Sans";
  initial.size = 10.5;
  initial.align = gx::Align2(1, 2);
  initial.angle = 45;
  initial.script = 1;

  wxString face;
  wxRect dialog_rect;
  wxRect preview_rect;
  int painted = 0;
  ui.answer([&](wxDialog& shown) {
    auto& dlg = dynamic_cast<FontDlg&>(shown);
    dlg.preview_ctrl()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
      ++painted;
      // Without Skip the preview's own paint handler would not run and no sample text would
      // appear.
      event.Skip();
    });
    // Queued here and run once ShowModal below processes events. The captured locals are still
    // alive then, because choose_font returns after the dialog has closed.
    dlg.CallAfter([&] {
      wxComboBox& faces = *dlg.face_ctrl();
      const int serif = faces.FindString(wxS("Liberation Serif"));
      // Takes the first face where this one is not installed; the result is compared with the name
      // really selected.
      faces.SetSelection(serif == wxNOT_FOUND ? 0 : serif);
      face = faces.GetValue();
      wxCommandEvent picked(wxEVT_COMBOBOX);
      picked.SetInt(faces.GetSelection());
      raise(faces, picked);

      dlg.size_ctrl()->SetValue(28);
      raise(*dlg.size_ctrl(), wxSpinEvent(wxEVT_SPINCTRL));
      check(*dlg.bold_ctrl());
      check(*dlg.underline_ctrl());
      const wxColour navy(0, 0, 128);
      dlg.color_ctrl()->SetColour(navy);
      raise(*dlg.color_ctrl(), wxColourPickerEvent(dlg.color_ctrl(), wxID_ANY, navy));

      // Forgets earlier paints, so the wait ends on one that follows the changes above.
      painted = 0;
      dlg.preview_ctrl()->Refresh();
      EXPECT_TRUE(gui_test::wait_until([&] { return painted > 0; }));
      gui_test::process_events();
      dialog_rect = dlg.GetScreenRect();
      preview_rect = dlg.preview_ctrl()->GetScreenRect();
      const gui_test::Run grab =
          gui_test::run("import -window root -crop " + std::to_string(dialog_rect.width) + "x" +
                        std::to_string(dialog_rect.height) + "+" + std::to_string(dialog_rect.x) +
                        "+" + std::to_string(dialog_rect.y) + " '" + shot.string() + "'");
      EXPECT_EQ(grab.status, 0) << grab.err;

      // OK, as the user presses it.
      auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_OK));
      ASSERT_NE(ok, nullptr);
      raise(*ok, wxCommandEvent(wxEVT_BUTTON));
    });
    return dlg.ShowModal();
  });
  const gx::Font chosen = dialog::choose_font(initial);

  EXPECT_EQ(chosen.name, face.ToStdWstring());
  EXPECT_EQ(chosen.size, 28);
  EXPECT_TRUE(chosen.bold);
  EXPECT_TRUE(chosen.underline);
  EXPECT_FALSE(chosen.italic);
  EXPECT_FALSE(chosen.strikeout);
  EXPECT_EQ(chosen.color, gx::Color(0, 0, 128));
  EXPECT_EQ(chosen.align, initial.align);
  EXPECT_EQ(chosen.angle, 45);
  EXPECT_EQ(chosen.script, 1);
  EXPECT_EQ(chosen.charset, initial.charset);

  wxImage image;
  ASSERT_TRUE(image.LoadFile(wxString(shot.string()), wxBITMAP_TYPE_PNG));
  ASSERT_EQ(image.GetSize(), dialog_rect.GetSize());
  // Not blank: more than one colour, and the preview holds the dark sample text on white.
  const wxRect whole(wxPoint(0, 0), image.GetSize());
  EXPECT_GT(dark_pixels(image, whole), 0);
  // Turns screen into picture coordinates: a dialog at (50, 60) with its preview at (70, 300) puts
  // the preview at (20, 240).
  const wxRect preview(preview_rect.GetPosition() - dialog_rect.GetPosition(),
                       preview_rect.GetSize());
  EXPECT_GT(dark_pixels(image, preview), 50);
  // The lower bound finds the navy text; this upper one rules out a preview that is mostly dark.
  EXPECT_LT(dark_pixels(image, preview), preview.width * preview.height / 2);
}

}  // namespace
