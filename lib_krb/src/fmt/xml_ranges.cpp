#include <krb/fmt/xml.h>

#include <stdexcept>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/table.h>

namespace krb::fmt {

void Xml::write_cell(pugi::xml_node, const ColorCell&)
{
  throw std::logic_error("range XML is not built yet");
}

ColorCell Xml::read_cell(const pugi::xml_node&)
{
  return {};
}

void Xml::write_body_ranges(pugi::xml_node, const BodyRanges&, const char*)
{
  throw std::logic_error("range XML is not built yet");
}

void Xml::read_body_ranges(const pugi::xml_node&, BodyRanges&, bool, const char*) {}

void Xml::write_ranges(pugi::xml_node, const gx::floating::Ranges&)
{
  throw std::logic_error("range XML is not built yet");
}

void Xml::read_ranges(const pugi::xml_node&, gx::floating::Ranges&) {}

}  // namespace krb::fmt
