#pragma once
// Handlers of a header table. In Data mode: the table's data menu and font, and the drag of a
// column's right edge or a row's bottom edge, which sets that column's width or row's height
// (snapped, at least above 1 mm). In Structure mode: the block resizer, which spreads a new
// size evenly over the columns and rows.

#include <krb/sizes.h>

#include "editor/block/header/block_resizer.h"

namespace krb {
class HeaderTable;
}

namespace editor::block::header::table {

class DataHandler : public BlockHandler, public FontHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::HeaderTable* table);

  bool menu(Menu& m) override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::HeaderTable* table;
};

// The drag of a column's right edge or a row's bottom edge of the table.
class EdgeHandler : public DataHandler {
 public:
  enum Axis { Columns, Rows };

  EdgeHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index, Axis axis);

  // The inner lines as the drag would leave them and, during a drag, the size label.
  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;

  // The column (row) sizes a release would store.
  krb::Sizes resized_sizes() const;

  unsigned index;
  Axis axis;
  double delta = 0.0;  // mm along the axis since the press
  // The pointer at the last drag; gx::Point2::EMPTY: no label.
  gx::Point2 position = gx::Point2::EMPTY;

 private:
  krb::Sizes& sizes() const;
};

class ResizeColHandler : public EdgeHandler {
 public:
  ResizeColHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index)
      : EdgeHandler(editor, table, index, Columns)
  {
  }
};

class ResizeRowHandler : public EdgeHandler {
 public:
  ResizeRowHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index)
      : EdgeHandler(editor, table, index, Rows)
  {
  }
};

// The resizer of the first column (row) whose right (bottom) edge lies within the pick
// tolerance of point; null when the table does not contain point or no edge is near. The
// caller owns it.
Handler* make_col_resizer(DocumentEditor* editor, krb::HeaderTable* table, const gx::Point2& point);
Handler* make_row_resizer(DocumentEditor* editor, krb::HeaderTable* table, const gx::Point2& point);

class ResizeHandler : public BlockResizer, public FontHandler {
 public:
  ResizeHandler(DocumentEditor* editor, krb::HeaderTable* table);

  bool menu(Menu& m) override;
  // Equal columns and rows filling rect; they become the table's default sizes.
  void apply_bounds(const gx::Rect& rect) override;

  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::HeaderTable* table;
};

}  // namespace editor::block::header::table
