/*
 * The check handler clears every other item once one is toggled in single mode, and switching the
 * mode on drops the surplus checks already there.
 */
#include "ctrl/check_list_box.h"

namespace ctrl {

CheckListBox::CheckListBox(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const wxArrayString& choices, const long style)
    : wxCheckListBox(parent, id, pos, size, choices, style)
{
  Bind(wxEVT_CHECKLISTBOX, &CheckListBox::on_check, this);
}

void CheckListBox::on_check(wxCommandEvent& event)
{
  if (!m_single) return;
  const int toggled = event.GetInt();
  for (unsigned i = 0; i < GetCount(); ++i)
    if (IsChecked(i) && static_cast<int>(i) != toggled) Check(i, false);
  event.Skip();
}

void CheckListBox::set_single(const bool on)
{
  if (on == m_single) return;
  m_single = on;
  if (!on) return;
  // With items 1 and 3 checked, 1 is met first and stays, and 3 is unchecked.
  bool first = true;
  for (unsigned i = 0; i < GetCount(); ++i) {
    if (!IsChecked(i)) continue;
    if (!first) Check(i, false);
    first = false;
  }
}

unsigned CheckListBox::checked_count() const
{
  unsigned count = 0;
  for (unsigned i = 0; i < GetCount(); ++i)
    if (IsChecked(i)) ++count;
  return count;
}

}  // namespace ctrl
