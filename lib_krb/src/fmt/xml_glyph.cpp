/*
 * Writes rock glyphs to XML and reads them back, for the four kinds fill, hatch, emf and shape.
 * Writing puts down the shared attributes, then has the glyph call a visitor that adds the type
 * and the content of its kind. Reading goes the other way: the stored type picks a function that
 * builds the glyph under its stored name, and the code and legend flag are set on the result. The
 * two image kinds also share a layout element with a style and a count. An unknown type gives a
 * null pointer, so callers must check the result.
 */
#include <krb/fmt/xml.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include <gx/core/xml.h>
#include <gx/shape2/shape.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/rock/glyph.h>

namespace krb::fmt {

namespace {

using Style = rock::ImageGlyph::Style;

// Layout names by style; movable (0) writes no element.
constexpr const wchar_t* LayoutNames[] = {
    L"movable", L"grid",           L"random",         L"chess0",         L"chess1",
    L"chess2",  L"chess0_ymirror", L"chess1_ymirror", L"chess2_ymirror",
};
// The position in LayoutNames is the numeric value of the style, and the reader casts it straight
// back. The names must therefore keep the order of the Style values.
constexpr int LayoutCount = static_cast<int>(std::size(LayoutNames));
constexpr int MinCount = 1;
constexpr int MaxCount = 4;

void write_layout(pugi::xml_node node, const rock::ImageGlyph& glyph)
{
  const int style = static_cast<int>(glyph.style());
  // The count is left out together with the style, so a movable glyph reads back with the count
  // its constructor gave.
  if (style == 0) return;
  pugi::xml_node layout = node.append_child("layout");
  // A style beyond the table is written as "movable", which keeps the lookup within the array.
  io::Xml::write_attr(layout, "s", style < LayoutCount ? LayoutNames[style] : LayoutNames[0]);
  io::Xml::write_attr(layout, "c", glyph.count());
}

void read_layout(const pugi::xml_node& node, rock::ImageGlyph& glyph)
{
  const pugi::xml_node layout = node.child("layout");
  if (!layout) {
    glyph.set_style(Style::movable);
    return;
  }
  // "movable" and every unknown name give style 0 alike.
  const std::wstring name = io::Xml::read_attr(layout, "s", L"");
  int style = 0;
  // The search starts at 1 because style 0 is already the result when nothing matches.
  for (int i = 1; i < LayoutCount; ++i)
    if (name == LayoutNames[i]) style = i;
  glyph.set_style(static_cast<Style>(style));
  // A stored count is forced into 1 to 4, so 0 becomes 1 and 9 becomes 4. A missing one starts
  // from the glyph's own count and is clamped as well.
  glyph.set_count(std::clamp(Xml::read_int(layout, "c", glyph.count()), MinCount, MaxCount));
}

// Each override handles one kind, and the glyph's accept picks which one runs, so write_glyph
// needs no casts. A new kind needs an override here and a branch in read_glyph.
class GlyphWriter : public rock::ConstVisitor {
 public:
  explicit GlyphWriter(pugi::xml_node node) : m_node(node) {}

  void fill(const rock::FillGlyph& glyph) override
  {
    io::Xml::write_attr(m_node, "type", Xml::GlyphType::Fill);
    io::Xml::write_text(m_node, "color", glyph.color().to_string());
  }

  void hatch(const rock::HatchGlyph& glyph) override
  {
    io::Xml::write_attr(m_node, "type", Xml::GlyphType::Hatch);
    gx::Xml::write_pen(m_node.append_child("pen"), glyph.pen());
    pugi::xml_node hatch = m_node.append_child("hatch");
    io::Xml::write_attr(hatch, "d", glyph.d());
    io::Xml::write_attr(hatch, "a1", glyph.a1());
    io::Xml::write_attr(hatch, "a2", glyph.a2());
  }

  void emf(const rock::EmfGlyph& glyph) override
  {
    io::Xml::write_attr(m_node, "type", Xml::GlyphType::Emf);
    write_layout(m_node, glyph);
    // The raw bytes travel as Base64, since XML text cannot carry arbitrary binary data.
    io::Xml::write_text(m_node, "data", io::Str::to_base64(glyph.bytes()));
  }

  void shape(const rock::ShapeGlyph& glyph) override
  {
    io::Xml::write_attr(m_node, "type", Xml::GlyphType::Shape);
    write_layout(m_node, glyph);
    gx::Xml::write_image(m_node.append_child("data"), glyph.image());
  }

 private:
  pugi::xml_node m_node;
};

std::unique_ptr<rock::Glyph> read_fill(const pugi::xml_node& node, const std::wstring& name)
{
  auto glyph = std::make_unique<rock::FillGlyph>(name);
  // Color(0u) is passed as the fallback for the stored text, in place of the new glyph's own
  // colour.
  glyph->set_color(gx::Color::from_string(io::Xml::read_text(node, "color"), gx::Color(0u)));
  return glyph;
}

std::unique_ptr<rock::Glyph> read_hatch(const pugi::xml_node& node, const std::wstring& name)
{
  auto glyph = std::make_unique<rock::HatchGlyph>(name);
  glyph->set_pen(gx::Xml::read_pen(node.child("pen"), glyph->pen()));
  // If the element is missing, this is a null node without attributes, and all three values stay
  // as constructed.
  const pugi::xml_node hatch = node.child("hatch");
  glyph->set_d(io::Xml::read_attr(hatch, "d", glyph->d()));
  glyph->set_a1(Xml::read_int(hatch, "a1", glyph->a1()));
  glyph->set_a2(Xml::read_int(hatch, "a2", glyph->a2()));
  return glyph;
}

std::unique_ptr<rock::Glyph> read_emf(const pugi::xml_node& node, const std::wstring& name)
{
  // The glyph starts with no picture, and the decoded bytes are set once the layout is read.
  auto glyph = std::make_unique<rock::EmfGlyph>(name, nullptr, 0);
  read_layout(node, *glyph);
  // Decoded from the XML's own text: a wide copy would take four times the Base64.
  const std::vector<unsigned char> bytes =
      io::Str::from_base64(std::string_view(node.child("data").text().get()));
  glyph->set_metafile(bytes.data(), bytes.size());
  return glyph;
}

std::unique_ptr<rock::Glyph> read_shape(const pugi::xml_node& node, const std::wstring& name)
{
  auto glyph = std::make_unique<rock::ShapeGlyph>(name);
  read_layout(node, *glyph);
  glyph->set_image(gx::Xml::read_image(node.child("data")));
  return glyph;
}

}  // namespace

void Xml::write_glyph(pugi::xml_node node, const rock::Glyph& glyph)
{
  io::Xml::write_attr(node, "name", glyph.name());
  io::Xml::write_attr(node, "legend", glyph.legend() ? 1 : 0);
  if (!glyph.code().empty()) io::Xml::write_attr(node, "code", glyph.code());
  // The shared attributes are already in place here; the visitor adds "type" and the kind's
  // elements to the same node.
  GlyphWriter writer(node);
  glyph.accept(writer);
}

std::unique_ptr<rock::Glyph> Xml::read_glyph(const pugi::xml_node& node)
{
  using Reader = std::unique_ptr<rock::Glyph> (*)(const pugi::xml_node&, const std::wstring&);
  // The reader is chosen before anything is built, so an unknown or missing type returns null
  // without creating a glyph.
  const std::wstring type = io::Xml::read_attr(node, "type", L"");
  Reader reader = nullptr;
  if (type == GlyphType::Fill)
    reader = read_fill;
  else if (type == GlyphType::Hatch)
    reader = read_hatch;
  else if (type == GlyphType::Emf)
    reader = read_emf;
  else if (type == GlyphType::Shape)
    reader = read_shape;
  else
    return nullptr;
  std::unique_ptr<rock::Glyph> glyph = reader(node, read_glyph_name(node));
  glyph->set_code(io::Xml::read_attr(node, "code", L""));
  // Only a stored 0 clears the flag; a text that is no number leaves it set.
  glyph->set_legend(io::Xml::read_attr(node, "legend", 1.0) != 0);
  return glyph;
}

std::wstring Xml::read_glyph_name(const pugi::xml_node& node)
{
  // A missing name reads as the empty text. read_glyph takes the name from here too, so both give
  // the same one.
  return io::Xml::read_attr(node, "name", L"");
}

}  // namespace krb::fmt
