#pragma once
// The graphics track: free vector graphics tied to the depth axis.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyGraphics : public BodyBlock {
 public:
  // Named "Graphics", translated.
  BodyGraphics();

  void accept(Visitor& v) override { v.body_graphics(*this); }
  void accept(ConstVisitor& v) const override { v.body_graphics(*this); }
  Block* clone() const override { return new BodyGraphics(*this); }
};

}  // namespace krb
