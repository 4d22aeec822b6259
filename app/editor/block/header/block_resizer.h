#pragma once
// Structure-mode handlers of the header blocks that are resized by handles (texts, pictures,
// tables): a drag inside the block moves it, a drag on an edge or corner resizes it, both
// snapped to the canvas step and committed on the release as one "moving" step. They also
// carry the block's frame menu and delete the block on the Delete key.

#include <gx/gui/rect_handler.h>

#include "editor/block/block_handler.h"

namespace krb {
class Block;
class HeaderBitmap;
class HeaderText;
}  // namespace krb

namespace editor::block::header {

class BlockResizer : public BlockStructHandler {
 public:
  // The handle zones keep the canvas's pick tolerance of this moment, whatever the zoom does
  // later.
  BlockResizer(DocumentEditor* editor, krb::Block* block);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool menu(Menu& m) override;
  bool remove() override;

  // Stores the rectangle a release commits; the table spreads it over its columns and rows.
  virtual void apply_bounds(const gx::Rect& rect);

  gx::gui::RectResizer resizer;
};

// The zone of a text, picture or table block under p, with the tolerance a resizer made now
// would have (gx::gui::RectHandler::Side; NONE outside every zone). The Structure-mode
// selector offers the block's resizer when it is not NONE, with resize_cursor of it.
int resize_side(DocumentEditor* editor, const krb::Block& block, const gx::Point2& p);

// Deletes block from its parent in one "removing" step and drops the canvas's active
// handler; false, with nothing changed, when the block has no parent. The handler that calls
// it may have been deleted when it returns.
bool remove_block(DocumentEditor* editor, krb::Block* block);

namespace bitmap {

class ResizeHandler : public BlockResizer {
 public:
  ResizeHandler(DocumentEditor* editor, krb::HeaderBitmap* block);

  bool menu(Menu& m) override;

  krb::HeaderBitmap* bitmap;
};

}  // namespace bitmap

namespace text {

class ResizeHandler : public BlockResizer, public FontHandler {
 public:
  ResizeHandler(DocumentEditor* editor, krb::HeaderText* block);

  // A double click opens the text editor.
  bool mouse(const Mouse& m) override;
  bool menu(Menu& m) override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::HeaderText* text;
};

}  // namespace text

}  // namespace editor::block::header
