#pragma once
// "Table properties": the structure of a table track (columns, the From/To and sample-name
// columns, masks).

namespace krb {
class BodyTable;
}

namespace dialog {

class BodyTableStruct {
 public:
  virtual ~BodyTableStruct() = default;

  // Shows track's structure.
  virtual void set_up(const krb::BodyTable& track) = 0;
  // wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // Writes the structure into track (columns, samples line); the caller has opened its step.
  virtual void apply(krb::BodyTable& track) = 0;
};

}  // namespace dialog
