#include <krb/fmt/serialize.h>

#include <io/xml.h>

#include <krb/fmt/xml.h>
#include <krb/rock/glyph.h>

namespace krb::fmt {

namespace {

pugi::xml_node parse_root(pugi::xml_document& doc, const std::wstring& text)
{
  io::Xml::read(doc, std::wstring_view(text), L"glyph");
  return doc.document_element();
}

}  // namespace

std::wstring Serialize::glyph(const rock::Glyph& glyph)
{
  pugi::xml_document doc;
  Xml::write_glyph(doc.append_child("glyph"), glyph);
  return io::Xml::to_str(doc);
}

std::unique_ptr<rock::Glyph> Unserialize::glyph(const std::wstring& text)
{
  pugi::xml_document doc;
  return Xml::read_glyph(parse_root(doc, text));
}

std::wstring Unserialize::glyph_name(const std::wstring& text)
{
  pugi::xml_document doc;
  return Xml::read_glyph_name(parse_root(doc, text));
}

}  // namespace krb::fmt
