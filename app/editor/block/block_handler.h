#pragma once
// The handler of one block of the document: it keeps pointers into the live document and
// its editor, frames the block as its default overlay and reaches the canvas's tolerance,
// snapping and overlay repaint for the handlers derived from it. The canvas drops it before
// the document is replaced or blocks are deleted from outside.

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include "editor/handler.h"

namespace krb {
class Block;
}

namespace editor::block {

class DocumentEditor;

class BlockHandler : public Handler {
 public:
  BlockHandler(DocumentEditor* editor, krb::Block* block) : editor(editor), block(block) {}

  // The block's bounds in the canvas's selection pen over an empty brush.
  void draw(gx::gui::Graphics& g) const override;

  // Repaints the overlays over the unchanged page.
  void refresh();
  // The canvas's pick tolerance, page mm.
  double tolerance() const;
  // Hands the gesture to h (this handler goes when it is the active one); always true, so a
  // mouse or key implementation can end with it.
  bool set_handler(Handler* h);
  double snap_step() const;
  double snap(double v) const;
  gx::Point2 snap_point(const gx::Point2& p) const;
  void draw_bounds(gx::gui::Graphics& g) const;
  // The font of overlay texts (sizes, depths): Arial 12 in the selection pen's colour.
  gx::Font overlay_font(int align_x, int align_y) const;

  DocumentEditor* editor;
  krb::Block* block;
};

// Makes a handler of kind H over block and hands the gesture to it; always true.
template <class H, class B>
bool install_handler(DocumentEditor* editor, B* block)
{
  auto* fresh = new H(editor, block);
  return fresh->set_handler(fresh);
}

// The handlers of the Structure mode: the pen tool bar edits the pen of the block's
// document, one pen for the whole document whichever block is selected.
class BlockStructHandler : public BlockHandler, public PenHandler {
 public:
  using BlockHandler::BlockHandler;

  // One step "changing pen style"; nothing for a block in no document.
  void set_pen(const gx::Pen& pen) override;
  // The document's pen, or the shared default for a block in no document.
  const gx::Pen& pen() override;
};

// p lies within the block's height (edges included) and closer to its right edge than the
// pick tolerance.
bool near_right_edge(DocumentEditor* editor, krb::Block* block, const gx::Point2& p);

}  // namespace editor::block
