#pragma once
// The header: the free upper section of a sheet, and four of its block kinds: rich text with
// document fields, a text table, a picture and one rock glyph with its name. Header blocks keep
// the rectangles the user gives them; only the table and the glyph size themselves. Lengths
// in mm.

#include <string>
#include <utility>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/gui/formated_text.h>

#include <krb/block/block.h>
#include <krb/detail/copy_on_write.h>
#include <krb/sizes.h>
#include <krb/table.h>
#include <krb/visitor/visitor.h>

namespace krb {

namespace rock {
class Glyph;
}

// Encloses its blocks and its minimum size; no block sticks out to its left or above it.
class Header : public Block {
 public:
  // Named "Header", translated.
  Header();

  void accept(Visitor& v) override { v.header(*this); }
  void accept(ConstVisitor& v) const override { v.header(*this); }
  Block* clone() const override { return new Header(*this); }
  // Updates the children, moves each one that lies left of or above the header to the
  // header's x or y (with its subtree), and takes the rectangle from the header's corner that
  // encloses them and the minimum size.
  void update() override;

  const gx::Point2& min_size() const { return m_min_size; }
  void set_min_size(const gx::Point2& size) { m_min_size = size; }

 private:
  gx::Point2 m_min_size{20, 20};
};

// Mini-HTML text whose %key% fields show the document's values.
class HeaderText : public Block {
 public:
  explicit HeaderText(const std::wstring& name = std::wstring());

  void accept(Visitor& v) override { v.header_text(*this); }
  void accept(ConstVisitor& v) const override { v.header_text(*this); }
  Block* clone() const override { return new HeaderText(*this); }
  // Fills the fields from the document's values ("_____" for a key without a value, which the
  // values then hold empty) and lays the text out again only when the filled text changed.
  // Outside a document the fields stay as written. The rectangle is not changed.
  void update() override;

  const std::wstring& text() const { return m_text; }
  void set_text(const std::wstring& text) { m_text = text; }
  const gx::Font& font() const { return m_formated.font; }
  // Lays the text out again when the font differs from the current one.
  void set_font(const gx::Font& font);
  // The filled and laid-out text. Whoever changes it lays it out again (update()).
  const gx::gui::FormatedText& formated() const { return m_formated; }
  gx::gui::FormatedText& formated() { return m_formated; }

 private:
  std::wstring m_text;
  gx::gui::FormatedText m_formated;
};

// A table of text cells; its rectangle is the sum of its column widths and row heights.
class HeaderTable : public Block {
 public:
  // Named "Table", translated; columns 12 mm and rows 5 mm by default.
  HeaderTable();

  void accept(Visitor& v) override { v.header_table(*this); }
  void accept(ConstVisitor& v) const override { v.header_table(*this); }
  Block* clone() const override { return new HeaderTable(*this); }
  // Cuts or pads the widths and heights to the table's columns and rows (new ones take the
  // default size), then sizes the block to their totals.
  void update() override;

  const Sizes& widths() const { return m_widths; }
  Sizes& widths() { return m_widths; }
  const Sizes& heights() const { return m_heights; }
  Sizes& heights() { return m_heights; }
  const Table& table() const { return m_table; }
  Table& table() { return m_table; }
  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }

 private:
  Sizes m_widths{{}, 12};
  Sizes m_heights{{}, 5};
  Table m_table;
  gx::Font m_font;
};

// A picture; it keeps the rectangle the user gives it.
class HeaderBitmap : public Block {
 public:
  // Holds 48 x 48 zero pixels.
  explicit HeaderBitmap(const std::wstring& name = std::wstring());

  void accept(Visitor& v) override { v.header_bitmap(*this); }
  void accept(ConstVisitor& v) const override { v.header_bitmap(*this); }
  Block* clone() const override { return new HeaderBitmap(*this); }

  // Copies of the block share the pixels until one of them takes another picture.
  const gx::Bitmap& bitmap() const { return m_bitmap.get(); }
  void set_bitmap(gx::Bitmap bitmap) { m_bitmap.set(std::move(bitmap)); }

 private:
  detail::CopyOnWrite<gx::Bitmap> m_bitmap;
};

// A catalogue glyph's picture followed by its name. The block's name is the glyph's name;
// the glyph itself is found again by that name at every update.
class HeaderGlyph : public Block {
 public:
  HeaderGlyph(const std::wstring& name, const gx::Point2& icon_size);
  // Everything but the glyph, which the copy finds again at its next update: a copy may
  // outlive the catalogue of its source.
  HeaderGlyph(const HeaderGlyph& other);

  void accept(Visitor& v) override { v.header_glyph(*this); }
  void accept(ConstVisitor& v) const override { v.header_glyph(*this); }
  Block* clone() const override { return new HeaderGlyph(*this); }
  // Binds the glyph of the document's catalogue named like the block (letter case ignored;
  // null outside a document or without such a glyph) and sizes the block: icon, gap, then the
  // name measured in the font; as high as the icon.
  void update() override;

  // The catalogue's glyph, not owned; null until an update finds it.
  rock::Glyph* glyph() const { return m_glyph; }
  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }
  const gx::Point2& icon_size() const { return m_icon_size; }
  void set_icon_size(const gx::Point2& size) { m_icon_size = size; }
  double gap() const { return m_gap; }
  void set_gap(double gap) { m_gap = gap; }

  // {x, y, icon w, icon h}.
  gx::Rect icon_bounds() const;
  // The part right of the icon and the gap, where the name is aligned by the font.
  gx::Rect text_bounds() const;

 private:
  rock::Glyph* m_glyph = nullptr;
  gx::Font m_font;
  gx::Point2 m_icon_size;
  double m_gap = 2.0;
};

}  // namespace krb
