#pragma once
// The makers of a rock column's handlers: Makers offers nothing (every maker gives null), so a
// test's makers override what they need; TrackMakers makes the column's own handlers.
// glyph_handler: the handler of the glyph instance under the point (the square around each
// glyph position inflated by the tolerance); null where there is none.

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyRock;
}

namespace editor::block::body::rock {

class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* rock_visible_edge_handler(Editor, krb::BodyRock&, Edge&) { return nullptr; }
  virtual Handler* rock_glyph_handler(Editor, krb::BodyRock&, Range&, P, double) { return nullptr; }
  virtual Handler* rock_range_handler(Editor, krb::BodyRock&, Range&) { return nullptr; }
  virtual Handler* rock_data_handler(Editor, krb::BodyRock&) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* rock_visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge) override;
  Handler* rock_glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point,
                              double tolerance) override;
  Handler* rock_range_handler(Editor e, krb::BodyRock& b, Range& r) override;
  Handler* rock_data_handler(Editor e, krb::BodyRock& b) override;
};

}  // namespace editor::block::body::rock
