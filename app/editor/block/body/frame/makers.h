#pragma once
// The makers of the body's frame (move, resize, sub-blocks, structure and no-data menus) and of
// the range edges of every track kind.
// Each method overrides one maker or hit test of Handlers; the tracks' combined makers inherit
// every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::frame {

class Makers : public virtual Handlers {
 public:
  Handler* make_resize_block_handler(Editor e, krb::BodyBlock& b, P p) override;
  Handler* make_move_sub_block_handler(Editor e, krb::Block& b, P p) override;
  Handler* move_block_handler(Editor e, krb::BodyBlock& b, P p) override;
  Handler* struct_base_handler(Editor e, krb::Body& b) override;
  Handler* no_data_handler(Editor e, krb::BodyBlock& b) override;
  Handler* edge_handler(Editor e, krb::BodyRanges& b, Edge& edge, P p) override;
  Handler* edge_appender(Editor e, krb::BodyRanges& b, P p) override;
  Handler* ranges_move_handler(Editor e, krb::BodyRanges& b, P p) override;
  Handler* curves_edge_handler(Editor e, krb::BodyCurves& b, Edge& edge, P p) override;
};

}  // namespace editor::block::body::frame
