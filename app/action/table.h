#pragma once
// Commands of a table track: its rows to the clipboard or a file, rows from a table file or
// another document, clearing, the structure dialog and cell and column colours. Rows whose
// cells do not match the column count (older or damaged files) are read with bounds checks:
// an error at worst, never a read past a row.

#include <string>

namespace gx::floating {
class Range;
}
namespace krb {
class BodyTable;
class Table;
}  // namespace krb

namespace action {

// The rows as tab-separated text on the clipboard; an error for a track without rows.
void copy_table_data(const krb::BodyTable& track);
// Asks for a txt, csv or krx path: krx (or krd) saves the track alone as a document, txt and
// csv write its rows as text; other table types are refused, anything else writes nothing.
void export_table_data(const krb::BodyTable& track);
// Asks for a document or table file and imports it.
void import_table_data(krb::BodyTable& track);
// The rows of a table track picked in the document at path replace the track's ("importing");
// the track's columns, font and settings stay. Copied rows shorter than the track's columns
// are filled up with default cells.
void import_table_from_document(krb::BodyTable& track, const std::wstring& path);
// Writes table's rows into the track ("importing") when it holds rows or columns.
void import_table_text(krb::BodyTable& track, const krb::Table& table);
// "clearing" every row; nothing on a track without rows.
void clear_table(krb::BodyTable& track);
// The structure dialog; true when confirmed ("changing table struct").
bool edit_table_struct(krb::BodyTable& track);
// The colour of the cell at col of a row interval; true when it changed ("changing color").
// False for an interval without a row; an error for a column past the row's cells.
bool set_cell_text_color(gx::floating::Range& row, unsigned col);
bool set_cell_back_color(gx::floating::Range& row, unsigned col);
// The colour rules of column col (below the column count); true when confirmed ("changing
// color"). Every row's cell is recoloured: the table font's colour on white where no rule
// matches.
bool edit_column_colors(krb::BodyTable& track, unsigned col);

}  // namespace action
