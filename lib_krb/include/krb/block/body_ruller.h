#pragma once
// The depth ruler track.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyRuller : public BodyBlock {
 public:
  // Named "Ruller", translated.
  BodyRuller();

  void accept(Visitor& v) override { v.body_ruller(*this); }
  void accept(ConstVisitor& v) const override { v.body_ruller(*this); }
  Block* clone() const override { return new BodyRuller(*this); }
};

}  // namespace krb
