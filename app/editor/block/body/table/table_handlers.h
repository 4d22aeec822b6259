#pragma once
// Handlers of a table track: in Data mode the track's menu and font, and one cell whose text
// colour the brush tool bar edits; in Structure mode the drag of a column's right boundary,
// which sets that column's width (whole mm of drag, then snapped; never 1 mm or less).
// A row may hold fewer cells than the table has columns (older files): such a cell reads as
// transparent and a write widens the row with default cells first.

#include <gx/core/geometry.h>
#include <krb/sizes.h>

#include "editor/block/block_handler.h"
#include "editor/block/body/frame/struct_handlers.h"

namespace gx::floating {
class Range;
}
namespace krb {
class BodyTable;
}

namespace editor::block::body::table {

// The table's font, one step "changing font" (also for the font it has).
void set_table_font(krb::BodyTable& block, const gx::Font& font);

class DataHandler : public BlockHandler, public FontHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::BodyTable* block);

  // The track menu; Import, Paste and Clear of a table with rows replace this handler.
  bool menu(Menu& m) override;
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  krb::BodyTable* table;
};

class CellHandler : public DataHandler, public BrushHandler {
 public:
  CellHandler(DocumentEditor* editor, krb::BodyTable* block);

  // The cell's rectangle, cut to the body's height.
  void draw(gx::gui::Graphics& g) const override;
  // The three colour commands, then the track menu.
  bool menu(Menu& m) override;
  // The cell's text colour ("changing brush"); a transparent brush or a row without cells is
  // ignored.
  void set_brush(const gx::Brush& brush) override;
  // Solid in the cell's text colour; transparent for a row without that cell.
  gx::Brush brush() override;

  unsigned column = 0;
  gx::floating::Range* row = nullptr;
};

// The cell under point (a point on a boundary belongs to the column on its left); null
// outside the table, between rows or right of the last listed column. The caller owns it.
CellHandler* make_cell_handler(DocumentEditor* editor, krb::BodyTable& block,
                               const gx::Point2& point);

class ColResizer : public frame::StructBaseHandler, public FontHandler {
 public:
  ColResizer(DocumentEditor* editor, krb::BodyTable* block, unsigned column,
             const gx::Point2& press);

  // The boundaries as a release would leave them, the total width and, while dragging, the
  // column's new width over a sizer.
  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  // "Properties", then the structure menu.
  bool menu(Menu& m) override;
  void set_font(const gx::Font& font) override;
  const gx::Font& font() override;

  // The widths a release would store.
  krb::Sizes preview() const;

  krb::BodyTable* table;
  unsigned column;
  double offset = 0.0;  // whole mm of drag
  gx::Point2 pointer;   // at the last drag; EMPTY: no width label
};

// The resizer of the first column whose right boundary lies within the pick tolerance of
// point's x; null when point is above, below or left of the table. The caller owns it.
ColResizer* make_col_resizer(DocumentEditor* editor, krb::BodyTable& block,
                             const gx::Point2& point);

}  // namespace editor::block::body::table
