#pragma once
// The program's exception: one message, final and already translated by the thrower.

#include <exception>
#include <string>

#include <wx/string.h>

class Error : public std::exception {
 public:
  explicit Error(const wxString& message);
  // format holds one %s (wide text), filled with text.
  Error(const wxString& format, const wxString& text);
  // format holds one %d, filled with number.
  Error(const wxString& format, int number);

  // The message as UTF-8, whatever the process locale, so no character is lost on the way
  // to the "Error" box.
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};
