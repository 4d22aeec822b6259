#pragma once
// The "Search and replace" dialog of rock codes as the rock column commands use it.

namespace krb {
class BodyRock;
}

namespace dialog {

class RockRename {
 public:
  virtual ~RockRename() = default;

  // Runs modally over the column, which must belong to a document with a rock catalogue.
  // Each replacement the user makes calls action::rename_glyph_uses(column, code,
  // replacement, true), then updates the column and refills the dialog's lists. Gives the
  // id that ended the dialog.
  virtual int show_modal(krb::BodyRock& column) = 0;
};

}  // namespace dialog
