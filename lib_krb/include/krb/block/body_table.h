#pragma once
// The table track: one row of cells per depth interval.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyTable : public BodyRanges {
 public:
  // Named "Table", translated.
  BodyTable();

  void accept(Visitor& v) override { v.body_table(*this); }
  void accept(ConstVisitor& v) const override { v.body_table(*this); }
  Block* clone() const override { return new BodyTable(*this); }
};

}  // namespace krb
