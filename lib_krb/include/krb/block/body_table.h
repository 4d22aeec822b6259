#pragma once
// The table track: one row of cells per depth interval. Colour tracks below it are refilled
// from one of its columns on every layout.

#include <cstdint>
#include <string>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/block/body.h>
#include <krb/sizes.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyTable : public BodyRanges {
 public:
  // Named "Table", translated; two 10 mm columns, "Arial" 12 pt centred both ways, colour
  // column 0, chess mask "*", no dots mask.
  BodyTable();

  void accept(Visitor& v) override { v.body_table(*this); }
  void accept(ConstVisitor& v) const override { v.body_table(*this); }
  Block* clone() const override { return new BodyTable(*this); }
  // The width becomes the sum of the columns; every row gets one cell per column and one
  // text line (in depth units) as its minimum size; colour children are refilled and
  // stretched over the table's height, other children updated.
  void update() override;

  const gx::IntRange& column_range() const { return m_column_range; }
  void set_column_range(const gx::IntRange& range) { m_column_range = range; }
  const Sizes& cols() const { return m_cols; }
  Sizes& cols() { return m_cols; }
  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }
  // The column that drives colour tracks.
  std::uint32_t col() const { return m_col; }
  void set_col(std::uint32_t col) { m_col = col; }
  const std::wstring& chess_mask() const { return m_chess_mask; }
  void set_chess_mask(const std::wstring& mask) { m_chess_mask = mask; }
  const std::wstring& dots_mask() const { return m_dots_mask; }
  void set_dots_mask(const std::wstring& mask) { m_dots_mask = mask; }

 private:
  gx::IntRange m_column_range{0, 1};
  Sizes m_cols{{10, 10}, 10};
  gx::Font m_font;
  std::uint32_t m_col = 0;
  std::wstring m_chess_mask = L"*";
  std::wstring m_dots_mask;
};

}  // namespace krb
