/*
 * Handles the header as a whole: picking several blocks with a rubber band, moving or deleting
 * them together, and the header's menus. StructHandler stretches the band during a drag and on
 * release turns the blocks it meets into a GroupHandler, which takes its place as the active
 * handler. GroupHandler then keeps only a common offset while dragging and changes the blocks'
 * bounds on release. DataHandler stands apart and works on the document's values through its menu.
 */
#include "editor/block/header/struct_handler.h"

#include <cmath>

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "action/block.h"
#include "action/header.h"
#include "action/undo.h"
#include "action/values.h"
#include "data/clipboard.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::header {

namespace {

// The header's menu and the values' menu are never built together, so both use the numbers from
// 6000 to 6004.
enum Id {
  ID_ADD_TEXT = 5999,
  ID_ADD_TABLE = 6000,
  ID_ADD_LEGEND = 6001,
  ID_ADD_IMAGE = 6002,
  ID_RENAME = 6003,
  ID_IMPORT = 6004,
  ID_BORDER = 6005,
  // The document values' menu.
  ID_VALUES_IMPORT = 6000,
  ID_VALUES_PASTE = 6001,
  ID_VALUES_COPY = 6002,
  ID_VALUES_EDIT = 6003,
  ID_MAX_DEPTH = 6004,
};

// Tells an absent band from a real one. A NaN is unequal even to itself, so comparing the
// rectangle with gx::Rect::EMPTY by value would not do.
bool has_nan(const gx::Rect& r)
{
  return std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h);
}

}  // namespace

StructHandler::StructHandler(DocumentEditor* editor, krb::Header* header)
    : BlockStructHandler(editor, header), header(header)
{
}

void StructHandler::draw(gx::gui::Graphics& g) const
{
  draw_bounds(g);
  if (has_nan(band)) return;
  g.set_pen(gx::Pen(gx::Color(192, 192, 255), 0, gx::Pen::Solid));
  g.draw_rect(band);
}

bool StructHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      band = gx::Rect::from_points(m.press, m.point);
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      auto picked = blocks_in_band();
      // A click without a drag also ends here: the band is still EMPTY, for which blocks_in_band
      // gives an empty list.
      if (picked.empty()) {
        band = gx::Rect::EMPTY;
        refresh();
        return true;
      }
      // Ends this handler.
      return set_handler(new GroupHandler(editor, std::move(picked)));
    }
    default:
      return false;
  }
}

bool StructHandler::menu(Menu& m)
{
  // The place passed to the add actions below, so that a new block is put in relation to where the
  // menu was opened.
  const gx::Point2 point = m.point();
  if (m.item(ID_IMPORT, _("Import"))) {
    action::import_header(*header);
    return false;
  }
  m.separator();
  if (m.item(ID_ADD_TEXT, _("Add text"))) {
    action::add_header_text(*header, point);
    return false;
  }
  if (m.item(ID_ADD_TABLE, _("Add table"))) {
    action::add_header_table(*header, point);
    return false;
  }
  if (m.item(ID_ADD_LEGEND, _("Add legend"))) {
    action::add_header_legend(*header, point);
    return false;
  }
  if (m.item(ID_ADD_IMAGE, _("Add image"))) {
    action::add_header_bitmap(*header, point);
    return false;
  }
  m.separator();
  if (m.item(ID_RENAME, _("Rename"))) {
    action::rename_block(*header);
    return false;
  }
  // A header cannot be removed, so its menu offers no "Remove".
  if (m.item(ID_BORDER, _("Border"), header->border())) action::toggle_border(*header);
  return false;
}

std::vector<krb::Block*> StructHandler::blocks_in_band() const
{
  std::vector<krb::Block*> picked;
  if (has_nan(band)) return picked;
  // Only direct children are looked at, so no picked block lies inside another, and a group
  // removal does not meet a block that went away with its parent.
  for (krb::Block& child : *header)
    if (child.bounds().is_inside_of(band, false)) picked.push_back(&child);
  return picked;
}

GroupHandler::GroupHandler(DocumentEditor* editor, std::vector<krb::Block*> blocks)
    : editor(editor), blocks(std::move(blocks))
{
}

void GroupHandler::draw(gx::gui::Graphics& g) const
{
  g.translate(offset);
  for (const krb::Block* block : blocks) g.draw_rect(block->bounds());
  // Undoes the shift by hand, so that whatever is drawn next with g is not displaced: an offset of
  // (5, -2) is followed by (-5, 2).
  g.translate({-offset.x, -offset.y});
}

bool GroupHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::LEFT_DOWN:
      return contains(m.point);
    case Mouse::DRAG:
      // The displacement is snapped, not each block's position, so the blocks keep their
      // distances: with a displacement of 5, blocks at x = 3 and 10 go to 8 and 15.
      offset = {editor->canvas->snap(m.point.x - m.press.x),
                editor->canvas->snap(m.point.y - m.press.y)};
      editor->canvas->Refresh(false);
      return true;
    case Mouse::LEFT_UP: {
      const gx::Point2 d = offset;
      // No displacement means no change is opened and the release is reported as not handled.
      if (blocks.empty() || (gx::same(d.x, 0) && gx::same(d.y, 0))) return false;
      const action::Change change(_("moving"));
      // Cleared before the blocks move, since draw adds offset to their bounds and would otherwise
      // show the frames shifted twice. The copy d carries the value through the loop.
      offset = {0.0, 0.0};
      for (krb::Block* block : blocks) {
        const gx::Rect& r = block->bounds();
        block->set_bounds({r.x + d.x, r.y + d.y, r.w, r.h});
      }
      return true;
    }
    default:
      return false;
  }
}

bool GroupHandler::remove()
{
  if (blocks.empty()) return false;
  const action::Change change(_("removing"));
  // A hovering handler of the mode may point to one of the blocks.
  if (editor->canvas->mode) editor->canvas->mode->cancel();
  // The position is asked for again with each block, because an earlier removal can shift those
  // that follow. A block without a parent is passed over.
  for (krb::Block* block : blocks)
    if (krb::Block* parent = block->parent()) parent->remove(parent->find(block));
  // The pointers may no longer be valid. With an empty list, draw, contains and a second remove do
  // nothing with them.
  blocks.clear();
  return true;
}

bool GroupHandler::contains(const gx::Point2& p) const
{
  for (const krb::Block* block : blocks)
    if (block->bounds().contains(p)) return true;
  return false;
}

DataHandler::DataHandler(DocumentEditor* editor, krb::Header* header)
    : BlockHandler(editor, header), header(header)
{
}

bool DataHandler::menu(Menu& m)
{
  krb::Document* const doc = header->document();
  // Without a document there are no values to work on, so the menu stays empty.
  if (!doc) return false;
  if (m.item(ID_VALUES_IMPORT, _("Import"))) {
    action::import_values(*doc);
    return false;
  }
  const bool values = !doc->values().pairs().empty();
  const bool text = data::clipboard_supports(wxDF_UNICODETEXT);
  // The separator is added only if at least one of the next two items follows. Below, the flag
  // stands before m.item so that an item that does not apply is not added at all.
  if (values || text) m.separator();
  if (values && m.item(ID_VALUES_COPY, _("Copy"))) {
    action::copy_values(*doc);
    return false;
  }
  if (text && m.item(ID_VALUES_PASTE, _("Paste"))) {
    action::paste_values(*doc);
    return false;
  }
  m.separator();
  if (m.item(ID_VALUES_EDIT, _("Edit parameters"))) {
    action::edit_values(*doc);
    return false;
  }
  // Only the first body among the document's children gets the item, hence the break. A document
  // without a body shows neither the separator nor the item.
  for (krb::Block& child : *doc) {
    auto* body = dynamic_cast<krb::Body*>(&child);
    if (!body) continue;
    m.separator();
    if (m.item(ID_MAX_DEPTH, _("Set max depth"))) action::set_max_depth(*body);
    break;
  }
  return false;
}

}  // namespace editor::block::header
