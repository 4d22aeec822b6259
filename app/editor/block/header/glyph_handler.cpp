#include "editor/block/header/glyph_handler.h"

#include <krb/block/header.h>
#include <krb/block/header_group.h>

namespace editor::block::header {

namespace glyph {
MoveHandler::MoveHandler(DocumentEditor* editor, krb::HeaderGlyph* block)
    : BlockHandler(editor, block), glyph(block), preview(block->bounds())
{
}
void MoveHandler::draw(gx::gui::Graphics&) const {}
bool MoveHandler::mouse(const Mouse&)
{
  return false;
}
bool MoveHandler::menu(Menu&)
{
  return false;
}
bool MoveHandler::remove()
{
  return false;
}
void MoveHandler::set_font(const gx::Font&) {}
const gx::Font& MoveHandler::font()
{
  return glyph->font();
}
}  // namespace glyph

namespace legend {
MoveHandler::MoveHandler(DocumentEditor* editor, krb::HeaderLegend* block)
    : BlockHandler(editor, block), legend(block), preview(block->bounds())
{
}
void MoveHandler::draw(gx::gui::Graphics&) const {}
bool MoveHandler::mouse(const Mouse&)
{
  return false;
}
bool MoveHandler::menu(Menu&)
{
  return false;
}
bool MoveHandler::remove()
{
  return false;
}
void MoveHandler::set_font(const gx::Font&) {}
const gx::Font& MoveHandler::font()
{
  return legend->font();
}

GlyphHandler::GlyphHandler(DocumentEditor* editor, krb::HeaderGlyph* item)
    : BlockHandler(editor, item), item(item)
{
}
bool GlyphHandler::menu(Menu&)
{
  return false;
}
bool GlyphHandler::remove()
{
  return false;
}
krb::rock::Glyph* GlyphHandler::rock_glyph() const
{
  return nullptr;
}

Handler* make_glyph_handler(DocumentEditor*, krb::HeaderLegend*, const gx::Point2&)
{
  return nullptr;
}
}  // namespace legend

}  // namespace editor::block::header
