/*
 * Lets a header block be moved or resized by its handles, with the drag kept in a preview
 * rectangle until the mouse is released. BlockResizer::mouse feeds the pointer to the resizer, and
 * the release hands the result to the virtual apply_bounds, where a derived handler can store it
 * in its own way. The picture and text handlers put their own menu items first and then fall back
 * on the base menu. Removal goes through remove_block, which can end the calling handler, so
 * callers touch no member after it.
 */
#include "editor/block/header/block_resizer.h"

#include <wx/intl.h>

#include <krb/block/block.h>
#include <krb/block/header.h>

#include "action/block.h"
#include "action/header.h"
#include "action/undo.h"
#include "cursors.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::header {

namespace {

// Ids have to differ only within one menu. The picture and text items appear together with
// ID_REMOVE and ID_BORDER, so they must avoid 5999 and 6001.
enum Id {
  ID_REMOVE = 5999,
  ID_BORDER = 6001,
  // The items that the picture and text resizers put before the resizer's own.
  ID_EDIT = 6000,
  ID_IMPORT = 6003,
  ID_EXPORT = 6004,
};

// Built with the same arguments as the resizer in BlockResizer's constructor, so a hit test and
// the resizer made from it agree on the zones.
gx::gui::RectHandler probe(DocumentEditor* editor, const krb::Block& block)
{
  return gx::gui::RectHandler(block.bounds(), editor->canvas->pick_tolerance(), true);
}

}  // namespace

BlockResizer::BlockResizer(DocumentEditor* editor, krb::Block* block)
    : BlockStructHandler(editor, block),
      resizer(block->bounds(), editor->canvas->pick_tolerance(), true)
{
}

void BlockResizer::draw(gx::gui::Graphics& g) const
{
  resizer.draw_overlay(g);
}

bool BlockResizer::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE: {
      const auto side = resizer.get_side(m.point);
      if (side == gx::gui::RectHandler::NONE) return false;
      editor->set_cursor(resize_cursor(side));
      return true;
    }
    case Mouse::LEFT_DOWN:
      return resizer.get_side(m.point) != gx::gui::RectHandler::NONE;
    case Mouse::DRAG:
      resizer.drag_resize(m.press, m.point, snap_step());
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      // Declared before apply_bounds so that everything an override does belongs to the same step.
      const action::Change change(_("moving"));
      apply_bounds(resizer.resized);
      // Read back from the block rather than from the drag, because an override of apply_bounds
      // decides what is really stored. Both rectangles are set, so the next drag starts from the
      // committed place.
      resizer.rect = resizer.resized = block->bounds();
      return true;
    }
    default:
      return false;
  }
}

bool BlockResizer::menu(Menu& m)
{
  if (m.item(ID_BORDER, _("Border"), block->border())) {
    action::toggle_border(*block);
    return false;
  }
  m.separator();
  if (m.item(ID_REMOVE, _("Remove"))) {
    // The handler may be gone after this call, so only a constant is returned.
    remove();
    return true;
  }
  return false;
}

bool BlockResizer::remove()
{
  return remove_block(editor, block);
}

void BlockResizer::apply_bounds(const gx::Rect& rect)
{
  block->set_bounds(rect);
}

int resize_side(DocumentEditor* editor, const krb::Block& block, const gx::Point2& p)
{
  return probe(editor, block).get_side(p);
}

bool remove_block(DocumentEditor* editor, krb::Block* block)
{
  // The parameters are copies of the handler's pointers and stay usable when set_handler drops
  // that handler. The parent is checked before the change is opened, so a block without one leaves
  // no step.
  krb::Block* const parent = block->parent();
  if (!parent) return false;
  const action::Change change(_("removing"));
  // The canvas first lets go of every handler that may point to the block.
  editor->canvas->set_handler(nullptr);
  parent->remove(parent->find(block));
  return true;
}

namespace bitmap {

ResizeHandler::ResizeHandler(DocumentEditor* editor, krb::HeaderBitmap* block)
    : BlockResizer(editor, block), bitmap(block)
{
}

bool ResizeHandler::menu(Menu& m)
{
  if (m.item(ID_IMPORT, _("Import"))) {
    action::import_header_bitmap(*bitmap);
    return false;
  }
  if (m.item(ID_EXPORT, _("Export"))) {
    action::export_header_bitmap(*bitmap);
    return false;
  }
  m.separator();
  return BlockResizer::menu(m);
}

}  // namespace bitmap

namespace text {

ResizeHandler::ResizeHandler(DocumentEditor* editor, krb::HeaderText* block)
    : BlockResizer(editor, block), text(block)
{
}

bool ResizeHandler::mouse(const Mouse& m)
{
  if (m.kind != Mouse::LEFT_DCLICK) return BlockResizer::mouse(m);
  action::edit_header_text(*text);
  return true;
}

bool ResizeHandler::menu(Menu& m)
{
  if (m.item(ID_EDIT, _("Edit"))) {
    action::edit_header_text(*text);
    return false;
  }
  return BlockResizer::menu(m);
}

void ResizeHandler::set_font(const gx::Font& font)
{
  const action::Change change(_("changing font"));
  auto& formated = text->formated();
  // Both conditions must hold to skip the work: choosing the same font again still goes on when
  // width is, say, 40, because it has to return to -1.
  if (formated.font.equal(font) && formated.width == -1) return;
  formated.font = font;
  formated.width = -1;
  formated.update();
}

const gx::Font& ResizeHandler::font()
{
  return text->font();
}

}  // namespace text

}  // namespace editor::block::header
