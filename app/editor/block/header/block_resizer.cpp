#include "editor/block/header/block_resizer.h"

#include <krb/block/block.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

namespace editor::block::header {

BlockResizer::BlockResizer(DocumentEditor* editor, krb::Block* block)
    : BlockHandler(editor, block), resizer(block->bounds(), 0.0, true)
{
}

void BlockResizer::draw(gx::gui::Graphics&) const {}
bool BlockResizer::mouse(const Mouse&)
{
  return false;
}
bool BlockResizer::menu(Menu&)
{
  return false;
}
bool BlockResizer::remove()
{
  return false;
}
void BlockResizer::set_pen(const gx::Pen&) {}
const gx::Pen& BlockResizer::pen()
{
  return krb::Document::default_pen;
}
void BlockResizer::apply_bounds(const gx::Rect&) {}

int resize_side(DocumentEditor*, const krb::Block&, const gx::Point2&)
{
  return 0;
}
bool remove_block(DocumentEditor*, krb::Block*)
{
  return false;
}

namespace bitmap {
ResizeHandler::ResizeHandler(DocumentEditor* editor, krb::HeaderBitmap* block)
    : BlockResizer(editor, block), bitmap(block)
{
}
bool ResizeHandler::menu(Menu& m)
{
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
  return BlockResizer::mouse(m);
}
bool ResizeHandler::menu(Menu& m)
{
  return BlockResizer::menu(m);
}
void ResizeHandler::set_font(const gx::Font&) {}
const gx::Font& ResizeHandler::font()
{
  return text->font();
}
}  // namespace text

}  // namespace editor::block::header
