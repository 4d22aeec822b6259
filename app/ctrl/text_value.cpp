#include "ctrl/text_value.h"

#include <wx/textentry.h>

#include <io/str.h>

namespace ctrl {

void set_value(wxTextEntry& entry, const wxString& text)
{
  if (entry.GetValue() != text) entry.SetValue(text);
}

void set_double(wxTextEntry& entry, const double value, const wxString& fallback)
{
  set_value(entry, wxString(io::Str::from_double(value, -1, false)));
  if (entry.IsEmpty()) set_value(entry, fallback);
}

double get_double(const wxTextEntry& entry, const double fallback)
{
  return io::Str::to_double(entry.GetValue().ToStdWstring(), fallback);
}

}  // namespace ctrl
