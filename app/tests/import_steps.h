#pragma once
// A user's steps on the import dialog, for the tests that import through it.

#include <wx/choice.h>

#include "dialog/table/import_dlg.h"
#include "harness/gui_test.h"
#include "panel_fixture.h"

namespace import_test {

// The text source panel of the shown import dialog reads its file again split at ";".
inline void choose_semicolon(dialog::table::ImportDlg& dlg)
{
  for (wxWindow* child : dlg.file_window()->GetChildren())
    if (auto* choice = dynamic_cast<wxChoice*>(child)) {
      choice->SetSelection(1);
      panel_test::send(*choice, wxEVT_CHOICE, 1);
    }
  gui_test::process_events();
}

}  // namespace import_test
