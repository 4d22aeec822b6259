#pragma once
// The handler of a track while its body has no depth extent yet: it marks the track's top edge
// and offers Import, Paste and "Set max depth". The track kinds derive from it to run their
// own import.

#include "editor/block/block_handler.h"

namespace krb {
class BodyBlock;
}

namespace editor::block::body::frame {

class NoDataHandler : public BlockHandler {
 public:
  NoDataHandler(DocumentEditor* editor, krb::BodyBlock* block);

  // The top edge and the track's name at its centre.
  void draw(gx::gui::Graphics& g) const override;
  // True when a command ran and dropped this handler (it is gone then).
  bool menu(Menu& m) override;
  // Runs a command by id without a menu: the kinds answer wxID_OPEN (Import) with their import and
  // true when it changed the track; this base knows none.
  virtual bool run_command(int id);
};

}  // namespace editor::block::body::frame
