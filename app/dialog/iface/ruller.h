#pragma once
// The "Ruler" dialog of a depth ruler track's marks as the ruler command uses it.

namespace krb {
class BodyRuller;
}

namespace dialog {

class Ruller {
 public:
  virtual ~Ruller() = default;

  // Runs modally over the track's marks; wxID_OK when the user confirms.
  virtual int show_modal(const krb::BodyRuller& track) = 0;
  // Replaces the track's mark rows (step, size, text) and their font, and sets the chess
  // step (NaN when its field is empty); the chess x and w stay.
  virtual void apply(krb::BodyRuller& track) = 0;
};

}  // namespace dialog
