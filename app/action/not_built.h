#pragma once
// The entry point of a command whose work is not part of the program yet reports so.

#include <wx/string.h>

namespace action {

// Raises Error: the command is not built yet.
[[noreturn]] void not_built(const wxString& command);

}  // namespace action
