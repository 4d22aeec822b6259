#pragma once
// Handlers of a depth ruler: in Data mode the ruler's menu and its labels' font; in
// Structure mode the chess column's sideways drag and its removal.

#include <gx/core/geometry.h>

#include "editor/block/block_handler.h"
#include "editor/block/body/frame/struct_handlers.h"

namespace krb {
class BodyRuller;
}

namespace editor::block::body::ruller {

// The ruler has a chess column and its strip (the track's full height) contains point.
bool hit_chess(const krb::BodyRuller& block, const gx::Point2& point);

// The labels' font, as the font tool bar edits it for every ruler handler.
void set_labels_font(krb::BodyRuller& block, const gx::Font& font);

class RullerHandler : public BlockHandler, public FontHandler {
 public:
  RullerHandler(DocumentEditor* editor, krb::BodyRuller* block);

  // "Configure ruler" alone; always true.
  bool menu(Menu& m) override;
  // One step "changing font", also for the font the labels have.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyRuller* ruller;
};

// Drags the chess column sideways on the snap grid, kept inside the track; Delete removes it.
class ChessHandler : public RullerHandler {
 public:
  ChessHandler(DocumentEditor* editor, krb::BodyRuller* block);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool remove() override;

  double x;  // where the drag leaves the column, mm from the track's left edge
};

// The Structure mode's mover of the ruler: "Configure ruler" before the structure menu, and
// the labels' font.
class MoveHandler : public frame::MoveBlockHandler, public FontHandler {
 public:
  MoveHandler(DocumentEditor* editor, krb::BodyRuller* block, const gx::Point2& press);

  bool menu(Menu& m) override;
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyRuller* ruller;
};

}  // namespace editor::block::body::ruller
