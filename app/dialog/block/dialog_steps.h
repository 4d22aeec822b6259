#pragma once
// Small steps that every block dialog takes the same way.

#include <wx/gdicmn.h>

class wxDialog;
class wxTopLevelWindow;
class wxTextEntry;

namespace dialog::block {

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

}  // namespace dialog::block
