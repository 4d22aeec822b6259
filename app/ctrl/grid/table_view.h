#pragma once
// A grid table that reads its cells from a krb::Table instead of copying them: each grid row
// and column names a row and column of the table (or none, for a blank one). Cells written
// through the grid are kept beside the table, and marks are the grid's usual attributes, so
// every ctrl::Grid operation works on it; a preview of many rows costs two index vectors.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/grid.h>

#include <krb/table.h>

namespace ctrl {

class TableView : public wxGridTableBase {
 public:
  static constexpr unsigned NoRow = std::numeric_limits<unsigned>::max();
  static constexpr int NoColumn = -1;

  // table is not owned and must outlive the view (or the next show). rows and columns index
  // the table; NoRow and NoColumn give blank cells, as does an index outside the table.
  TableView(const krb::Table* table, std::vector<unsigned> rows, std::vector<int> columns);
  // The same over a table of its own.
  TableView(krb::Table table, std::vector<unsigned> rows, std::vector<int> columns);

  // The key of a cell in the written and blank sets.
  static std::uint64_t key(int row, int col) { return (std::uint64_t(row) << 32) | unsigned(col); }

  // The cell shows nothing of the table: empty, in the default colour.
  void blank(int row, int col);
  // The text the cell shows (as GetValue): valid until the next call, or a change of the cell
  // or the table.
  std::wstring_view text(int row, int col) const;

  int GetNumberRows() override { return int(m_rows.size()); }
  int GetNumberCols() override { return int(m_columns.size()); }
  wxString GetValue(int row, int col) override;
  void SetValue(int row, int col, const wxString& value) override;
  bool IsEmptyCell(int row, int col) override { return GetValue(row, col).empty(); }
  void Clear() override;
  bool AppendRows(size_t count) override;
  bool InsertRows(size_t pos, size_t count) override;
  bool DeleteRows(size_t pos, size_t count) override;
  bool AppendCols(size_t count) override;
  bool InsertCols(size_t pos, size_t count) override;
  bool DeleteCols(size_t pos, size_t count) override;
  wxString GetColLabelValue(int col) override;
  void SetColLabelValue(int col, const wxString& label) override;
  // A cell shows the table cell's text colour unless an attribute of its own was written.
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

 private:
  // The table's cell, or null for a blank one.
  const krb::ColorCell* source_cell(int row, int col) const;
  // Moves the written and blank cells at or after pos by delta rows (or columns).
  void shift(bool rows, std::size_t pos, std::ptrdiff_t delta);
  void notify(int id, int pos, int count);

  std::unique_ptr<const krb::Table> m_owned;
  const krb::Table* m_table;
  std::vector<unsigned> m_rows;
  std::vector<int> m_columns;
  std::vector<wxString> m_labels;
  std::unordered_map<std::uint64_t, wxString> m_edits;
  std::unordered_set<std::uint64_t> m_blanks;  // cells hidden from the table
  mutable std::wstring m_text;                 // the last cell text() read
};

}  // namespace ctrl
