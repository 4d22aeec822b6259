#pragma once
// The options of a table written as a text file: the column separator and the text that
// stands for an empty cell ("Export as text table").

#include <string>

namespace dialog {

class ExportTxt {
 public:
  virtual ~ExportTxt() = default;

  // Presets the separator shown: a tab (9), a comma (44) or a semicolon (59).
  virtual void set_up(wchar_t separator) = 0;
  // Shows the options modally; wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // The chosen separator: a tab, a comma or a semicolon.
  virtual wchar_t separator() const = 0;
  // The text written for every empty cell (may be empty).
  virtual std::wstring empty_text() const = 0;
};

}  // namespace dialog
