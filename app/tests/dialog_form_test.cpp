// The dialog form helpers: the laid-out OK and Cancel row keeps its order (which is also the
// tab order), its default button and the place of Help in every style; and text that is not a
// finite number never reaches a document as one.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <krb/block/body_curves.h>
#include <krb/fmt/txt/export.h>

#include "dialog/form.h"
#include "dialog/table/export_dlg.h"
#include "harness/gui_test.h"

namespace {

using dialog::RowStyle;
using gui_test::GuiTest;
using Spacer = RowStyle::Spacer;
using Help = RowStyle::Help;

// The ids of the windows, in order; the spacer (an empty panel) as 0.
std::vector<int> ids(const std::vector<wxWindow*>& windows)
{
  std::vector<int> found;
  for (const wxWindow* window : windows)
    found.push_back(dynamic_cast<const wxPanel*>(window) ? 0 : window->GetId());
  return found;
}

TEST_F(GuiTest, OkCancelRowKeepsItsOrderDefaultAndHelpInEveryStyle)
{
  struct Case {
    RowStyle style;
    std::vector<int> order;  // tab order and order in the row; 0 is the spacer
    // -1 where the style makes no spacer, so that 0 can stand for a spacer without a border.
    int spacer_border;
  };
  // The style's fields are the spacer, whether OK is the default button, and the place of Help.
  // The empty style must give a bordered spacer and no Help.
  const Case cases[] = {
      {{}, {0, wxID_OK, wxID_CANCEL}, dialog::Border},
      {{Spacer::None}, {wxID_OK, wxID_CANCEL}, -1},
      {{Spacer::None, false}, {wxID_OK, wxID_CANCEL}, -1},
      {{Spacer::Bare, false, Help::Last}, {0, wxID_OK, wxID_CANCEL, wxID_HELP}, 0},
      {{Spacer::Bare, true, Help::Last}, {0, wxID_OK, wxID_CANCEL, wxID_HELP}, 0},
      {{Spacer::Bordered, true, Help::First}, {wxID_HELP, 0, wxID_OK, wxID_CANCEL}, dialog::Border},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row of " << c.order.size() << " spacer "
                                      << int(c.style.spacer) << " help " << int(c.style.help));
    wxDialog form(nullptr, wxID_ANY, wxS("Form"));
    // On the heap because SetSizer hands it to the form, which deletes it.
    auto* top = new wxBoxSizer(wxVERTICAL);
    const dialog::OkCancelRow row = dialog::add_ok_cancel_row(form, *top, c.style);
    form.SetSizer(top);

    const wxWindowList& children = form.GetChildren();
    // The form holds nothing but the row, so its children, listed in the order they were made, are
    // the whole tab order.
    EXPECT_EQ(ids({children.begin(), children.end()}), c.order);
    std::vector<wxWindow*> in_row;
    for (const wxSizerItem* item : row.sizer->GetChildren()) in_row.push_back(item->GetWindow());
    // The same windows in the same order, so moving with Tab follows what the eye sees. A spacer
    // that was no window would give a null here and fail.
    EXPECT_EQ(in_row, std::vector<wxWindow*>(children.begin(), children.end()));
    // GetItem finds the row only if the helper has already put it into the sizer it was given.
    EXPECT_NE(top->GetItem(row.sizer), nullptr);

    EXPECT_EQ(row.ok->GetLabel(), wxS("OK"));
    EXPECT_EQ(row.cancel->GetLabel(), wxS("Cancel"));
    // Checked both ways: with ok_default false, OK must not have become the default button.
    EXPECT_EQ(form.GetDefaultItem() == row.ok, c.style.ok_default);
    EXPECT_EQ(row.help != nullptr, c.style.help != Help::None);
    if (c.spacer_border < 0) {
      EXPECT_EQ(row.spacer, nullptr);
    } else {
      // Stops the test here, since the next lines look the spacer up in the sizer and use the item
      // found.
      ASSERT_NE(row.spacer, nullptr);
      // Proportion 1 gives the spacer a share of the row's spare room, which parts a Help placed
      // first from OK and Cancel.
      EXPECT_EQ(row.sizer->GetItem(row.spacer)->GetProportion(), 1);
      EXPECT_EQ(row.sizer->GetItem(row.spacer)->GetBorder(), c.spacer_border);
    }
  }
}

TEST_F(GuiTest, ExportChoiceReachesConfigureBetweenTheSpacerAndOk)
{
  const krb::BodyCurves track;
  krb::fmt::txt::Export set(track);
  dialog::table::ExportDlg choice(set);
  const wxWindowList& children = choice.GetChildren();
  std::vector<wxWindow*> windows(children.begin(), children.end());
  // The dialog's own controls come before the row, so the row is taken to start at Help.
  const auto help = std::find_if(windows.begin(), windows.end(),
                                 [](const wxWindow* w) { return w->GetId() == wxID_HELP; });
  ASSERT_NE(help, windows.end());
  // Runs to the last child, so a window made after Cancel would make the count differ from 5.
  const std::vector<wxWindow*> foot(help, windows.end());
  // Must hold before foot is indexed below.
  ASSERT_EQ(foot.size(), 5u);
  EXPECT_EQ(ids(foot), (std::vector<int>{wxID_HELP, 0, choice.configure_button()->GetId(), wxID_OK,
                                         wxID_CANCEL}));
  // Matching ids do not prove identity, so the pointers are compared too.
  EXPECT_EQ(foot[2], choice.configure_button());
  EXPECT_EQ(foot[3], choice.ok_button());
  // The row shows them in the same order.
  const wxSizer* row = foot[0]->GetContainingSizer();
  ASSERT_NE(row, nullptr);
  std::vector<wxWindow*> in_row;
  for (const wxSizerItem* item : row->GetChildren()) in_row.push_back(item->GetWindow());
  EXPECT_EQ(in_row, foot);
  // Nothing has been picked in the dialog yet, and OK stays disabled until then.
  EXPECT_FALSE(choice.ok_button()->IsEnabled());
}

TEST_F(GuiTest, OnlyFiniteNumbersAreReadFromAnEntry)
{
  struct Case {
    const char* text;
    double value;  // NaN: no number
  };
  // The last three are the risky ones: a number parser may accept inf and nan as words, and 1e999
  // is beyond the range of a double and can overflow to infinity.
  const Case cases[] = {
      {"2.5", 2.5}, {"-1200", -1200}, {"", NAN},      {"depth", NAN},
      {"inf", NAN}, {"nan", NAN},     {"1e999", NAN},
  };
  wxDialog form(nullptr, wxID_ANY, wxS("Form"));
  auto* entry = new wxTextCtrl(&form, wxID_ANY);
  for (const Case& c : cases) {
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    entry->ChangeValue(wxString::FromUTF8(c.text));
    const double read = dialog::finite_number(*entry);
    // NaN is unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(read)) << c.text << " read as " << read;
    else
      EXPECT_EQ(read, c.value) << c.text;
  }
  // Both infinities become NaN, while a finite value such as -0.5 passes unchanged.
  EXPECT_TRUE(std::isnan(dialog::finite_or_nan(INFINITY)));
  EXPECT_TRUE(std::isnan(dialog::finite_or_nan(-INFINITY)));
  EXPECT_EQ(dialog::finite_or_nan(-0.5), -0.5);
}

}  // namespace
