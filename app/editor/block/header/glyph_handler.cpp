/*
 * Drags glyph and legend blocks of a header, changes their fonts and takes single items out of a
 * legend. BlockMover keeps the dragged place in preview and writes it to the block only on
 * release, so the document is untouched during the drag. Legend items take another path: a visitor
 * finds the item under the pointer, and its removal clears a flag on the document's glyph of the
 * same name instead of deleting the block.
 */
#include "editor/block/header/glyph_handler.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>
#include <krb/rock/rock.h>
#include <krb/visitor/visitor.h>

#include "action/block.h"
#include "action/header.h"
#include "action/undo.h"
#include "editor/block/header/block_resizer.h"

namespace editor::block::header {

namespace {

// Two menus share these numbers: 6002 is the icon border in the legend's menu and the removal in
// the glyph's. An id must be unique only within the menu that uses it.
enum Id {
  ID_ICON_SIZE = 6000,
  ID_BORDER = 6001,
  ID_ICON_BORDER = 6002,
  ID_RENAME = 6003,
  ID_CAPTION_FONT = 6004,
  ID_GROUP_FONT = 6005,
  ID_GLYPH_FONT = 6006,
  // The glyph's menu.
  ID_GLYPH_REMOVE = 6002,
};

class ItemSelector : public krb::SimpleVisitor {
 public:
  explicit ItemSelector(const gx::Point2& point) : point(point) {}

  void header_glyph(krb::HeaderGlyph& item) override
  {
    // There is no early exit, so a later hit replaces an earlier one and the last item in the
    // visiting order wins.
    if (item.bounds().contains(point)) found = &item;
  }

  gx::Point2 point;
  krb::HeaderGlyph* found = nullptr;
};

}  // namespace

BlockMover::BlockMover(DocumentEditor* editor, krb::Block* block)
    : BlockHandler(editor, block), preview(block->bounds())
{
}

bool BlockMover::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      const gx::Rect& r = block->bounds();
      // Computed from the block's unchanged bounds and the press point, not from the previous
      // preview, so snapping does not add up over many drag events. A block at x = 10, pressed at
      // 12 and dragged to 15, gives snap(13). It is the resulting position that is snapped, not
      // the displacement.
      preview.x = snap(r.x + m.point.x - m.press.x);
      preview.y = snap(r.y + m.point.y - m.press.y);
      refresh();
      return true;
    }
    case Mouse::LEFT_UP: {
      // A plain click, or a drag that snaps back to the start, returns before the change is opened
      // and so records no step.
      if (preview == block->bounds()) return true;
      const action::Change change(_("moving"));
      block->set_bounds(preview);
      return true;
    }
    default:
      return false;
  }
}

bool BlockMover::remove()
{
  // May delete this handler; nothing of it may be used after the call.
  return remove_block(editor, block);
}

namespace glyph {

MoveHandler::MoveHandler(DocumentEditor* editor, krb::HeaderGlyph* block)
    : BlockMover(editor, block), glyph(block)
{
}

void MoveHandler::draw(gx::gui::Graphics& g) const
{
  g.draw_rect(preview);
}

bool MoveHandler::menu(Menu& m)
{
  // Each chosen item passes on the result of its action, so the action decides what the menu's
  // caller is told.
  if (m.item(ID_ICON_SIZE, _("Icon size"))) return action::set_glyph_icon_size(*glyph);
  if (m.item(ID_BORDER, _("Border"), glyph->border())) return action::toggle_border(*glyph);
  m.separator();
  if (m.item(ID_GLYPH_REMOVE, _("Remove"))) return remove();
  return false;
}

void MoveHandler::set_font(const gx::Font& font)
{
  const action::Change change(_("changing font"));
  glyph->set_font(font);
  glyph->update();
}

const gx::Font& MoveHandler::font()
{
  return glyph->font();
}

}  // namespace glyph

namespace legend {

MoveHandler::MoveHandler(DocumentEditor* editor, krb::HeaderLegend* block)
    : BlockMover(editor, block), legend(block)
{
}

void MoveHandler::draw(gx::gui::Graphics& g) const
{
  draw_bounds(g);
}

bool MoveHandler::menu(Menu& m)
{
  if (m.item(ID_CAPTION_FONT, _("Caption font"))) return action::set_caption_font(*legend);
  if (m.item(ID_GROUP_FONT, _("Group font"))) return action::set_group_font(*legend);
  if (m.item(ID_GLYPH_FONT, _("Glyph font"))) return action::set_glyph_font(*legend);
  if (m.item(ID_ICON_SIZE, _("Icon size"))) return action::set_legend_icon_size(*legend);
  m.separator();
  if (m.item(ID_RENAME, _("Rename"))) return action::rename_block(*legend);
  if (m.item(ID_BORDER, _("Block border"), legend->border())) return action::toggle_border(*legend);
  if (m.item(ID_ICON_BORDER, _("Icon border"), legend->border_icon()))
    return action::toggle_icon_border(*legend);
  m.separator();
  if (m.item(wxID_REMOVE, _("Remove"))) return remove();
  return false;
}

void MoveHandler::set_font(const gx::Font& font)
{
  // One change spans the three calls below, so a single undo step covers all the legend's fonts.
  const action::Change change(_("changing font"));
  legend->set_font(font);
  legend->set_group_font(font);
  legend->set_glyph_font(font);
}

const gx::Font& MoveHandler::font()
{
  return legend->font();
}

GlyphHandler::GlyphHandler(DocumentEditor* editor, krb::HeaderGlyph* item)
    : BlockHandler(editor, item), item(item)
{
}

bool GlyphHandler::menu(Menu& m)
{
  if (m.item(wxID_REMOVE, _("Remove"))) return remove();
  return false;
}

bool GlyphHandler::remove()
{
  // Looked up before the change is opened, so a missing glyph returns false without a step.
  krb::rock::Glyph* const glyph = rock_glyph();
  if (!glyph) return false;
  const action::Change change(_("Changing glyph"));
  // The flag sits on the document's glyph, not on the clicked item, which is only a picture of it
  // in the legend.
  glyph->set_legend(false);
  // The next layout rebuilds the legends without the item: the handler goes first.
  set_handler(nullptr);
  // The handler may already be deleted here, so no member is read any more.
  return true;
}

krb::rock::Glyph* GlyphHandler::rock_glyph() const
{
  // An item that belongs to no document has no catalogue to search and gives null.
  krb::Document* const doc = item->document();
  return doc ? doc->rock().find_glyph(item->name()) : nullptr;
}

Handler* make_glyph_handler(DocumentEditor* editor, krb::HeaderLegend* legend,
                            const gx::Point2& point)
{
  ItemSelector selector(point);
  // The walk calls header_glyph for the items and leaves the hit in selector.found, which stays
  // null when the point misses them.
  legend->accept(selector);
  return selector.found ? new GlyphHandler(editor, selector.found) : nullptr;
}

}  // namespace legend

}  // namespace editor::block::header
