/*
 * Checks the about box's title, product and version, and that its logo is decoded once and shared
 * by the boxes.
 */
#include <gtest/gtest.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialog/about_dlg.h"
#include "harness/gui_test.h"

namespace {

using gui_test::GuiTest;

TEST_F(GuiTest, AboutBoxShowsNameAndRunningVersion)
{
  wxString title;
  wxString product;
  wxString version;
  // The texts are copied out inside the scripted answer, because the test has no reference to the
  // dialog once show_about returns.
  ui.answer([&](wxDialog& shown) {
    auto& dialog = dynamic_cast<dialog::AboutDlg&>(shown);
    title = dialog.GetTitle();
    product = dialog.product_ctrl()->GetLabel();
    version = dialog.version_ctrl()->GetLabel();
    return wxID_OK;
  });
  dialog::show_about(nullptr);
  EXPECT_EQ(title, wxS("About program"));
  EXPECT_EQ(product, wxS("Kerrin 2"));
  EXPECT_EQ(version, wxS("Version 2.12.8 (07.04.2026)"));
  EXPECT_EQ(ui.shown().back().parent, nullptr);
}

TEST_F(GuiTest, AboutBoxesShareOneDecodedLogo)
{
  dialog::AboutDlg first(nullptr);
  dialog::AboutDlg second(nullptr);
  const wxBitmap& logo = about_logo_bitmap();
  ASSERT_TRUE(logo.IsOk());
  EXPECT_EQ(logo.GetSize(), wxSize(150, 60));
  // Equal addresses mean that repeated calls return the same object.
  EXPECT_EQ(&logo, &about_logo_bitmap());
  // Both boxes hold the bitmap the first decoding made, not copies decoded again.
  EXPECT_TRUE(first.logo_ctrl()->GetBitmap().IsSameAs(logo));
  EXPECT_TRUE(second.logo_ctrl()->GetBitmap().IsSameAs(logo));
  // Our picture: a white sheet inside a blue frame.
  const wxImage image = logo.ConvertToImage();
  // In the 150 by 60 picture, row 59 is the bottom one, so this point lies on the frame; (4, 30)
  // below lies just inside its left side.
  EXPECT_EQ(wxColour(image.GetRed(75, 59), image.GetGreen(75, 59), image.GetBlue(75, 59)),
            wxColour(51, 102, 153));
  EXPECT_EQ(wxColour(image.GetRed(4, 30), image.GetGreen(4, 30), image.GetBlue(4, 30)), *wxWHITE);
}

}  // namespace
