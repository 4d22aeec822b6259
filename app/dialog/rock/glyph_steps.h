#pragma once
// What the four glyph editors do alike: their Help, OK, Cancel and Apply row, the handling of
// those buttons, the renaming of a glyph's uses after an apply, and their size on the display.

#include <functional>
#include <string>
#include <tuple>

#include <wx/gdicmn.h>

#include "dialog/form.h"

class wxDialog;
class wxSizer;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace krb::rock {
class Glyph;
}

namespace dialog::rock {

// The glyph editors' foot, added to top: a line, then a row with Help at the left, a spacer
// taking the extra width, then OK (the default), Cancel and Apply; each a child of dialog with
// its stock id. Gives the line.
wxStaticLine* add_button_foot(wxDialog& dialog, wxSizer& top);

// The controls of a name row: "Name" and its text, then "Code" and its text, in the order of
// a form's members.
using NameRow = std::tuple<wxStaticText*, wxTextCtrl*, wxStaticText*, wxTextCtrl*>;

// One horizontal row of the name and code, the name text taking two parts of the extra width
// and the code text one; each a child of dialog. The row is added to top across its width.
NameRow add_name_row(wxDialog& dialog, wxSizer& top);

// The pressed button of a glyph editor, by id: Help opens help_page, OK applies and ends the
// dialog with wxID_OK unless the apply failed, Cancel ends it with wxID_CANCEL, Apply applies
// and keeps it open. Every failure is shown as "Error"; nothing escapes.
void on_glyph_button(wxDialog& dialog, int id, const wchar_t* help_page,
                     const std::function<void()>& apply);

// After glyph was renamed from previous inside an apply: its uses in the current document
// take the new name, within the apply's step. Only a glyph of that document's catalogue has
// uses there: a new glyph of an "Add" command must not take over the uses of a glyph that
// happens to bear its default name.
void rename_uses(const krb::rock::Glyph& glyph, const std::wstring& previous);

// Lays the dialog out at the larger of its best size and (numerator / denominator) of the
// client area of the display that shows it, and centres it on the screen.
void fit_to_display(wxDialog& dialog, int numerator, int denominator);

}  // namespace dialog::rock
