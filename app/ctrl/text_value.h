#pragma once
// Numbers in single-line text entries, read and written through the io library's text forms.

#include <string>
#include <vector>

#include <wx/string.h>

class wxItemContainer;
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
// The entry's text as an integer; fallback when it is none.
int get_int(const wxTextEntry& entry, int fallback);
// As get_int, and fallback for a negative number.
int get_uint(const wxTextEntry& entry, int fallback);
bool is_double(const wxTextEntry& entry);

// Replaces the items by the pieces of text between the separators (split before clearing).
void fill_items(wxItemContainer& container, const std::wstring& text, wchar_t separator);
void append_items(wxItemContainer& container, const std::vector<std::wstring>& items);
void set_items(wxItemContainer& container, const std::vector<std::wstring>& items);

}  // namespace ctrl
