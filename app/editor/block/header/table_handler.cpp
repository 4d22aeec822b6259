#include "editor/block/header/table_handler.h"

#include <krb/block/header.h>

namespace editor::block::header::table {

DataHandler::DataHandler(DocumentEditor* editor, krb::HeaderTable* table)
    : BlockHandler(editor, table), table(table)
{
}
bool DataHandler::menu(Menu&)
{
  return false;
}
void DataHandler::set_font(const gx::Font&) {}
const gx::Font& DataHandler::font()
{
  return table->font();
}

ResizeColHandler::ResizeColHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index)
    : DataHandler(editor, table), index(index)
{
}
void ResizeColHandler::draw(gx::gui::Graphics&) const {}
bool ResizeColHandler::mouse(const Mouse&)
{
  return false;
}
krb::Sizes ResizeColHandler::resized_sizes() const
{
  return {};
}

ResizeRowHandler::ResizeRowHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index)
    : DataHandler(editor, table), index(index)
{
}
void ResizeRowHandler::draw(gx::gui::Graphics&) const {}
bool ResizeRowHandler::mouse(const Mouse&)
{
  return false;
}
krb::Sizes ResizeRowHandler::resized_sizes() const
{
  return {};
}

Handler* make_col_resizer(DocumentEditor*, krb::HeaderTable*, const gx::Point2&)
{
  return nullptr;
}
Handler* make_row_resizer(DocumentEditor*, krb::HeaderTable*, const gx::Point2&)
{
  return nullptr;
}

ResizeHandler::ResizeHandler(DocumentEditor* editor, krb::HeaderTable* table)
    : BlockResizer(editor, table), table(table)
{
}
bool ResizeHandler::menu(Menu& m)
{
  return BlockResizer::menu(m);
}
void ResizeHandler::apply_bounds(const gx::Rect& rect)
{
  BlockResizer::apply_bounds(rect);
}
void ResizeHandler::set_font(const gx::Font&) {}
const gx::Font& ResizeHandler::font()
{
  return table->font();
}

}  // namespace editor::block::header::table
