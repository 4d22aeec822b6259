#pragma once
// The handler of a curves track as a whole: what the data mode offers inside the track where
// no curve, mark, ruler or interval is hit, and what the curve commands leave active after
// they replaced or removed the object of a handler. It carries the track's font and the
// track menu that every handler of the track shows.

#include "editor/block/block_handler.h"

namespace krb {
class BodyCurves;
}

namespace editor::block::body::curves {

class DataHandler : public BlockHandler, public FontHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::BodyCurves* track);

  // The track menu. True exactly when a command ("Import", "Paste", "Clear") replaced this
  // handler by a fresh DataHandler of the track: the caller must not touch its handler then.
  bool menu(Menu& m) override;

  // The track's label and ruler font; set_font records "changing font".
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyCurves* track;
};

}  // namespace editor::block::body::curves
