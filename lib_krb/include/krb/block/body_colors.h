#pragma once
// The colour track: a colour per depth interval; a new one is 1 mm wide.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyColors : public BodyRanges {
 public:
  // Named "Colors", translated.
  BodyColors();

  void accept(Visitor& v) override { v.body_colors(*this); }
  void accept(ConstVisitor& v) const override { v.body_colors(*this); }
  Block* clone() const override { return new BodyColors(*this); }
};

}  // namespace krb
