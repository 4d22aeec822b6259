#pragma once
// "Import LAS file": the code page of the file (OEM, the first choice, or ANSI) and whether
// the new curves are added to the track's ("Add to existing data", not ticked at first).

namespace io {
class Encoding;
}

namespace dialog {

class LasImport {
 public:
  virtual ~LasImport() = default;

  // wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // io::Encoding::Ansi() when ANSI was chosen, else io::Encoding::Oem().
  virtual const io::Encoding& encoding() const = 0;
  // True when "Add to existing data" is not ticked.
  virtual bool replace() const = 0;
};

}  // namespace dialog
