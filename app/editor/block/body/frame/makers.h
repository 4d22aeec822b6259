#pragma once
// The makers of the body's frame (move, resize, sub-blocks, structure and no-data menus) and of
// the range edges of every track kind. Makers offers nothing, so a test's makers override what
// they need; TrackMakers makes the frame's own handlers.

#include "editor/block/body/maker_types.h"

namespace krb {
class Block;
class Body;
class BodyBlock;
class BodyCurves;
class BodyRanges;
}  // namespace krb

namespace editor::block::body::frame {

// The body frame's and every track's frame makers: move, resize, sub-blocks, structure, the
// no-data handler and the range edges. Offers nothing: every maker gives null.
class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* make_resize_block_handler(Editor, krb::BodyBlock&, P) { return nullptr; }
  virtual Handler* make_move_sub_block_handler(Editor, krb::Block&, P) { return nullptr; }
  virtual Handler* move_block_handler(Editor, krb::BodyBlock&, P) { return nullptr; }
  virtual Handler* struct_base_handler(Editor, krb::Body&) { return nullptr; }
  // The handler of a rock, text, table, curves or graphics column without data.
  virtual Handler* no_data_handler(Editor, krb::BodyBlock&) { return nullptr; }
  virtual Handler* edge_handler(Editor, krb::BodyRanges&, Edge&, P) { return nullptr; }
  virtual Handler* edge_appender(Editor, krb::BodyRanges&, P) { return nullptr; }
  virtual Handler* ranges_move_handler(Editor, krb::BodyRanges&, P) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* make_resize_block_handler(Editor e, krb::BodyBlock& b, P p) override;
  Handler* make_move_sub_block_handler(Editor e, krb::Block& b, P p) override;
  Handler* move_block_handler(Editor e, krb::BodyBlock& b, P p) override;
  Handler* struct_base_handler(Editor e, krb::Body& b) override;
  Handler* no_data_handler(Editor e, krb::BodyBlock& b) override;
  Handler* edge_handler(Editor e, krb::BodyRanges& b, Edge& edge, P p) override;
  Handler* edge_appender(Editor e, krb::BodyRanges& b, P p) override;
  Handler* ranges_move_handler(Editor e, krb::BodyRanges& b, P p) override;
};

}  // namespace editor::block::body::frame
