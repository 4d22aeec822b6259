#pragma once
// The text track: a text per depth interval.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyText : public BodyRanges {
 public:
  // Named "Text", translated.
  BodyText();

  void accept(Visitor& v) override { v.body_text(*this); }
  void accept(ConstVisitor& v) const override { v.body_text(*this); }
  Block* clone() const override { return new BodyText(*this); }
};

}  // namespace krb
