#pragma once
// The curves track: well-log curves side by side on the body's depth axis, with their statistics
// intervals in the track's chain.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyCurves : public BodyRanges {
 public:
  // Named "Curves", translated.
  BodyCurves();

  void accept(Visitor& v) override { v.body_curves(*this); }
  void accept(ConstVisitor& v) const override { v.body_curves(*this); }
  Block* clone() const override { return new BodyCurves(*this); }
};

}  // namespace krb
