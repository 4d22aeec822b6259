#pragma once
// Header groups: captioned header blocks that arrange their children in a row or a column,
// and the rock legend, a group that builds itself from the glyphs in use.

#include <cstdint>
#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/block/block.h>
#include <krb/visitor/visitor.h>

namespace krb {

class HeaderGroup : public Block {
 public:
  enum Mode : std::int32_t { Free = 0, Horizontal = 1, Vertical = 2 };

  // The name is the caption (none when empty); caption font centred both ways, gap 1 mm.
  HeaderGroup(const std::wstring& name, Mode mode);

  void accept(Visitor& v) override { v.header_group(*this); }
  void accept(ConstVisitor& v) const override { v.header_group(*this); }
  Block* clone() const override { return new HeaderGroup(*this); }
  // Updates the children, then arranges them by the mode; a free group (or any other mode
  // read from a file) keeps its rectangle and the children theirs.
  void update() override;
  // A row under the caption band: one gap before each child and after the last; as wide as
  // the row or the caption, as high as the band and the tallest child.
  void update_horz();
  // A column under the caption band, one gap after each child; as wide as the widest child
  // or the caption.
  void update_vert();

  Mode mode() const { return m_mode; }
  void set_mode(Mode mode) { m_mode = mode; }
  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }
  double gap() const { return m_gap; }
  void set_gap(double gap) { m_gap = gap; }

 private:
  // The caption's width, and the height of the band it takes with its gap; 0 without one.
  gx::Point2 caption_size() const;

  Mode m_mode;
  gx::Font m_font;
  double m_gap = 1.0;
};

// Accepts visitors with header_legend, not header_group.
class HeaderLegend : public HeaderGroup {
 public:
  // Named "Rock legend", translated; a row at {0, 0, 100, 50}; 15 x 10 mm framed icons.
  HeaderLegend();

  void accept(Visitor& v) override { v.header_legend(*this); }
  void accept(ConstVisitor& v) const override { v.header_legend(*this); }
  Block* clone() const override { return new HeaderLegend(*this); }
  // Builds its children again: a column per catalogue group holding the group's glyphs that
  // the document's rock tracks use and that are listed in legends, then arranges them. Outside
  // a document it has no children and keeps its rectangle.
  void update() override;

  const gx::Point2& icon_size() const { return m_icon_size; }
  void set_icon_size(const gx::Point2& size) { m_icon_size = size; }
  bool border_icon() const { return m_border_icon; }
  void set_border_icon(bool border) { m_border_icon = border; }
  const gx::Font& group_font() const { return m_group_font; }
  void set_group_font(const gx::Font& font) { m_group_font = font; }
  const gx::Font& glyph_font() const { return m_glyph_font; }
  void set_glyph_font(const gx::Font& font) { m_glyph_font = font; }

 private:
  gx::Point2 m_icon_size{15, 10};
  bool m_border_icon = true;
  gx::Font m_group_font;
  gx::Font m_glyph_font;
};

}  // namespace krb
