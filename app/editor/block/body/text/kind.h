#pragma once
// The row of the text tracks: in Data mode the edge shown under the pointer, the interval whose
// borders hold the pointer's depth, else the track itself.

#include <krb/block/body_text.h>

#include "editor/block/body/kinds.h"

namespace editor::block::body::text {

class Kind : public TableKind {
 public:
  Kind();
  virtual Handler* text_edge_handler(Editor e, krb::BodyText& b, Edge& edge) const;
  virtual Handler* interval_handler(Editor e, krb::BodyText& b, Range& r) const;
  void offer_edge(mode::Selector& s, krb::BodyBlock& track) const override;
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;
};

}  // namespace editor::block::body::text
