/*
 * Carries numbers and string lists between toolkit controls and program values, leaving parsing
 * and formatting to io::Str. Text is written through set_value, so writing what an entry already
 * shows raises no change event. Numeric readers give back the caller's fallback instead of
 * reporting an error.
 */
#include "ctrl/text_value.h"

#include <wx/ctrlsub.h>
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

int get_int(const wxTextEntry& entry, const int fallback)
{
  return io::Str::to_int(entry.GetValue().ToStdWstring(), fallback);
}

int get_uint(const wxTextEntry& entry, const int fallback)
{
  const int value = get_int(entry, fallback);
  // The fallback itself is not checked: text "-3" with fallback -1 yields -1, which lets a caller
  // recognise bad input.
  return value < 0 ? fallback : value;
}

bool is_double(const wxTextEntry& entry)
{
  return io::Str::is_double(entry.GetValue().ToStdWstring(), nullptr);
}

void fill_items(wxItemContainer& container, const std::wstring& text, const wchar_t separator)
{
  // The pieces are complete before set_items clears the container.
  const std::vector<std::wstring> pieces = io::Str::split(text, separator, false);
  set_items(container, pieces);
}

void append_items(wxItemContainer& container, const std::vector<std::wstring>& items)
{
  for (const std::wstring& item : items) container.Append(wxString(item));
}

void set_items(wxItemContainer& container, const std::vector<std::wstring>& items)
{
  container.Clear();
  append_items(container, items);
}

}  // namespace ctrl
