#pragma once
// The makers of a depth ruler's handlers: Makers offers nothing (every maker gives null, every
// hit test false), so a test's makers override what they need; TrackMakers makes the ruler's
// own handlers.

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyRuller;
}

namespace editor::block::body::ruller {

class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* ruller_handler(Editor, krb::BodyRuller&) { return nullptr; }
  virtual bool hit_chess(const krb::BodyRuller&, P) { return false; }
  virtual Handler* chess_handler(Editor, krb::BodyRuller&) { return nullptr; }
  virtual Handler* ruller_move_handler(Editor, krb::BodyRuller&, P) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* ruller_handler(Editor e, krb::BodyRuller& b) override;
  bool hit_chess(const krb::BodyRuller& b, P point) override;
  Handler* chess_handler(Editor e, krb::BodyRuller& b) override;
  Handler* ruller_move_handler(Editor e, krb::BodyRuller& b, P press) override;
};

}  // namespace editor::block::body::ruller
