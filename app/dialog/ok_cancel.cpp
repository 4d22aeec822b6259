/*
 * Builds the OK and Cancel row of a dialog, alone or under a horizontal line; the dialog owns the
 * buttons and the line as child windows.
 */
#include "dialog/ok_cancel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace dialog {

OkCancel make_ok_cancel(wxWindow* dialog)
{
  OkCancel row{new wxStdDialogButtonSizer(), new wxButton(dialog, wxID_OK),
               new wxButton(dialog, wxID_CANCEL)};
  row.sizer->AddButton(row.ok);
  row.sizer->AddButton(row.cancel);
  // Realize arranges the buttons added so far in the platform's order, so it follows both
  // AddButton calls.
  row.sizer->Realize();
  return row;
}

OkCancel add_ok_cancel_foot(wxWindow* dialog, wxSizer& top, const int border)
{
  auto* line =
      new wxStaticLine(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  top.Add(line, 0, wxEXPAND | wxALL, border);
  OkCancel row = make_ok_cancel(dialog);
  row.line = line;
  top.Add(row.sizer, 0, wxEXPAND | wxALL, border);
  return row;
}

}  // namespace dialog
