#pragma once
// Lets the libraries translate their own texts through the program's catalogues: a library
// text (English, UTF-8) is looked up in every catalogue the current translations object has
// loaded; a text without translation comes back unchanged. Installed once at start-up and
// never deleted.

#include <string>

#include <io/translator.h>

class wxTranslator : public io::Translator {
 public:
  std::wstring translate(const char* text) const override;
};
