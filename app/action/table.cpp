/*
 * Moves rows between a table track and the clipboard, files or other documents, and edits the
 * track's structure and colours. Writing goes through a text Export whose first table is used,
 * while reading either takes the chain of another document's track or converts a parsed table.
 * Each editing command asks first and opens its Change afterwards, so a cancelled dialog records
 * no step. Row cells are reached with at() or after a size check, since a row can hold fewer cells
 * than the track has columns.
 */
#include "action/table.h"

#include <cassert>
#include <memory>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_table.h>
#include <krb/document/document.h>
#include <krb/fmt/txt/export.h>
#include <krb/fmt/txt/import.h>
#include <krb/range/payloads.h>

#include "action/block.h"
#include "action/document.h"
#include "action/pick.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/iface/body_table_struct.h"
#include "dialog/iface/column_color.h"
#include "dialog/input.h"
#include "dialog/provider.h"
#include "main_form.h"

namespace action {

namespace {

// Uses at(), so a track that yields no table ends in an exception instead of a bad reference. The
// result lives inside tables, which the caller must keep.
const krb::Table& first_table(const krb::fmt::txt::Export& tables)
{
  return tables.handlers.at(0);
}

// Calls fn with every row payload of the track, top to bottom; intervals without one are
// passed over.
template <class Fn>
void for_each_row(krb::BodyTable& track, Fn fn)
{
  // The cast gives null both for an interval with no payload and for a payload of another kind, so
  // fn sees real rows only.
  for (gx::floating::Iterator<gx::floating::Range> it(track.ranges().first_range()); it; ++it)
    if (auto* row = dynamic_cast<krb::TableRowRange*>(it->data())) fn(*row);
}

// Rows shorter than the track's columns get default cells, so no reader indexes past them.
void fill_short_rows(krb::BodyTable& track)
{
  // Rows only grow: with 4 columns, a row of 2 cells gets 2 more, while a row of 6 keeps all 6.
  const std::size_t columns = track.cols().sizes.size();
  for_each_row(track, [columns](krb::TableRowRange& row) {
    if (row.cells().size() < columns) row.cells().resize(columns);
  });
}

// The colour of one cell, member chosen by which; true when it changed.
bool set_cell_color(gx::floating::Range& range, unsigned col, gx::Color krb::ColorCell::*which)
{
  auto* row = dynamic_cast<krb::TableRowRange*>(range.data());
  if (!row) return false;
  // at() throws for a column past this row's cells, before the colour dialog opens.
  krb::ColorCell& cell = row->cells().at(col);
  const gx::Color color = dialog::choose_color(cell.*which, nullptr);
  // Picking the colour the cell already has must not leave an empty step in the history.
  if (color == cell.*which) return false;
  const Change change(_("changing color"));
  cell.*which = color;
  return true;
}

}  // namespace

void copy_table_data(const krb::BodyTable& track)
{
  const krb::fmt::txt::Export tables(track);
  table_to_clipboard(first_table(tables));
}

void export_table_data(const krb::BodyTable& track)
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::txt, dialog::csv, dialog::krx};
  chooser.paths = {L""};
  if (!chooser.show_save()) return;
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd)) {
    save_block_to(track, chooser.path());
    return;
    return;
  }
  // All listed types go on to save_table_file, which writes txt and csv and throws for the rest. A
  // path of an unlisted type matches nothing and falls out of the loop with no file written.
  for (const dialog::FileType* type :
       {&dialog::xlsx, &dialog::xls, &dialog::txt, &dialog::csv, &dialog::accdb, &dialog::mdb})
    if (chooser.is_type(*type)) {
      const krb::fmt::txt::Export tables(track);
      save_table_file(first_table(tables), chooser);
      return;
    }
}

void import_table_data(krb::BodyTable& track)
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::krx, dialog::krd, dialog::xlsx,  dialog::xls,
                   dialog::txt, dialog::csv, dialog::accdb, dialog::mdb};
  chooser.paths = {L""};
  if (!chooser.show(true, false)) return;
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd))
    import_table_from_document(track, chooser.path());
  else
    import_table_file(track, chooser.path());
}

void import_table_from_document(krb::BodyTable& track, const std::wstring& path)
{
  krb::Document other(path, true);
  const krb::BodyTable* source = select_block<krb::BodyTable>(other);
  if (!source) return;
  const Change change(_("importing"));
  track.ranges().assign(source->ranges());
  // Runs inside the same step as the assignment, because the source may have fewer columns: rows
  // of 3 cells brought into a track of 5 are padded to 5.
  fill_short_rows(track);
}

void import_table_text(krb::BodyTable& track, const krb::Table& table)
{
  // Both counts must be zero to skip; a table with columns but no rows still goes through the
  // import as a step.
  if (table.row_count() == 0 && table.col_count() == 0) return;
  const Change change(_("importing"));
  krb::fmt::txt::Import(table).to_body_table(track);
}

void clear_table(krb::BodyTable& track)
{
  // No first edge means the chain is empty, so there is nothing to clear and no step is recorded.
  if (!track.ranges().first_edge()) return;
  const Change change(_("clearing"));
  track.ranges().clear();
}

bool edit_table_struct(krb::BodyTable& track)
{
  auto dialog = dialog::Provider<dialog::BodyTableStruct>::make(main_form, _("Table properties"));
  dialog->set_up(track);
  if (dialog->show_modal() != wxID_OK) return false;
  const Change change(_("changing table struct"));
  dialog->apply(track);
  return true;
}

bool set_cell_text_color(gx::floating::Range& row, unsigned col)
{
  return set_cell_color(row, col, &krb::ColorCell::color);
}

bool set_cell_back_color(gx::floating::Range& row, unsigned col)
{
  return set_cell_color(row, col, &krb::ColorCell::back_color);
}

bool edit_column_colors(krb::BodyTable& track, unsigned col)
{
  // The caller guarantees the column; where asserts are compiled out, at() in the loop is the
  // remaining check, and it acts only once the step is open.
  assert(col < track.cols().sizes.size() && "col < t.colcount()");
  auto rules = dialog::Provider<dialog::ColumnColor>::make(main_form, _("Column color"));
  if (rules->show_modal() != wxID_OK) return false;
  const Change change(_("changing color"));
  for_each_row(track, [&](krb::TableRowRange& row) {
    krb::ColorCell& cell = row.cells().at(col);
    // Both colours are set on every row, so colours given to single cells of this column are
    // replaced too, also where no rule matches.
    cell.color = rules->text_color(cell.text, track.font().color);
    cell.back_color = rules->back_color(cell.text, gx::Color::WHITE);
  });
  return true;
}

}  // namespace action
