#pragma once
// The "Text column options" of a text track: its four description options.

namespace krb {
class BodyText;
}

namespace dialog {

class TextOptions {
 public:
  virtual ~TextOptions() = default;

  // Fills the dialog from the track's options ("Add before", "Add after", "Delimiter", "Show
  // range depth").
  virtual void set_up(const krb::BodyText& track) = 0;
  // Runs modally; wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // Writes the three texts and the check box into the track's description options.
  virtual void apply(krb::BodyText& track) const = 0;
};

}  // namespace dialog
