#pragma once
// The colour track: a colour or dots per depth interval, made from a column of a table track;
// a new one is 1 mm wide.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyTable;

class BodyColors : public BodyRanges {
 public:
  // Named "Colors", translated.
  BodyColors();

  void accept(Visitor& v) override { v.body_colors(*this); }
  void accept(ConstVisitor& v) const override { v.body_colors(*this); }
  Block* clone() const override { return new BodyColors(*this); }

  // Rebuilds the chain from the table's colour column: rows matching the chess mask alternate
  // black and white, rows matching only the dots mask are dotted, others are left out. The
  // intervals lie where the rows are shown. A row shorter than the column reads as the
  // table's default cell. Empty when the column is past the table's columns.
  void set_ranges(const BodyTable& table);
};

}  // namespace krb
