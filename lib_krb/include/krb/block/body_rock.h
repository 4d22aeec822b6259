#pragma once
// The rock (lithology) column: glyph layers per depth interval, drawn with the glyphs of the
// document's catalogue. For drawing, the column regroups its intervals by glyph into levels,
// rebuilt on every update and never copied.

#include <krb/block/body.h>
#include <krb/range/rock_range.h>
#include <krb/visitor/visitor.h>

namespace krb::rock {
class Rock;
}

namespace krb {

class BodyRock : public BodyRanges {
 public:
  // Named "Rock", translated.
  BodyRock();
  // The range-track part; the copy has no levels until its update.
  BodyRock(const BodyRock& other);

  void accept(Visitor& v) override { v.body_rock(*this); }
  void accept(ConstVisitor& v) const override { v.body_rock(*this); }
  Block* clone() const override { return new BodyRock(*this); }
  // Binds every interval's layers to the catalogue and regroups the intervals into levels,
  // lowest glyph level first, equal levels in chain order; no levels outside a document.
  void update() override;
  // Binds the layers, spreads thin intervals, then lays the pictures out again.
  void distribute() override;
  // Lays every interval's pictures out over its area.
  void spread_glyphs();

  // The catalogue of the document that holds the track; null outside a document.
  rock::Rock* rock();
  const rock::Rock* rock() const;
  // The interval's rectangle centred on the origin: the track's width by the height (mm)
  // between the interval's shown borders.
  gx::Rect local_rect(const gx::floating::Range& range) const;

  const RockLevels& levels() const { return m_levels; }

 private:
  // Calls f with every rock payload of the chain, in chain order.
  template <class F>
  void for_each_rock(F f);

  RockLevels m_levels;
};

}  // namespace krb
