#pragma once
// The "Document parameters": a grid of the document's key/value pairs with its own tools
// (its "Open file" tool reads values into the grid through action::import_values_into).

#include <krb/key_values.h>

namespace dialog {

class Values {
 public:
  virtual ~Values() = default;

  // Fills the grid with the pairs.
  virtual void set_up(const krb::KeyValues& values) = 0;
  // Runs modally; wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // The grid's rows, one set_value per row.
  virtual krb::KeyValues values() const = 0;
};

}  // namespace dialog
