#pragma once
// The row of the graphics tracks: in Data and Edge mode alike the shape under the pointer, else
// the track itself.

#include <krb/block/body_graphics.h>

#include "editor/block/body/kinds.h"

namespace editor::block::body::graphics {

class Kind : public TableKind {
 public:
  Kind();
  // The shapes are edited alike in Data and Edge mode.
  void offer_edge(mode::Selector& s, krb::BodyBlock& track) const override;
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;

  // The handler of the shape under the point; null where there is none.
  virtual Handler* shape_handler(Editor e, krb::BodyGraphics& track, P p) const;
};

}  // namespace editor::block::body::graphics
