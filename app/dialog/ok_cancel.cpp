#include "dialog/ok_cancel.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace dialog {

OkCancel make_ok_cancel(wxWindow* dialog)
{
  OkCancel row{new wxStdDialogButtonSizer(), new wxButton(dialog, wxID_OK),
               new wxButton(dialog, wxID_CANCEL)};
  row.sizer->AddButton(row.ok);
  row.sizer->AddButton(row.cancel);
  row.sizer->Realize();
  return row;
}

}  // namespace dialog
