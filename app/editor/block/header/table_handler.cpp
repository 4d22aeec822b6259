/*
 * Edits a header table: its data, its fonts, the width of one column or height of one row, and its
 * overall size. A hit test on the column or row boundaries creates an EdgeHandler, which keeps the
 * drag as a delta; drawing and release both go through resized_sizes, so the preview shows what
 * will be stored. ResizeHandler reuses the block resizer's drag and replaces only the way the
 * final rectangle is applied.
 */
#include "editor/block/header/table_handler.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/gui/graphics.h>
#include <io/str.h>
#include <krb/block/header.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>

#include "action/block.h"
#include "action/header.h"
#include "action/undo.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::header::table {

namespace {

// ID_RENAME shares 6000 with ID_EXPORT, as the two are in different menus. It is shown along with
// the base resizer's items and so must avoid their 5999 and 6001.
enum Id {
  ID_IMPORT = 5999,
  ID_EXPORT = 6000,
  ID_COPY = 6001,
  ID_PASTE = 6002,
  ID_ROTATE = 6003,
  // The resizer's item, before the block resizer's own.
  ID_RENAME = 6000,
};

void set_table_font(krb::HeaderTable& table, const gx::Font& font)
{
  const action::Change change(_("changing font"));
  table.set_font(font);
}

// The first boundary of sizes, counted from start, within the pick tolerance of at; -1
// when there is none.
int boundary_at(const krb::Sizes& sizes, double start, double at, double tolerance)
{
  // The size is added before the test, so the table's own left or top edge never counts as a
  // boundary. With start 10, sizes 20 and 30 and tolerance 2, the edges are 30 and 60, and a point
  // at 59 gives index 1.
  double edge = start;
  for (std::size_t i = 0; i < sizes.sizes.size(); ++i) {
    edge += sizes.sizes[i];
    if (edge >= at - tolerance && edge <= at + tolerance) return static_cast<int>(i);
  }
  return -1;
}

Handler* make_edge_handler(DocumentEditor* editor, krb::HeaderTable* table, const gx::Point2& point,
                           EdgeHandler::Axis axis)
{
  // boundary_at sees one coordinate only; without this test, a point far above or below the table
  // would still hit a column edge.
  if (!table->bounds().contains(point)) return nullptr;
  const bool columns = axis == EdgeHandler::Columns;
  const gx::Rect& r = table->bounds();
  const int index = boundary_at(columns ? table->widths() : table->heights(), columns ? r.x : r.y,
                                columns ? point.x : point.y, editor->canvas->pick_tolerance());
  // Must come before the cast, which would turn -1 into a huge index.
  if (index < 0) return nullptr;
  const auto at = static_cast<unsigned>(index);
  if (columns) return new ResizeColHandler(editor, table, at);
  return new ResizeRowHandler(editor, table, at);
}

}  // namespace

DataHandler::DataHandler(DocumentEditor* editor, krb::HeaderTable* table)
    : BlockHandler(editor, table), table(table)
{
}

bool DataHandler::menu(Menu& m)
{
  if (m.item(ID_IMPORT, _("Import"))) {
    action::import_header_table_data(*table);
    return false;
  }
  if (m.item(ID_EXPORT, _("Export"))) {
    action::export_header_table_data(*table);
    return false;
  }
  m.separator();
  if (m.item(ID_COPY, _("Copy"))) {
    action::copy_header_table_data(*table);
    return false;
  }
  if (m.item(ID_PASTE, _("Paste"))) {
    action::paste_block_data(*table);
    return false;
  }
  m.separator();
  if (m.item(ID_ROTATE, _("Rotate"))) action::rotate_header_table(*table);
  return false;
}

void DataHandler::set_font(const gx::Font& font)
{
  set_table_font(*table, font);
}

const gx::Font& DataHandler::font()
{
  return table->font();
}

EdgeHandler::EdgeHandler(DocumentEditor* editor, krb::HeaderTable* table, unsigned index, Axis axis)
    : DataHandler(editor, table), index(index), axis(axis)
{
}

krb::Sizes& EdgeHandler::sizes() const
{
  // A reference into the table, so assigning to it on release changes the table itself.
  // resized_sizes works on a copy.
  return axis == Columns ? table->widths() : table->heights();
}

krb::Sizes EdgeHandler::resized_sizes() const
{
  krb::Sizes s = sizes();
  // The list may be shorter than the index; it is filled up with the default size so that the
  // access below is valid.
  if (s.sizes.size() <= index) s.sizes.resize(index + 1, s.default_size);
  // The resulting size is snapped, not the delta. A column of 20 dragged by -25 passes -5 to snap,
  // fails the test below and stays at 20.
  const double size = snap(s.sizes[index] + delta);
  // 1 mm or less is not taken.
  if (size > 1.0) s.sizes[index] = size;
  return s;
}

void EdgeHandler::draw(gx::gui::Graphics& g) const
{
  const krb::Sizes s = resized_sizes();
  const gx::Rect& r = table->bounds();
  krb::gui::Render render(g);
  if (axis == Columns)
    render.sizes_vert(r, s);
  else
    render.sizes_horz(r, s);
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  // The sizer and label are drawn only on a screen and only while position holds a pointer place;
  // EMPTY shows as NaN here.
  if (!screen || std::isnan(position.x) || std::isnan(position.y)) return;
  const double origin = axis == Columns ? r.x : r.y;
  // total_size(i) includes entry i, so the start of the dragged entry needs the total up to the
  // one before, and the first entry has none. With r.x = 10, widths 20 and 30 and index 1, from is
  // 30, to is 60 and the label sits at 45.
  const double from = origin + (index > 0 ? s.total_size(static_cast<int>(index) - 1) : 0.0);
  const double to = origin + s.total_size(static_cast<int>(index));
  const double middle = (from + to) / 2;
  krb::gui::RenderOverlay overlay(*screen);
  const std::wstring label =
      io::Str::from_double(s.sizes[index], -1, false) + L" " + _("mm").ToStdWstring();
  if (axis == Columns) {
    overlay.horz_sizer(position.y, from, to);
    overlay.text(label, {middle, position.y}, overlay_font(1, 1));
  } else {
    overlay.vert_sizer(position.x, from, to);
    overlay.text(label, {position.x, middle}, overlay_font(1, 1));
  }
}

bool EdgeHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::MOVE:
      // Takes the label away. The release does not reset position, so the label lasts until this
      // first move after it.
      position = gx::Point2::EMPTY;
      refresh();
      return false;
    case Mouse::DRAG:
      position = m.point;
      delta = axis == Columns ? m.point.x - m.press.x : m.point.y - m.press.y;
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      // Has to be computed before delta is cleared, because resized_sizes reads it. Clearing delta
      // then keeps draw from adding it to the stored size again.
      const krb::Sizes s = resized_sizes();
      delta = 0.0;
      // A click, or a size that was refused, leaves the list equal and ends without a step.
      if (s.sizes == sizes().sizes) return true;
      const action::Change change(_("moving"));
      sizes() = s;
      table->update();
      return true;
    }
    default:
      return false;
  }
}

Handler* make_col_resizer(DocumentEditor* editor, krb::HeaderTable* table, const gx::Point2& point)
{
  return make_edge_handler(editor, table, point, EdgeHandler::Columns);
}

Handler* make_row_resizer(DocumentEditor* editor, krb::HeaderTable* table, const gx::Point2& point)
{
  return make_edge_handler(editor, table, point, EdgeHandler::Rows);
}

ResizeHandler::ResizeHandler(DocumentEditor* editor, krb::HeaderTable* table)
    : BlockResizer(editor, table), table(table)
{
}

bool ResizeHandler::menu(Menu& m)
{
  if (m.item(ID_RENAME, _("Rename"))) {
    action::rename_block(*table);
    return false;
  }
  // The base menu comes last, since its removal may delete this handler.
  return BlockResizer::menu(m);
}

void ResizeHandler::apply_bounds(const gx::Rect& rect)
{
  // Only an axis whose size changed is spread evenly: a move or a plain click keeps the
  // widths and heights the user gave the columns and rows.
  const gx::Rect old = table->bounds();
  // Going from 100 x 40 to 100 x 60 passes this test and not the one for the width, so only the
  // rows are evened out.
  if (!gx::same(rect.h, old.h)) {
    krb::Sizes rows = table->heights();
    rows.set_total_size(rect.h);
    table->heights() = rows;
    table->update();
  }
  // old is a copy made on entry, so this still compares with the original width after the rows
  // have been updated.
  if (!gx::same(rect.w, old.w)) {
    krb::Sizes columns = table->widths();
    columns.set_total_size(rect.w);
    table->widths() = columns;
    table->update();
  }
  // Runs in every case, so a pure move, which skips both branches above, still stores the new
  // position.
  table->set_bounds(rect);
}

void ResizeHandler::set_font(const gx::Font& font)
{
  set_table_font(*table, font);
}

const gx::Font& ResizeHandler::font()
{
  return table->font();
}

}  // namespace editor::block::header::table
