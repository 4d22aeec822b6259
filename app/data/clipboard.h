#pragma once
// The system clipboard and plain-text drags. Each call opens the toolkit's clipboard, does
// its one operation and closes it again, so no clipboard state outlives a call. At program
// exit the clipboard is flushed, so what the program copied stays available where a
// clipboard manager runs.

#include <string>

#include <wx/dataobj.h>

class wxWindow;

namespace data {

// Puts object (allocated with new) on the clipboard, replacing its content. True only when
// the data reached the clipboard. Once the clipboard is open it owns the object, even when
// setting fails (the toolkit keeps it); when it cannot be opened the object is deleted here.
bool set_clipboard(wxDataObject* object);
// Fills object from the clipboard; false when the clipboard cannot be opened or holds none of
// its formats (the object is left as it was). The toolkit cannot read a payload of 0 bytes:
// that is false too.
bool get_clipboard(wxDataObject& object);
// Whether the clipboard offers format (callers ask for wxDF_UNICODETEXT / wxDF_TEXT).
bool clipboard_supports(const wxDataFormat& format);

// Puts text on the clipboard as Unicode text; a failure is not reported.
void copy_text(const std::wstring& text);
// The clipboard's text; empty when it cannot be opened or holds no text.
std::wstring paste_text();
// Runs a copy-only drag of text from source (through the UI service) and returns when it
// has ended.
void drag_text(const std::wstring& text, wxWindow* source);

}  // namespace data
