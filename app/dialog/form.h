#pragma once
// What the program's dialogs build and do alike: the border round their controls, the OK and
// Cancel foot in its two forms, their fitting, their ending and the numbers they accept.

#include <tuple>

#include <wx/gdicmn.h>

class wxBoxSizer;
class wxButton;
class wxDialog;
class wxPanel;
class wxSizer;
class wxStaticLine;
class wxStdDialogButtonSizer;
class wxTextEntry;
class wxTopLevelWindow;
class wxWindow;

namespace dialog {

// The pixels round every control and button of a dialog.
constexpr int Border = 5;

// A horizontal line, child of parent, added to top across its width with Border all round.
wxStaticLine* add_line(wxWindow& parent, wxSizer& top);

// The desktop's form: OK and Cancel in the order the desktop puts them.
struct OkCancel {
  wxStdDialogButtonSizer* sizer;
  wxButton* ok;
  wxButton* cancel;

  // For std::tie into a dialog's members.
  std::tuple<wxStdDialogButtonSizer*, wxButton*, wxButton*> parts() const
  {
    return {sizer, ok, cancel};
  }
};

// The realized row of new OK and Cancel buttons of dialog, added to top across its width with
// border pixels all round. The foot most dialogs end with is add_line, then this row.
OkCancel add_ok_cancel(wxWindow* dialog, wxSizer& top, int border = Border);

// The laid-out form that the generated dialog forms keep: "OK" then "Cancel" whatever the
// desktop's order, each with Border all round.
struct OkCancelRow {
  wxBoxSizer* sizer;
  wxPanel* spacer;  // before OK, taking the free width; null without one
  wxButton* ok;
  wxButton* cancel;
  wxButton* help;  // "Help", at the row's start or end; null without one

  // For std::tie into a dialog's members.
  std::tuple<wxButton*, wxButton*> buttons() const { return {ok, cancel}; }
};

struct RowStyle {
  enum class Spacer { None, Bare, Bordered };
  enum class Help { None, First, Last };
  Spacer spacer = Spacer::Bordered;  // Bare: no border round the spacer
  bool ok_default = true;            // OK is the dialog's default button
  Help help = Help::None;
};

// The row's windows, children of parent, made left to right (their tab order): Help when it
// comes first, the spacer, OK, Cancel, Help when it comes last. The caller adds the sizer to
// its own, and may add buttons of its own.
OkCancelRow make_ok_cancel_row(wxWindow& parent, RowStyle style = {});
// The row, added to top across its width.
OkCancelRow add_ok_cancel_row(wxWindow& parent, wxSizer& top, RowStyle style = {});

// What a generated form ends with: top becomes the dialog's sizer, the dialog is laid out,
// fitted to the sizer unless it keeps the size it was made with, and centred on the screen.
enum class FormSize { Fit, Keep };
void set_form_sizer(wxDialog& dialog, wxSizer* top, FormSize size = FormSize::Fit);

// Ends the dialog with code, whether it runs modally or was only shown.
void end_dialog(wxDialog& dialog, int code);
// Lays the dialog out at the larger of size and its best size, and no narrower than its
// title needs, centred on the screen.
void fit_dialog(wxDialog& dialog, const wxSize& size = wxDefaultSize);
// The width that shows the window's title whole in a window manager's title bar: the title in
// the bold form of the window's font, with room for the bar's icon and buttons.
int title_width(const wxTopLevelWindow& window);

// The entry's text as a finite number; NaN for an empty text, no number, an infinity or a
// number out of range, so nothing that is not finite reaches a document.
double finite_number(const wxTextEntry& entry);
// The value, or NaN when it is not finite.
double finite_or_nan(double value);

}  // namespace dialog
