#include <krb/fmt/xml.h>

#include <stdexcept>

#include <krb/rock/glyph.h>

namespace krb::fmt {

void Xml::write_glyph(pugi::xml_node, const rock::Glyph&)
{
  throw std::logic_error("glyph XML is not built yet");
}

std::unique_ptr<rock::Glyph> Xml::read_glyph(const pugi::xml_node&)
{
  return nullptr;
}

std::wstring Xml::read_glyph_name(const pugi::xml_node&)
{
  return {};
}

}  // namespace krb::fmt
