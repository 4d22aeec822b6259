#pragma once
// What the tests of the import panels and export dialogs share: a frame to hold panels, a
// table written as ";"-separated text, and the control events a user's click delivers.

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

#include <krb/table.h>

#include "harness/gui_test.h"

namespace panel_test {

// Rows of text, cells separated by ";"; black on white.
inline krb::Table table_of(const std::wstring& text)
{
  krb::Table table(krb::ColorCell(L""));
  table.from_str(text, L';', false);
  return table;
}

// Sends the command event of control as the toolkit does after a user's action.
inline void send(wxWindow& control, const wxEventType type, const int value)
{
  wxCommandEvent event(type, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.ProcessWindowEvent(event);
}

inline void click(wxButton& button)
{
  send(button, wxEVT_BUTTON, 0);
}

inline void set_check(wxCheckBox& box, const bool on)
{
  box.SetValue(on);
  send(box, wxEVT_CHECKBOX, on);
}

inline void set_check(wxCheckListBox& list, const unsigned item, const bool on)
{
  list.Check(item, on);
  send(list, wxEVT_CHECKLISTBOX, static_cast<int>(item));
}

inline void choose(wxRadioBox& box, const int selection)
{
  box.SetSelection(selection);
  send(box, wxEVT_RADIOBOX, selection);
}

inline void choose(wxListBox& list, const int row)
{
  list.SetSelection(row);
  send(list, wxEVT_LISTBOX, row);
}

// A frame holding the panels under test, destroyed with the test.
class PanelTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    frame = new wxFrame(nullptr, wxID_ANY, "panels");
  }
  void TearDown() override
  {
    frame->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }

  wxFrame* frame = nullptr;
};

}  // namespace panel_test
