// The hatch glyph editor: the sliders' whole millimetres and 15-degree steps as stored, the
// value labels, the working copy that only the code text feeds, and the pen that goes into the
// glyph at once without a step.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <gx/core/geometry.h>

#include "dialog/rock/hatch_dialog.h"
#include "glyph_dialog_fixture.h"
#include "tool/pen_toolbar.h"
#include "toolbar_fixture.h"

namespace {

using dialog::rock::HatchDialog;
using glyph_dialog_test::GlyphDialogTest;
using glyph_dialog_test::press;
using glyph_dialog_test::sample_document;

// The slider moved by the user: its new position and the scroll event it sends.
void slide(wxSlider& slider, const int position)
{
  // SetValue() moves the slider without sending an event, so the scroll event a user's drag would
  // cause is built and sent by hand. Without it the dialog would not learn of the new position.
  slider.SetValue(position);
  wxScrollEvent event(wxEVT_SCROLL_CHANGED, slider.GetId(), position, wxHORIZONTAL);
  event.SetEventObject(&slider);
  slider.ProcessWindowEvent(event);
}

class HatchDialogTest : public GlyphDialogTest {
 protected:
  // Finds the glyph by its present name, so it cannot be used once a test has renamed Clay.
  krb::rock::HatchGlyph& clay() { return static_cast<krb::rock::HatchGlyph&>(glyph(L"Clay")); }
};

TEST_F(HatchDialogTest, SlidersShowAndOkStoresWholeMillimetresAndFifteenDegreeSteps)
{
  struct Case {
    double d;
    int a1, a2;
    int distance, angle1, angle2;  // slider positions shown
    double stored_d;
    int stored_a1, stored_a2;
  };
  // The distance is held to 1 to 20 whole millimetres, with NaN shown as 1. Angle sliders count
  // 15-degree steps, and the second one counts from the first angle, not from zero. For 50 and 100
  // the first shows 3 (45 degrees) and the difference of 50 also shows 3, so 45 + 45 = 90 is
  // stored. A second angle below the first gives 0, and the sliders end at 12 and 6 steps: 400 and
  // 900 become 180 and 180 + 90 = 270.
  const Case cases[] = {
      {2.5, 0, 0, 2, 0, 0, 2, 0, 0},     {0.4, 0, 0, 1, 0, 0, 1, 0, 0},
      {-3, 0, 0, 1, 0, 0, 1, 0, 0},      {35, 0, 0, 20, 0, 0, 20, 0, 0},
      {gx::NaN, 0, 0, 1, 0, 0, 1, 0, 0}, {5, 50, 100, 5, 3, 3, 5, 45, 90},
      {5, 90, 30, 5, 6, 0, 5, 90, 90},   {5, 400, 900, 5, 12, 6, 5, 180, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << " " << c.a1 << " " << c.a2);
    // A fresh document for each case keeps the expected step count at 1.
    show(sample_document());
    // These setters write to the glyph directly, past the editor, so out-of-range values get in
    // and no step is recorded for them.
    clay().set_d(c.d);
    clay().set_a1(c.a1);
    clay().set_a2(c.a2);
    EXPECT_EQ(edit<HatchDialog>(clay(),
                                [&](HatchDialog& d) {
                                  EXPECT_EQ(d.distance_slider()->GetValue(), c.distance);
                                  EXPECT_EQ(d.angle1_slider()->GetValue(), c.angle1);
                                  EXPECT_EQ(d.angle2_slider()->GetValue(), c.angle2);
                                  press(d, wxID_OK);
                                }),
              wxID_OK);
    EXPECT_EQ(clay().d(), c.stored_d);
    EXPECT_EQ(clay().a1(), c.stored_a1);
    EXPECT_EQ(clay().a2(), c.stored_a2);
    EXPECT_EQ(steps(), 1u);
  }
}

TEST_F(HatchDialogTest, LabelsShowAbsoluteAnglesAndTheDistanceInMillimetres)
{
  show(sample_document());
  edit<HatchDialog>(clay(), [](HatchDialog& d) {
    EXPECT_EQ(d.distance_value()->GetLabel(), wxS("5mm"));
    EXPECT_EQ(d.angle1_value()->GetLabel(), wxString::FromUTF8("0\xC2\xB0"));
    // Position 4 is 4 x 15 = 60 degrees. Position 2 of the second slider adds 30 to that, so its
    // label reads 90 rather than 30.
    slide(*d.angle1_slider(), 4);
    slide(*d.angle2_slider(), 2);
    slide(*d.distance_slider(), 12);
    EXPECT_EQ(d.angle1_value()->GetLabel(), wxString::FromUTF8("60\xC2\xB0"));
    EXPECT_EQ(d.angle2_value()->GetLabel(), wxString::FromUTF8("90\xC2\xB0"));
    EXPECT_EQ(d.distance_value()->GetLabel(), wxS("12mm"));
    // The copy holds absolute angles too, not slider positions.
    EXPECT_EQ(d.working_copy().a1(), 60);
    EXPECT_EQ(d.working_copy().a2(), 90);
    EXPECT_EQ(d.working_copy().d(), 12);
  });
  // Cancel: nothing reached the glyph.
  EXPECT_EQ(clay().a1(), 0);
  EXPECT_EQ(clay().d(), 5);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(HatchDialogTest, OnlyTheCodeTextFeedsTheWorkingCopy)
{
  show(sample_document());
  // The reference is kept because the rename makes a later lookup of "Clay" fail.
  krb::rock::HatchGlyph& edited = clay();
  edit<HatchDialog>(edited, [](HatchDialog& d) {
    glyph_dialog_test::type(*d.name_field(), wxS("Marl"));
    // The typed name stays in its field until Apply, whereas the code below reaches the copy as it
    // is typed.
    EXPECT_EQ(d.working_copy().name(), L"Clay");
    glyph_dialog_test::type(*d.code_field(), wxS("M"));
    EXPECT_EQ(d.working_copy().code(), L"M");
    // Apply leaves the dialog open and edit() then cancels it; what was applied must survive that
    // Cancel.
    press(d, wxID_APPLY);
  });
  EXPECT_EQ(edited.name(), L"Marl");
  EXPECT_EQ(edited.code(), L"M");
}

TEST_F(HatchDialogTest, ThePenGoesIntoTheGlyphAtOnceWithoutAStepAndCancelKeepsIt)
{
  show(sample_document());
  // Shows that the document starts unmodified, so the mark checked below comes from the pen.
  EXPECT_FALSE(page->history().modified());
  edit<HatchDialog>(clay(), [this](HatchDialog& d) {
    // The dialog itself is the bar's handler, which is how a width chosen there gets to both the
    // glyph and the copy.
    EXPECT_EQ(d.pen_bar()->handler(), &d);
    EXPECT_EQ(d.pen_bar()->m_pen.width, 0.3);
    ui.answer(tool::PenToolbar::ID_WIDTH_10);
    toolbar_test::press(*d.pen_bar(), tool::PenToolbar::ID_WIDTH, true);
    // Checked while the dialog is still open and before any button is pressed: the width is
    // already in the glyph.
    EXPECT_EQ(clay().pen().width, 1.0);
    EXPECT_EQ(d.working_copy().pen().width, 1.0);
  });
  EXPECT_EQ(clay().pen().width, 1.0);
  EXPECT_EQ(steps(), 0u);
  // No step, yet the document must be saved before the pen is lost.
  EXPECT_TRUE(page->history().modified());
  EXPECT_TRUE(page->title().EndsWith(wxS(" *")));

  // A new glyph's pen does not mark the document.
  show(sample_document());
  // This glyph is a local object that belongs to no catalogue, so its pen changes nothing that the
  // document would save.
  krb::rock::HatchGlyph added(L"Hatch");
  edit<HatchDialog>(added, [this](HatchDialog& d) {
    ui.answer(tool::PenToolbar::ID_WIDTH_05);
    toolbar_test::press(*d.pen_bar(), tool::PenToolbar::ID_WIDTH, true);
  });
  // The pen is kept here as well, although edit() ended the dialog with Cancel.
  EXPECT_EQ(added.pen().width, 0.5);
  EXPECT_FALSE(page->history().modified());
}

}  // namespace
