#pragma once
// "Select data type": the choice of one of the tables a track exports, with a preview.

namespace krb {
class Table;
}
namespace krb::fmt::txt {
class Export;
}

namespace dialog {

class TableExport {
 public:
  virtual ~TableExport() = default;

  // The tables to choose from; export must outlive the dialog. The choice may change the
  // columns of a curve statistics table.
  virtual void set_up(krb::fmt::txt::Export& export_) = 0;
  // False when there is no table; true at once, without showing anything, for exactly one;
  // otherwise shows the choice (the first table selected) and tells whether it was confirmed.
  virtual bool run() = 0;
  // The chosen table.
  virtual const krb::Table& selected() const = 0;
};

}  // namespace dialog
