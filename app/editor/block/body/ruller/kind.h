#pragma once
// The row of the depth rulers: the ruler itself in Data mode; in Structure mode its width, its
// chess board and its move. A ruler takes no table.

#include <krb/block/body_ruller.h>

#include "editor/block/body/kinds.h"

namespace editor::block::body::ruller {

class Kind : public TrackKind {
 public:
  Kind();
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  void offer_structure(mode::Selector& s, krb::BodyBlock& track) const override;

  virtual bool hit_chess(const krb::BodyRuller& b, P point) const;
  virtual Handler* chess_handler(Editor e, krb::BodyRuller& b) const;
  virtual Handler* ruller_move_handler(Editor e, krb::BodyRuller& b, P press) const;
};

}  // namespace editor::block::body::ruller
