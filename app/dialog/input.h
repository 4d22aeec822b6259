#pragma once
// The small modal questions of the commands, panes and tool bars. Each runs its dialog through
// the UI service and returns a plain value; on Cancel it returns what it was given (or false),
// so a caller sees a change only by comparing the answer with what it passed.

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <gx/core/style.h>

class wxWindow;

namespace dialog {

// The text in the field after OK (possibly empty); text on Cancel. The prompt is the dialog's
// title and its message.
std::wstring ask_text(const std::wstring& text, const wxString& prompt);
// The integer entered. A text that holds none is shown as "Error" with the io library's
// message and gives value, as Cancel does; there is no second prompt. Never throws.
int ask_int(int value, const wxString& prompt);
// The number entered; an empty field gives value exactly as passed (NaN stays NaN). A text
// that is no number is shown as "Error" and gives value. Never throws.
double ask_double(double value, const wxString& prompt);
// True only for Yes. Callers pass translated texts.
bool ask_yes_no(const wxString& message, const wxString& caption);
// "Delete '<name>'?" under "Confirm delete"; true only for Yes.
bool confirm_delete(const std::wstring& name);
// The colour chosen in the toolkit's colour dialog, opened on color and parented to parent, or
// to the main frame when parent is null (to no window while there is none); color on Cancel.
gx::Color choose_color(const gx::Color& color, wxWindow* parent);
// The font chosen in the program's font dialog (FontDlg); a copy of font on Cancel. After OK
// the size is whole points; alignments, angle, script and character set are font's.
gx::Font choose_font(const gx::Font& font);

// A Yes/No/Cancel box without a parent: wxYES, wxNO or wxCANCEL.
int ask_yes_no_cancel(const wxString& message, const wxString& caption);
// A list of texts under the caption "Select": the index of the chosen one after OK, -1
// otherwise.
int ask_choice(const wxString& message, const wxArrayString& choices);

}  // namespace dialog
