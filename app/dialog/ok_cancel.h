#pragma once
// The OK and Cancel row at the foot of the program's dialogs, in the desktop's order.

class wxButton;
class wxSizer;
class wxStaticLine;
class wxStdDialogButtonSizer;
class wxWindow;

namespace dialog {

struct OkCancel {
  wxStdDialogButtonSizer* sizer;
  wxButton* ok;
  wxButton* cancel;
  wxStaticLine* line = nullptr;  // above the row, when the dialog has one
};

// The realized row of new OK and Cancel buttons of dialog; the caller adds the sizer.
OkCancel make_ok_cancel(wxWindow* dialog);
// The foot most dialogs end with: a horizontal line, then the row, both added to top with
// border pixels all round.
OkCancel add_ok_cancel_foot(wxWindow* dialog, wxSizer& top, int border);

}  // namespace dialog
