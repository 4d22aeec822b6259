#pragma once
// "Column color": colour rules for the cells of one column, each a text or a number range
// with a text colour and a background colour, the first matching rule winning.

#include <string>

#include <gx/core/style.h>

namespace dialog {

class ColumnColor {
 public:
  virtual ~ColumnColor() = default;

  // wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // The text colour of the first rule matching text; color when none matches.
  virtual gx::Color text_color(const std::wstring& text, const gx::Color& color) const = 0;
  // The background colour of the first rule matching text; color when none matches.
  virtual gx::Color back_color(const std::wstring& text, const gx::Color& color) const = 0;
};

}  // namespace dialog
