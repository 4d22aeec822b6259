#pragma once
// The row of the rock columns: in Data mode the edge shown under the pointer, the glyph picture
// or interval under it, else the column itself.

#include <krb/block/body_rock.h>

#include "editor/block/body/kinds.h"

namespace editor::block::body::rock {

class Kind : public TableKind {
 public:
  // The handler of the glyph picture under the point (the square around each picture's
  // position grown by the tolerance); null where there is none.
  virtual Handler* glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point,
                                 double tolerance) const;
  Kind();
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  virtual Handler* range_handler(Editor e, krb::BodyRock& b, Range& r) const;
  virtual Handler* visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge) const;
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;
  void offer_edge(mode::Selector& s, krb::BodyBlock& track) const override;
};

}  // namespace editor::block::body::rock
