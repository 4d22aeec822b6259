#pragma once
// The program's table view: a toolkit grid that shows a krb::Table (text cells with a text
// colour), labels its columns with spreadsheet letters or names, reads cells back as numbers,
// texts, coloured cells or one table, and validates columns by marking bad cells red on white.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/grid.h>
#include <wx/vector.h>

#include <krb/table.h>

namespace ctrl {

class TableView;

class Grid : public wxGrid {
 public:
  // Keeps single value cells out of the grid while it is filled from selected columns.
  class Filter {
   public:
    virtual ~Filter() = default;
    virtual bool accept(const krb::ColorCell& /*cell*/) const { return true; }
  };

  // The owner creates the cell table (CreateGrid) afterwards.
  Grid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
       const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);

  void set_letter_labels();
  // Column i gets names[i] for every i below both counts; the others keep theirs.
  void set_labels(const std::vector<std::wstring>& names);
  // Grid columns labelled names[key[i]], then names[value[j]]; nothing when an index names
  // no name or the lists hold more entries than the grid has columns.
  void set_column_labels(const std::vector<std::wstring>& names, const wxVector<int>& key,
                         const wxVector<int>& value);
  // Exactly these counts; surviving cells keep their texts and colours.
  void resize(int columns, int rows);
  void clear() { resize(0, 0); }
  // One width for every column that fills the client area; nothing when it would be below 1.
  void fit_columns();

  // The cell's text and text colour; its background stays.
  void set_color_cell(int row, int column, const krb::ColorCell& cell);
  // The whole table; with header, its first row gives the column labels. A header-only
  // request on a table without rows leaves no rows and the labels as they are.
  void set_table(const krb::Table& table, bool header);
  // The key columns then the value columns of the table from first_row on, skipping rows
  // whose key cells are not all numbers. False, with the final column count and no rows,
  // when an index names no column of the table.
  bool set_table_columns(const krb::Table& table, const wxVector<int>& key,
                         const wxVector<int>& value, unsigned first_row, const Filter& filter);

  // Makes the grid read its cells from the tables given to show_rows and set_table_columns
  // instead of copying them (ctrl::TableView); such a grid keeps a reference to that table,
  // which must outlive it or the next fill.
  void use_table_view();
  // Grid row i shows table row rows[i], grid column j table column columns[j] (TableView's
  // NoRow and NoColumn leave blanks); marks, colours and labels of the last fill are dropped.
  void show_rows(const krb::Table& table, std::vector<unsigned> rows, std::vector<int> columns);

  // NaN for a cell that is no number.
  double get_double(int row, int column) const;
  std::wstring get_text(int row, int column) const;
  // Text and text colour; the background is always white.
  krb::ColorCell get_color_cell(int row, int column) const;
  krb::Table get_table() const;

  // Marks the cell red; the reason is the tip the cell shows under the pointer, so the user
  // knows what to mend in the source.
  void mark_invalid(int row, int column, const wxString& reason = wxString());
  void mark_all_invalid(const wxString& reason = wxString());
  // Why the cell is marked; empty for a cell that is not marked (or marked without a reason).
  wxString invalid_reason(int row, int column) const;
  // Rows as consecutive intervals (from < to, from not below the previous valid to).
  bool check_ranges(int from_column, int to_column);
  // Numbers that strictly increase downwards.
  bool check_increasing(int column);
  // Every non-empty cell a number or "-".
  bool check_numbers(int column);
  void set_column_colors(int column, const wxColour& background, const wxColour& text);
  void set_column_background(int column, const wxColour& background);

 private:
  void check_cell(int row, int column) const;
  // The tip of the marked cell under the pointer.
  void show_reason(wxMouseEvent& event);
  bool has_table_view() const;
  // Makes view the grid's table, with no attribute of the last table left in the grid's cache
  // (wxGrid keeps the last cell's attribute, a mark among them, across tables).
  void install(TableView* view);
  // The cell's text without copying it where the grid reads a table in place; otherwise
  // held in scratch.
  std::wstring_view cell_text(int row, int column, wxString& scratch) const;
  // Writes the table's cells of rows [first, end) to grid rows from 0.
  void write_rows(const krb::Table& table, unsigned first, unsigned end);

  // Reasons of the marks, by (row, column); a cell's reason counts only while it is marked.
  std::map<std::pair<int, int>, wxString> m_reasons;
};

}  // namespace ctrl
