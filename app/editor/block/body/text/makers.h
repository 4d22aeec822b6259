#pragma once
// The makers of a text track's handlers: Makers offers nothing (every maker gives null), so a
// test's makers override what they need; TrackMakers makes the track's own handlers.

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyText;
}

namespace editor::block::body::text {

class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* text_edge_handler(Editor, krb::BodyText&, Edge&) { return nullptr; }
  virtual Handler* text_range_handler(Editor, krb::BodyText&, Range&) { return nullptr; }
  virtual Handler* text_data_handler(Editor, krb::BodyText&) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* text_edge_handler(Editor e, krb::BodyText& b, Edge& edge) override;
  Handler* text_range_handler(Editor e, krb::BodyText& b, Range& r) override;
  Handler* text_data_handler(Editor e, krb::BodyText& b) override;
};

}  // namespace editor::block::body::text
