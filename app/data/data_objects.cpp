#include "data/data_objects.h"

#include <pugixml.hpp>

#include <gx/core/xml.h>
#include <io/xml.h>

namespace data {

GlyphObject::GlyphObject() : StringDataObject(wxDataFormat(wxS("kerrin2_glyph"))) {}

RockGroupObject::RockGroupObject() : StringDataObject(wxDataFormat(wxS("kerrin2_rockgroup"))) {}

GuideObject::GuideObject() : StringDataObject(wxDataFormat(wxS("kerrin2_guide"))) {}

gx::Guide GuideObject::guide(const gx::Point2& point) const
{
  const gx::Pen pen(gx::Color::RED, -1.0, gx::Pen::Solid);
  if (text == L"H") return gx::Guide(gx::NaN, point.y, pen);
  if (text == L"V") return gx::Guide(point.x, gx::NaN, pen);
  return gx::Guide(point.x, point.y, pen);
}

void ShapeObject::set_shape(const gx::shape2::Shape& shape)
{
  pugi::xml_document doc;
  gx::Xml::write_image(doc.append_child("shape"), shape);
  SetText(wxString(io::Xml::to_str(doc)));
}

gx::shape2::Group ShapeObject::shape() const
{
  pugi::xml_document doc;
  io::Xml::read(doc, GetText().ToStdWstring());
  return gx::Xml::read_image(doc.document_element());
}

}  // namespace data
