#pragma once
// Writes the element of whichever block accepts it: each visit calls the writer of that kind.

#include <pugixml.hpp>

#include <krb/visitor/visitor.h>

namespace krb::fmt {

class XmlWriter : public ConstVisitor {
 public:
  // node: the element to fill; not owned.
  explicit XmlWriter(pugi::xml_node node) : m_node(node) {}

  void document(const Document& b) override;
  void header(const Header& b) override;
  void body(const Body& b) override;
  void header_table(const HeaderTable& b) override;
  void header_text(const HeaderText& b) override;
  void header_bitmap(const HeaderBitmap& b) override;
  void header_glyph(const HeaderGlyph& b) override;
  void header_legend(const HeaderLegend& b) override;
  void header_group(const HeaderGroup& b) override;
  void body_colors(const BodyColors& b) override;
  void body_curves(const BodyCurves& b) override;
  void body_graphics(const BodyGraphics& b) override;
  void body_rock(const BodyRock& b) override;
  void body_ruller(const BodyRuller& b) override;
  void body_table(const BodyTable& b) override;
  void body_text(const BodyText& b) override;
  void empty_block(const EmptyBlock& b) override;

 private:
  pugi::xml_node m_node;
};

}  // namespace krb::fmt
