#include "data/data_objects.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <glib.h>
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

namespace {

// The path a file: address names on this computer; empty for any other address.
std::string local_path(const std::string& uri)
{
  gchar* host = nullptr;
  gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
  std::string local;
  if (path && (!host || !*host || std::strcmp(host, "localhost") == 0 ||
               std::strcmp(host, g_get_host_name()) == 0))
    local = path;
  g_free(path);
  g_free(host);
  return local;
}

// An address as a person reads it: escapes decoded where they give readable UTF-8 text,
// otherwise the address as it came.
std::wstring readable_address(const std::string& uri)
{
  std::wstring readable;
  if (gchar* text = g_uri_unescape_string(uri.c_str(), nullptr)) {
    const bool printable =
        g_utf8_validate(text, -1, nullptr) &&
        std::none_of(text, text + std::strlen(text), [](char c) { return g_ascii_iscntrl(c); });
    if (printable) readable = wxString::FromUTF8(text).ToStdWstring();
    g_free(text);
  }
  return readable.empty() ? wxString::FromUTF8(uri).ToStdWstring() : readable;
}

}  // namespace

bool DroppedFiles::SetData(const size_t size, const void* buf)
{
  m_filenames.Clear();
  m_not_local.clear();
  // One address a line (CR LF, or LF alone), comments after "#"; the text may end in a NUL.
  std::string text(static_cast<const char*>(buf), size);
  text.resize(std::strlen(text.c_str()));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string uri = text.substr(start, end - start);
    start = end + 1;
    if (!uri.empty() && uri.back() == '\r') uri.pop_back();
    if (uri.empty() || uri[0] == '#') continue;
    const std::string path = local_path(uri);
    if (path.empty())
      m_not_local.push_back(readable_address(uri));
    else
      AddFile(wxString(path.c_str(), *wxConvFileName));
  }
  return true;
}

}  // namespace data
