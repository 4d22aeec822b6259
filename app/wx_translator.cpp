/*
 * Looks a text up through GetTranslatedString; a null result, like a missing translations object,
 * falls through to the source text.
 */
#include "wx_translator.h"

#include <wx/translation.h>

std::wstring wxTranslator::translate(const char* text) const
{
  const wxString source = wxString::FromUTF8(text);
  if (const wxTranslations* translations = wxTranslations::Get()) {
    if (const wxString* found = translations->GetTranslatedString(source, wxString()))
      return found->ToStdWstring();
  }
  return source.ToStdWstring();
}
