#pragma once
// What the mapping panels share: a copy of the source table that knows its depth layout
// (which column holds the depth, single depths or from/to pairs, where the header rows end,
// what each column is called), the role captions of the preview grid's columns, the depth
// interval rows of rock imports, and the preview grid itself.

#include <list>
#include <string>
#include <vector>

#include <wx/string.h>

#include <krb/table.h>

class wxWindow;

namespace krb::rock {
class Rock;
}

namespace ctrl {
class Grid;
}

namespace dialog::table {

// How many leading rows are searched for header keywords and the first data row.
constexpr unsigned HeaderScanRows = 10;

struct DepthTable {
  // The source: a copy of the panel's own, or the caller's table read in place when lent.
  const krb::Table& table() const { return m_lent ? *m_lent : m_own; }
  std::vector<std::wstring> names;  // one display name per column of table
  unsigned first_row = 0;           // rows above it are header rows
  unsigned depth_column = 0;        // the depth, or the from depth of a from/to pair
  bool ranges = true;               // from/to pairs at depth_column, depth_column + 1

  // Copies source and detects its layout.
  void set_table(const krb::Table& source);
  // The same without the copy: source is read in place, so the caller keeps it alive and
  // unchanged until the next set_table or lend_table, or the end of this table.
  void lend_table(const krb::Table& source);
  // The column of the first cell in the first n rows that starts with a depth or from
  // keyword (upper-cased); sets ranges by the keyword; 0 and ranges unchanged when none.
  unsigned find_depth_column(unsigned n);
  // The first of the first n rows whose depth cell (both cells of a pair) hold numbers; 0.
  unsigned find_first_row(unsigned n) const;

  // Cells relative to (depth_column, first_row): empty text outside the table.
  std::wstring text(unsigned column, unsigned row) const;
  // NaN for an empty, missing or non-numeric cell.
  double number(unsigned column, unsigned row) const;
  // The rows below the header rows.
  unsigned data_rows() const;

  // Appends the From/To or Depth captions to the first grid columns, then role captions to
  // the value columns ("role" for one, "role 1", "role 2", ... for several).
  void mark_columns(ctrl::Grid* grid, const wxString& role) const;

 private:
  void detect_layout();

  krb::Table m_own;
  const krb::Table* m_lent = nullptr;
};

// One name per column: the last non-numeric text of the header rows, else its letters.
std::vector<std::wstring> column_names(const krb::Table& table, unsigned header_rows);

// The column's label becomes "<label>\n(<caption>)"; nothing for a column outside the grid.
void mark_column(ctrl::Grid* grid, int column, const wxString& caption);

// One depth interval of a table with the texts of the chosen value columns.
struct RangeRow {
  double from = 0.0;
  double to = 0.0;
  std::vector<std::wstring> values;

  // The sets of non-empty values, lower-cased, are equal.
  bool same_values(const RangeRow& other) const;
};

using RangeRows = std::list<RangeRow>;

// The valid intervals of a from/to table; columns are relative value columns (2 + k).
RangeRows read_range_rows(const DepthTable& source, const std::vector<int>& columns);
// Joins neighbours with the same values whose to and from meet within 0.001.
void merge_range_rows(RangeRows& rows);
// From, to, then the values; black on white; as wide as the longest row.
krb::Table range_rows_to_table(const RangeRows& rows);
// Values the catalogue knows neither as a glyph name nor as a code become empty.
void clear_unknown_codes(RangeRows& rows, const krb::rock::Rock& rock);

// The mapping panels' preview grid: no cells, read-only, grid lines in the inactive caption
// colour, column labels two lines high (room for the role caption), nothing selectable.
ctrl::Grid* make_preview_grid(wxWindow* parent);

// Sizes the columns to their labels and the texts of a sample of rows (the first and last
// ones), so that a preview of many rows is not measured cell by cell.
void size_columns(ctrl::Grid* grid);

// Every source panel's empty table: no cells, default cell empty black text on white.
krb::Table empty_source_table();

}  // namespace dialog::table
