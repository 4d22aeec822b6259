#pragma once
// The OK and Cancel row at the foot of the program's dialogs, in the desktop's order.

class wxButton;
class wxStdDialogButtonSizer;
class wxWindow;

namespace dialog {

struct OkCancel {
  wxStdDialogButtonSizer* sizer;
  wxButton* ok;
  wxButton* cancel;
};

// The realized row of new OK and Cancel buttons of dialog; the caller adds the sizer.
OkCancel make_ok_cancel(wxWindow* dialog);

}  // namespace dialog
