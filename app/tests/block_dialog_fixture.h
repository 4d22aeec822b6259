#pragma once
// What the tests of the block property dialogs share: a frame with the document under test,
// the real dialogs installed as the commands' dialogs, and the steps of a user on a shown
// dialog (typing, ticking, choosing, editing grid cells, pressing its own buttons).

#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "command_test.h"
#include "dialog/install.h"
#include "harness/gui_test.h"
#include "panel_fixture.h"

namespace block_dialog_test {

using panel_test::set_check;

// Typing replaces the text, with the text event the toolkit sends.
inline void type(wxTextCtrl& field, const wxString& text)
{
  field.SetValue(text);
}

// Choosing a list entry of a combo box: its text goes into the box, then the choice event.
inline void choose(wxComboBox& box, const int item)
{
  box.SetSelection(item);
  wxCommandEvent event(wxEVT_COMBOBOX, box.GetId());
  event.SetEventObject(&box);
  event.SetInt(item);
  event.SetString(box.GetString(static_cast<unsigned>(item)));
  box.ProcessWindowEvent(event);
}

inline void spin(wxSpinCtrl& control, const int value)
{
  control.SetValue(value);
  wxSpinEvent event(wxEVT_SPINCTRL, control.GetId());
  event.SetEventObject(&control);
  event.SetPosition(control.GetValue());
  control.ProcessWindowEvent(event);
}

inline void select_row(wxVListBox& list, const int row)
{
  list.SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
  event.SetEventObject(&list);
  event.SetInt(row);
  list.ProcessWindowEvent(event);
}

// The user finished editing a cell: its new text, the grid's change event, and what the
// dialog does after the event has returned.
inline void edit_cell(wxGrid& grid, const int row, const int col, const wxString& text)
{
  grid.SetCellValue(row, col, text);
  wxGridEvent event(grid.GetId(), wxEVT_GRID_CELL_CHANGED, &grid, row, col);
  grid.ProcessWindowEvent(event);
  gui_test::process_events();
}

// Presses the dialog's button of that id; the code that ended the dialog, or 0 when it stays
// open.
inline int press(wxDialog& dialog, const int id)
{
  auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
  if (!button) {
    ADD_FAILURE() << "no button " << id;
    return 0;
  }
  EXPECT_TRUE(button->IsEnabled()) << "button " << id;
  dialog.SetReturnCode(0);
  panel_test::click(*button);
  gui_test::process_events();
  if (dialog.IsShown()) return 0;
  return dialog.GetReturnCode() != 0 ? dialog.GetReturnCode() : id;
}

// An answer that shows the dialog of type D over the frame, lets act drive it and gives the
// code act returns (normally press(dialog, wxID_OK ...)).
template <class D>
gui_test::ScriptedUiService::DialogAnswer drive(std::function<int(D&)> act)
{
  return [act](wxDialog& shown) {
    auto* dialog = dynamic_cast<D*>(&shown);
    if (!dialog) {
      ADD_FAILURE() << "another dialog was shown: " << shown.GetTitle();
      return static_cast<int>(wxID_CANCEL);
    }
    dialog->Show();
    // With a window manager the toolkit may defer the showing until the manager answers; a
    // press before that would be undone by the late showing. Acting once the dialog is mapped
    // avoids that race.
    gui_test::wait_until([&] { return gtk_widget_get_mapped(dialog->GetHandle()); });
    gui_test::process_events();
    const int code = act(*dialog);
    if (dialog->IsShown()) dialog->Hide();
    return code;
  };
}

class BlockDialogTest : public command_test::CommandTest {
 protected:
  void SetUp() override
  {
    CommandTest::SetUp();
    dialog::install_block_dialogs();
  }
};

}  // namespace block_dialog_test
