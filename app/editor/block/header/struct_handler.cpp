#include "editor/block/header/struct_handler.h"

#include <krb/block/block.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

namespace editor::block::header {

StructHandler::StructHandler(DocumentEditor* editor, krb::Header* header)
    : BlockHandler(editor, header), header(header)
{
}

void StructHandler::draw(gx::gui::Graphics&) const {}
bool StructHandler::mouse(const Mouse&)
{
  return false;
}
bool StructHandler::menu(Menu&)
{
  return false;
}
void StructHandler::set_pen(const gx::Pen&) {}
const gx::Pen& StructHandler::pen()
{
  return krb::Document::default_pen;
}
std::vector<krb::Block*> StructHandler::blocks_in_band() const
{
  return {};
}

GroupHandler::GroupHandler(DocumentEditor* editor, std::vector<krb::Block*> blocks)
    : editor(editor), blocks(std::move(blocks))
{
}

void GroupHandler::draw(gx::gui::Graphics&) const {}
bool GroupHandler::mouse(const Mouse&)
{
  return false;
}
bool GroupHandler::remove()
{
  return false;
}
bool GroupHandler::contains(const gx::Point2&) const
{
  return false;
}

DataHandler::DataHandler(DocumentEditor* editor, krb::Header* header)
    : BlockHandler(editor, header), header(header)
{
}

bool DataHandler::menu(Menu&)
{
  return false;
}

}  // namespace editor::block::header
