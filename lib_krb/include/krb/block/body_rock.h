#pragma once
// The rock (lithology) column: glyph layers per depth interval, drawn with the glyphs of the
// document's catalogue.

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb::rock {
class Rock;
}

namespace krb {

class BodyRock : public BodyRanges {
 public:
  // Named "Rock", translated.
  BodyRock();

  void accept(Visitor& v) override { v.body_rock(*this); }
  void accept(ConstVisitor& v) const override { v.body_rock(*this); }
  Block* clone() const override { return new BodyRock(*this); }

  // The catalogue of the document that holds the track; null outside a document.
  rock::Rock* rock();
  const rock::Rock* rock() const;
  // The interval's rectangle centred on the origin: the track's width by the height (mm)
  // between the interval's shown borders.
  gx::Rect local_rect(const gx::floating::Range& range) const;
};

}  // namespace krb
