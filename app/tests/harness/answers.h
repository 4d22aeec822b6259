#pragma once
// Scripted answers that act on the toolkit's own dialogs as a user would.

#include <wx/colordlg.h>
#include <wx/textdlg.h>

#include "harness/gui_test.h"

namespace gui_test {

// Types text into the text entry dialog and presses OK.
inline ScriptedUiService::DialogAnswer type_text(const wxString& text)
{
  return [text](wxDialog& dialog) {
    dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(text);
    return wxID_OK;
  };
}

// Picks colour in the colour dialog and presses OK.
inline ScriptedUiService::DialogAnswer pick_colour(const wxColour& colour)
{
  return [colour](wxDialog& dialog) {
    dynamic_cast<wxColourDialog&>(dialog).GetColourData().SetColour(colour);
    return wxID_OK;
  };
}

}  // namespace gui_test
