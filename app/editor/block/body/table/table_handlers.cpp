/*
 * Turns pointer and menu input on a table track into changes of its font, cell colours and column
 * widths. The two finders add up the column widths from the left edge to turn a point into a
 * column index, which the handler they build then keeps. A cell handler puts its own items before
 * the track menu, while a column resizer holds the drag as an offset and writes to the table only
 * on release. Font, brush and width writes open an action::Change before they touch the block.
 */
#include "editor/block/body/table/table_handlers.h"

#include <cmath>

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <io/str.h>
#include <krb/block/body_table.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>
#include <krb/range/payloads.h>

#include "action/block.h"
#include "action/table.h"
#include "action/undo.h"
#include "data/clipboard.h"
#include "editor/block/body/popup.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::table {

namespace {

// The table's own items, after the data items.
enum Id {
  ID_DISTRIBUTE = 6004,
  ID_UNDISTRIBUTE = 6005,
  ID_CELL_TEXT_COLOR = 6006,
  ID_CELL_BACK_COLOR = 6007,
  ID_COLUMN_COLOR = 6008,
  // Among the ids of the block structure menu that follows it.
  ID_PROPERTIES = 7010,
};

// A plain DataHandler keeps no row pointer, so it suits a table whose rows have just been replaced
// or cleared, which a CellHandler would not.
bool install_data_handler(DocumentEditor* editor, krb::BodyTable* block)
{
  return install_handler<DataHandler>(editor, block);
}

// Gives null both for a missing row and for a row whose data is of another type; the brush methods
// treat the two alike.
krb::TableRowRange* row_of(gx::floating::Range* row)
{
  return row ? dynamic_cast<krb::TableRowRange*>(row->data()) : nullptr;
}

}  // namespace

void set_table_font(krb::BodyTable& block, const gx::Font& font)
{
  const action::Change change(_("changing font"));
  block.set_font(font);
}

DataHandler::DataHandler(DocumentEditor* editor, krb::BodyTable* block)
    : BlockHandler(editor, block), table(block)
{
}

bool DataHandler::menu(Menu& m)
{
  // Some commands replace this handler while the menu runs, so the callbacks capture these local
  // copies and never reach through this.
  DocumentEditor* const e = editor;
  krb::BodyTable* const b = table;
  // A table without edges has nothing to copy, export or clear, so it gets only Import and, when
  // the clipboard holds text, Paste.
  if (!b->ranges().first_edge()) {
    if (m.item(ID_IMPORT, _("Import"))) action::import_table_data(*b);
    if (data::clipboard_supports(wxDF_UNICODETEXT) && m.item(ID_PASTE, _("Paste")))
      action::paste_block_data(*b);
    return true;
  }
  const DataItems items{
      *b,
      [b] { action::import_table_data(*b); },
      [b] {
        action::export_table_data(*b);
        return false;
      },
      [b] { action::copy_table_data(*b); },
      [b] { action::clear_table(*b); },
      [e, b] { return install_data_handler(e, b); },
  };
  // A true result must end the call here, before the distribute items are added or run.
  if (data_items(m, items)) return true;
  if (m.item(ID_DISTRIBUTE, _("Distribute"))) action::distribute_ranges(*b);
  if (m.item(ID_UNDISTRIBUTE, _("Undistribute"))) action::undistribute_ranges(*b);
  return true;
}

void DataHandler::set_font(const gx::Font& font)
{
  set_table_font(*table, font);
}

const gx::Font& DataHandler::font()
{
  return table->font();
}

// Column and row keep their defaults, 0 and null, until make_cell_handler sets them; row must be
// set before the handler is drawn.
CellHandler::CellHandler(DocumentEditor* editor, krb::BodyTable* block) : DataHandler(editor, block)
{
}

void CellHandler::draw(gx::gui::Graphics& g) const
{
  const gx::Rect& b = table->bounds();
  const krb::Sizes& cols = table->cols();
  // The finder only makes listed columns; a column past the list starts after all of them.
  const double start =
      column < cols.sizes.size() ? cols.get_cell_start(column) : cols.total_size(-1);
  const gx::Range shown = row->borders();
  gx::Range rows{table->scaler().to_mm(shown.min), table->scaler().to_mm(shown.max)};
  // Both ranges are in mm here. A row from 90 to 130 in a body with y 50 and height 60 is cut to
  // 90 to 110, so the rectangle is 20 high.
  if (const krb::Block* body = table->parent()) {
    const gx::Rect& p = body->bounds();
    rows = rows & gx::Range{p.y, p.y + p.h};
  }
  g.draw_rect({b.x + start, rows.min, cols.size(column), rows.max - rows.min});
}

bool CellHandler::menu(Menu& m)
{
  if (m.item(ID_CELL_TEXT_COLOR, _("Cell text color")))
    return action::set_cell_text_color(*row, column);
  if (m.item(ID_CELL_BACK_COLOR, _("Cell background color")))
    return action::set_cell_back_color(*row, column);
  if (m.item(ID_COLUMN_COLOR, _("Column color"))) return action::edit_column_colors(*table, column);
  m.separator();
  return DataHandler::menu(m);
}

void CellHandler::set_brush(const gx::Brush& brush)
{
  krb::TableRowRange* cells = row_of(row);
  // This test comes before the Change, so an ignored brush opens no action.
  if (brush.style == 1 || !cells) return;
  const action::Change change(_("changing brush"));
  // Writing column 3 of a row that holds one cell grows it to four; columns 1 and 2 get default
  // cells. It happens inside the Change, with the colour itself.
  if (cells->cells().size() <= column) cells->cells().resize(column + 1);
  cells->cells()[column].color = brush.color;
}

gx::Brush CellHandler::brush()
{
  const krb::TableRowRange* cells = row_of(row);
  if (!cells || cells->cells().size() <= column) return gx::Brush{gx::Color(0), 1};
  return gx::Brush{cells->cells()[column].color, 0};
}

CellHandler* make_cell_handler(DocumentEditor* editor, krb::BodyTable& block,
                               const gx::Point2& point)
{
  const gx::Rect& b = block.bounds();
  if (!b.contains(point)) return nullptr;
  // The lookup works on the track's scale, so the point's y is first converted from mm.
  gx::floating::Range* row = block.ranges().find_range_border(block.scaler().from_mm(point.y));
  if (!row) return nullptr;
  double x0 = b.x;
  const std::vector<double>& widths = block.cols().sizes;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double x1 = x0 + widths[i];
    // Both ends count and the first match wins. With the table at x 5 and widths 10 and 20, x 15
    // gives column 0, and x 36 lies past the last column's end at 35.
    if (x0 <= point.x && point.x <= x1) {
      auto* h = new CellHandler(editor, &block);
      h->column = static_cast<unsigned>(i);
      h->row = row;
      return h;
    }
    x0 = x1;
  }
  return nullptr;
}

ColResizer::ColResizer(DocumentEditor* editor, krb::BodyTable* block, unsigned column,
                       const gx::Point2& press)
    : StructBaseHandler(editor, block), table(block), column(column), pointer(press)
{
}

// Works on a copy, so drawing during a drag leaves the table alone. A 20 mm column with offset 5
// asks for 25 before snapping; a 5 mm column whose snapped result is 1 keeps its 5.
krb::Sizes ColResizer::preview() const
{
  krb::Sizes s = table->cols();
  if (s.sizes.size() <= column) s.sizes.resize(column + 1, s.default_size);
  const double width = snap(s.sizes[column] + offset);
  // Dragging never makes a column 1 mm or narrower.
  if (width > 1.0) s.sizes[column] = width;
  return s;
}

void ColResizer::draw(gx::gui::Graphics& g) const
{
  const krb::Sizes s = preview();
  const gx::Rect& b = table->bounds();
  krb::gui::Render(g).sizes_vert(b, s);
  const double right = b.x + s.total_size(-1);
  g.draw_line(right, b.y, right, b.y + b.h);
  // The sizer and label need a screen context and a real pointer position; on other graphics only
  // the boundaries and the total width are drawn.
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  if (!screen || std::isnan(pointer.x) || std::isnan(pointer.y)) return;
  // Column 0 needs its own case because total_size(-1) means the sum of all columns. For widths
  // 10, 20 and 30, column 1 runs from 10 to 30 and its label is centred at 20, measured from the
  // table's left edge.
  const double x0 = b.x + (column > 0 ? s.total_size(static_cast<int>(column) - 1) : 0.0);
  const double x1 = b.x + s.total_size(static_cast<int>(column));
  krb::gui::RenderOverlay overlay(*screen);
  overlay.horz_sizer(pointer.y, x0, x1);
  overlay.text(io::Str::from_double(s.sizes[column], -1, false) + L" " + _("mm").ToStdWstring(),
               {x0 + (x1 - x0) * 0.5, pointer.y - 2.0}, overlay_font(1, 2));
}

bool ColResizer::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE:
      pointer = gx::Point2::EMPTY;
      refresh();
      return false;
    case Mouse::DRAG:
      pointer = m.point;
      // Measured from the press and not from the last event, so rounding does not add up over a
      // long drag.
      offset = std::round(m.point.x - m.press.x);
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      // The preview must be taken before the offset is cleared, as it is computed from that
      // offset.
      const krb::Sizes s = preview();
      offset = 0.0;
      const std::vector<double>& now = table->cols().sizes;
      bool same = s.sizes.size() == now.size();
      for (std::size_t i = 0; same && i < now.size(); ++i) same = s.sizes[i] == now[i];
      // Unchanged widths return before the Change is opened, so a release that alters nothing
      // records no action; the event still counts as handled.
      if (same) return true;
      const action::Change change(_("moving"));
      table->cols().sizes = s.sizes;
      table->update();
      return true;
    }
    default:
      return false;
  }
}

bool ColResizer::menu(Menu& m)
{
  if (m.item(ID_PROPERTIES, _("Properties"))) action::edit_table_struct(*table);
  m.separator();
  return StructBaseHandler::menu(m);
}

void ColResizer::set_font(const gx::Font& font)
{
  set_table_font(*table, font);
}

const gx::Font& ColResizer::font()
{
  return table->font();
}

ColResizer* make_col_resizer(DocumentEditor* editor, krb::BodyTable& block, const gx::Point2& point)
{
  const gx::Rect& b = block.bounds();
  // No limit is set on the right, so the last boundary can also be picked from just outside the
  // table.
  if (point.y < b.y || point.y > b.y + b.h || point.x < b.x) return nullptr;
  double right = b.x;
  const std::vector<double>& widths = block.cols().sizes;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    right += widths[i];
    // The comparison is strict: with a boundary at 35 and a tolerance of 1, x 34.5 picks it and x
    // 36 does not.
    if (std::abs(right - point.x) < editor->canvas->pick_tolerance())
      return new ColResizer(editor, &block, static_cast<unsigned>(i), point);
  }
  return nullptr;
}

}  // namespace editor::block::body::table
