#pragma once
// Handlers of the rock glyph blocks and legends of a header: they are moved by dragging (the
// position snapped, committed as one "moving" step on the release) and formatted through
// their fonts and menus. In Data mode an item of a legend can be taken out of the legends.

#include "editor/block/block_handler.h"

namespace krb {
class HeaderGlyph;
class HeaderLegend;
namespace rock {
class Glyph;
}
}  // namespace krb

namespace editor::block::header {

// What the glyph and legend move handlers share: the snapped drag of the block's place,
// committed on the release, and the block's removal.
class BlockMover : public BlockHandler, public FontHandler {
 public:
  BlockMover(DocumentEditor* editor, krb::Block* block);

  bool mouse(const Mouse& m) override;
  bool remove() override;

  // The block's bounds moved by the drag, mm; the size is the block's at construction.
  gx::Rect preview;
};

namespace glyph {

class MoveHandler : public BlockMover {
 public:
  MoveHandler(DocumentEditor* editor, krb::HeaderGlyph* block);

  // The frame at the dragged place.
  void draw(gx::gui::Graphics& g) const override;
  bool menu(Menu& m) override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::HeaderGlyph* glyph;
};

}  // namespace glyph

namespace legend {

class MoveHandler : public BlockMover {
 public:
  MoveHandler(DocumentEditor* editor, krb::HeaderLegend* block);

  // The frame where the legend stands, also during a drag.
  void draw(gx::gui::Graphics& g) const override;
  bool menu(Menu& m) override;

  // Caption, group and glyph fonts at once; font() gives the caption font.
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::HeaderLegend* legend;
};

// One item of a legend.
class GlyphHandler : public BlockHandler {
 public:
  GlyphHandler(DocumentEditor* editor, krb::HeaderGlyph* item);

  bool menu(Menu& m) override;
  // Clears the legend flag of the item's catalogue glyph ("Changing glyph"); false, with
  // nothing changed, when there is no such glyph.
  bool remove() override;

  // The glyph of the document's catalogue named like the item; null when there is none.
  krb::rock::Glyph* rock_glyph() const;

  krb::HeaderGlyph* item;
};

// A handler for the legend item under point (the last in the legend's order when items
// overlap); null when there is none. The caller owns it.
Handler* make_glyph_handler(DocumentEditor* editor, krb::HeaderLegend* legend,
                            const gx::Point2& point);

}  // namespace legend

}  // namespace editor::block::header
