#pragma once
// The "Rock import" dialog as the catalogue commands use it.

namespace krb::rock {
class Rock;
}

namespace dialog {

class RockImport {
 public:
  virtual ~RockImport() = default;

  // Lists the glyphs of source to be chosen for target, with the option "Combine with
  // existing" and the choice "If already exists" ("Replace", "Add new"); runs modally and
  // gives wxID_OK or another id. Both catalogues must outlive the dialog.
  virtual int show_modal(const krb::rock::Rock& source, krb::rock::Rock& target) = 0;
  // Applies the choice to target: without "Combine with existing" every group of target is
  // deleted first; each checked glyph then replaces target's glyph of its name ("Replace"
  // while combining) or is added as a copy under a free name into target's group of its
  // group's name, made when missing.
  virtual void run() = 0;
};

}  // namespace dialog
