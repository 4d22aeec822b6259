/*
 * Checks the check list box and the free functions that read and write text fields and choices,
 * using real controls inside a test frame. The check list tests build the starting checks in code,
 * act as a user through user_checks, and read the outcome back as a set of indices with checked().
 * The value test runs one text field and then one choice through a sequence of writes, so each
 * expectation there depends on the writes before it.
 */
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "ctrl/check_list_box.h"
#include "ctrl/text_value.h"
#include "harness/gui_test.h"
#include "list_fixture.h"

namespace {

using gui_test::GuiTest;

std::set<unsigned> checked(const ctrl::CheckListBox& list)
{
  std::set<unsigned> items;
  for (unsigned i = 0; i < list.GetCount(); ++i)
    if (list.IsChecked(i)) items.insert(i);
  return items;
}

// The user toggles item to state: the control changes the check, then sends its event.
bool user_checks(ctrl::CheckListBox& list, unsigned item, bool state)
{
  // Check() sends no event of its own, so the event is built by hand afterwards; a handler
  // therefore sees the new state already in place.
  list.Check(item, state);
  wxCommandEvent event(wxEVT_CHECKLISTBOX, list.GetId());
  event.SetInt(static_cast<int>(item));
  event.SetEventObject(&list);
  list.GetEventHandler()->ProcessEvent(event);
  // A new event starts unskipped, so true means that a handler ran and called Skip().
  return event.GetSkipped();
}

TEST_F(GuiTest, CheckListBoxKeepsOneCheckInSingleMode)
{
  struct Case {
    const char* what;
    std::set<unsigned> before;
    bool single;
    unsigned item;
    bool state;
    std::set<unsigned> after;
  };
  const Case cases[] = {
      {"checking 5 leaves only 5", {1, 3}, true, 5, true, {5}},
      {"unchecking the only one leaves none", {4}, true, 4, false, {}},
      {"mode off changes nothing", {1, 3}, false, 5, true, {1, 3, 5}},
  };
  list_test::Frame frame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wxArrayString items;
    for (int i = 0; i < 8; ++i) items.Add(wxString::Format("item %d", i));
    auto* list =
        new ctrl::CheckListBox(frame.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
    // The starting checks go in before the mode. In the first case {1, 3} shrinks to {1} when
    // single mode goes on, and the press on 5 then has to clear 1 to leave {5}.
    for (unsigned i : c.before) list->Check(i);
    list->set_single(c.single);
    EXPECT_EQ(user_checks(*list, c.item, c.state), c.single);  // skipped only in single mode
    EXPECT_EQ(checked(*list), c.after);
    EXPECT_EQ(list->checked_count(), c.after.size());
    list->Destroy();
  }
}

TEST_F(GuiTest, CheckListBoxSwitchingSingleModeOnKeepsTheFirstCheck)
{
  list_test::Frame frame;
  wxArrayString items;
  for (int i = 0; i < 8; ++i) items.Add(wxString::Format("item %d", i));
  ctrl::CheckListBox list(frame.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
  for (unsigned i : {2u, 4u, 7u}) list.Check(i);
  list.set_single(true);
  EXPECT_EQ(checked(list), (std::set<unsigned>{2}));
  // A check made in code sends no event, so 6 can stand beside 2 although single mode is on.
  list.Check(6);
  list.set_single(true);  // already on: nothing
  EXPECT_EQ(checked(list), (std::set<unsigned>{2, 6}));
  list.set_single(false);
  EXPECT_EQ(checked(list), (std::set<unsigned>{2, 6}));
  ctrl::CheckListBox empty(frame.get(), wxID_ANY);
  EXPECT_EQ(empty.checked_count(), 0u);
}

TEST_F(GuiTest, ValueHelpersReadAndWriteThroughTheIoForms)
{
  list_test::Frame frame;
  auto* field = new wxTextCtrl(frame.get(), wxID_ANY);
  int texts = 0;
  field->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++texts; });
  // Three writes, two events: "12" changes the field, the second "12" changes nothing and stays
  // silent, "-3" changes it again.
  ctrl::set_value(*field, wxS("12"));
  ctrl::set_value(*field, wxS("12"));
  ctrl::set_value(*field, wxS("-3"));
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(ctrl::get_int(*field, 9), -3);
  EXPECT_EQ(ctrl::get_uint(*field, 9), 9);
  // The field still holds -3: a negative number counts as unreadable here, and the fallback comes
  // back as given, even when it is negative itself.
  EXPECT_EQ(ctrl::get_uint(*field, -1), -1);
  ctrl::set_value(*field, wxS("x"));
  EXPECT_EQ(ctrl::get_uint(*field, 9), 9);
  EXPECT_FALSE(ctrl::is_double(*field));
  ctrl::set_double(*field, 40.0, wxString());
  EXPECT_EQ(ctrl::get_uint(*field, 9), 40);  // whole numbers come back as the same integer
  EXPECT_TRUE(ctrl::is_double(*field));
  ctrl::set_value(*field, wxString());
  // NaN is unequal to itself, so the fallback for an empty field is recognised with isnan, not by
  // comparison.
  EXPECT_TRUE(std::isnan(ctrl::get_double(*field, std::numeric_limits<double>::quiet_NaN())));

  auto* choice = new wxChoice(frame.get(), wxID_ANY);
  ctrl::fill_items(*choice, L"a,b,c", L',');
  ctrl::append_items(*choice, {});
  // An assertion that stops the test, because GetString(2) below needs a third item.
  ASSERT_EQ(choice->GetCount(), 3u);
  EXPECT_EQ(choice->GetString(2), wxS("c"));
  ctrl::append_items(*choice, {L"d"});
  EXPECT_EQ(choice->GetCount(), 4u);
  ctrl::set_items(*choice, {});
  EXPECT_EQ(choice->GetCount(), 0u);
}

}  // namespace
