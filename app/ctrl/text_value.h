#pragma once
// Numbers in single-line text entries, read and written through the io library's text forms.

#include <wx/string.h>

class wxTextEntry;

namespace ctrl {

// Replaces the entry's text (raising its wxEVT_TEXT) only when it differs from text.
void set_value(wxTextEntry& entry, const wxString& text);
// Writes value as io::Str::from_double(value, -1, false) through set_value; fallback when the
// entry is empty afterwards.
void set_double(wxTextEntry& entry, double value, const wxString& fallback);
// The entry's text as a number (no trimming here); fallback for an empty or unreadable text.
// Never throws.
double get_double(const wxTextEntry& entry, double fallback);

}  // namespace ctrl
