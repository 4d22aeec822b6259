#pragma once

#include <string>

namespace io {

// The process-wide translation hook. Library texts are English; the program installs
// a translator bridged to its catalogues at start-up. Messages are translated first,
// then filled.
class Translator {
 public:
  Translator() = default;
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;
  virtual ~Translator();

  // Turns an English UTF-8 text into its translation. The default returns the text
  // itself as wide text.
  virtual std::wstring translate(const char* text) const;

  // The installed translator, or the identity translator when none is installed.
  static const Translator& get();
  // Installs a translator for the whole process; null restores the identity. The
  // translator is not owned and must outlive every later get().
  static void set(const Translator* translator);

  // Shorthand for get().translate(text).
  static std::wstring tr(const char* text) { return get().translate(text); }
};

}  // namespace io
