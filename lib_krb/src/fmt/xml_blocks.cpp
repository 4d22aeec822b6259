// The block tree's XML: dispatch by kind, the content every block has, and the document,
// header, body and version elements.
#include <krb/fmt/xml.h>
#include <krb/fmt/xml_writer.h>

#include <cmath>
#include <string>

#include <gx/core/xml.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>
#include <krb/key_values.h>
#include <krb/version/version.h>

namespace krb::fmt {

namespace {

void write_type(pugi::xml_node node, const wchar_t* type)
{
  io::Xml::write_attr(node, "type", type);
}

std::uint8_t low_byte(const pugi::xml_node& node, const char* name)
{
  return static_cast<std::uint8_t>(Xml::read_int64(node, name, 0) & 0xFF);
}

}  // namespace

void XmlWriter::document(const Document& b)
{
  Xml::write_document(m_node, b);
}

void XmlWriter::header(const Header& b)
{
  Xml::write_head(m_node, b);
}

void XmlWriter::body(const Body& b)
{
  Xml::write_body(m_node, b);
}

void XmlWriter::header_table(const HeaderTable& b)
{
  Xml::write_head_table(m_node, b);
}

void XmlWriter::header_text(const HeaderText& b)
{
  Xml::write_head_text(m_node, b);
}

void XmlWriter::header_bitmap(const HeaderBitmap& b)
{
  Xml::write_head_bitmap(m_node, b);
}

void XmlWriter::header_glyph(const HeaderGlyph& b)
{
  Xml::write_head_glyph(m_node, b);
}

void XmlWriter::header_legend(const HeaderLegend& b)
{
  Xml::write_head_legend(m_node, b);
}

void XmlWriter::header_group(const HeaderGroup& b)
{
  Xml::write_head_group(m_node, b);
}

void XmlWriter::body_colors(const BodyColors& b)
{
  Xml::write_body_colors(m_node, b);
}

void XmlWriter::body_curves(const BodyCurves& b)
{
  Xml::write_body_curves(m_node, b);
}

void XmlWriter::body_graphics(const BodyGraphics& b)
{
  Xml::write_body_graphics(m_node, b);
}

void XmlWriter::body_rock(const BodyRock& b)
{
  Xml::write_body_rock(m_node, b);
}

void XmlWriter::body_ruller(const BodyRuller& b)
{
  Xml::write_body_ruller(m_node, b);
}

void XmlWriter::body_table(const BodyTable& b)
{
  Xml::write_body_table(m_node, b);
}

void XmlWriter::body_text(const BodyText& b)
{
  Xml::write_body_text(m_node, b);
}

void XmlWriter::empty_block(const EmptyBlock& b)
{
  Xml::write_body_empty(m_node, b);
}

void Xml::write(pugi::xml_node node, const Block& block)
{
  XmlWriter writer(node);
  block.accept(writer);
}

std::unique_ptr<Block> Xml::read(const pugi::xml_node& node, bool with_data, Samples* samples)
{
  const std::wstring type = io::Xml::read_attr(node, "type", L"");
  if (type == BlockType::Document) return read_document(node, with_data);
  if (type == BlockType::Head) return read_head(node);
  if (type == BlockType::Body) return read_body(node, with_data);
  if (type == BlockType::HeadText) return read_head_text(node);
  if (type == BlockType::HeadTable) return read_head_table(node, with_data);
  if (type == BlockType::HeadGlyph) return read_head_glyph(node);
  if (type == BlockType::HeadLegend) return read_head_legend(node);
  if (type == BlockType::HeadGroup) return read_head_group(node);
  if (type == BlockType::HeadBitmap) return read_head_bitmap(node);
  if (type == BlockType::BodyTable) return read_body_table(node, with_data);
  if (type == BlockType::BodyText) return read_body_text(node, with_data);
  if (type == BlockType::BodyCurves) return read_body_curves(node, with_data, samples);
  if (type == BlockType::BodyGraphics) return read_body_graphics(node, with_data);
  if (type == BlockType::BodyRock) return read_body_rock(node, with_data);
  if (type == BlockType::BodyRuller) return read_body_ruller(node);
  if (type == BlockType::BodyColors) return read_body_colors(node);
  // A track of a kind this program does not know keeps its place as an empty track.
  if (io::Str::starts_with(type, L"body_")) return read_body_empty(node);
  return nullptr;
}

void Xml::write_block(pugi::xml_node node, const Block& block)
{
  if (!block.name().empty()) io::Xml::write_attr(node, "name", block.name());
  io::Xml::write_attr(node, "border", block.border() ? 1 : 0);
  gx::Xml::write_rect(node.append_child("bounds"), block.bounds());
}

void Xml::read_block(const pugi::xml_node& node, Block& block)
{
  block.set_name(io::Xml::read_attr(node, "name", L""));
  block.set_border(io::Xml::read_attr(node, "border", 0.0) != 0);
  block.set_bounds(gx::Xml::read_rect(node.child("bounds"), block.bounds()));
}

void Xml::write_document(pugi::xml_node node, const Document& doc)
{
  write_type(node, BlockType::Document);
  if (doc.border()) io::Xml::write_attr(node, "border", 1);
  gx::Xml::write_pen(node.append_child("pen"), doc.pen());
  gx::Xml::write_rect(node.append_child("bounds"), doc.bounds());
  if (!doc.values().pairs().empty()) write_values(node.append_child("data"), doc.values());
  if (!doc.guides().empty()) gx::Xml::write_guides(node.append_child("view"), doc.guides());
}

void Xml::read_document(const pugi::xml_node& node, Document& doc, bool with_data)
{
  read_block(node, doc);
  doc.set_pen(gx::Xml::read_pen(node.child("pen"), doc.pen()));
  if (!with_data) return;
  doc.values() = read_values(node.child("data"));
  doc.guides() = gx::Xml::read_guides(node.child("view"));
}

std::unique_ptr<Document> Xml::read_document(const pugi::xml_node& node, bool with_data)
{
  auto doc = std::make_unique<Document>();
  read_document(node, *doc, with_data);
  return doc;
}

void Xml::write_head(pugi::xml_node node, const Header& header)
{
  write_type(node, BlockType::Head);
  write_block(node, header);
  gx::Xml::write_size2(node.append_child("minsize"), header.min_size());
}

std::unique_ptr<Header> Xml::read_head(const pugi::xml_node& node)
{
  auto header = std::make_unique<Header>();
  read_block(node, *header);
  header->set_min_size(gx::Xml::read_size2(node.child("minsize"), header->min_size()));
  return header;
}

void Xml::write_body(pugi::xml_node node, const Body& body)
{
  write_type(node, BlockType::Body);
  write_block(node, body);
  pugi::xml_node depth = node.append_child("depth");
  gx::Xml::write_range(depth, body.depth());
  io::Xml::write_attr(depth, "scale", body.scaler().scale());
  if (body.scaler().is_log()) io::Xml::write_attr(depth, "logbase", body.scaler().log_base());
}

std::unique_ptr<Body> Xml::read_body(const pugi::xml_node& node, bool with_data)
{
  auto body = std::make_unique<Body>();
  read_block(node, *body);
  const pugi::xml_node depth = node.child("depth");
  if (with_data) body->set_depth(gx::Xml::read_range(depth, gx::Range::EMPTY));
  // Values the depth axis cannot take keep the new body's rather than failing the file.
  const double scale = io::Xml::read_attr(depth, "scale", body->scaler().scale());
  if (std::isfinite(scale) && scale >= 1) body->set_scale(scale);
  const double base = io::Xml::read_attr(depth, "logbase", body->scaler().log_base());
  if (std::isnan(base) || (std::isfinite(base) && base > 1)) body->set_log_base(base);
  return body;
}

void Xml::write_version(pugi::xml_node node, const Version& version)
{
  io::Xml::write_attr(node, "programm", version.programm());
  io::Xml::write_attr(node, "major", version.major());
  io::Xml::write_attr(node, "minor", version.minor());
  io::Xml::write_attr(node, "date", version.date());
}

Version Xml::read_version(const pugi::xml_node& node)
{
  if (!node) return Version();
  return Version(low_byte(node, "programm"), low_byte(node, "major"), low_byte(node, "minor"),
                 io::Xml::read_attr(node, "date", L""));
}

}  // namespace krb::fmt
