#pragma once
// A rectangular table of cells: every row holds exactly col_count() cells. Rows grow and
// shrink at the end; new cells are copies of the default cell.

#include <utility>
#include <vector>

namespace tbx {

template <class T>
class Table {
 public:
  using Row = std::vector<T>;

  // Public, as callers walk and edit cells in place; keep every row col_count() long.
  std::vector<Row> rows;

  explicit Table(T default_cell = T()) : m_default_cell(std::move(default_cell)) {}
  ~Table() = default;
  Table(const Table&) = default;
  Table& operator=(const Table&) = default;
  Table(Table&&) noexcept = default;
  Table& operator=(Table&&) noexcept = default;

  unsigned col_count() const { return m_col_count; }
  unsigned row_count() const { return static_cast<unsigned>(rows.size()); }
  const T& default_cell() const { return m_default_cell; }
  void set_default_cell(T cell) { m_default_cell = std::move(cell); }

  // The cell at (column, row); std::out_of_range outside the table.
  T& cell(unsigned column, unsigned row) { return rows.at(row).at(column); }
  const T& cell(unsigned column, unsigned row) const { return rows.at(row).at(column); }

  // Appends a row of default cells and returns it.
  Row& append_row()
  {
    rows.emplace_back(m_col_count, m_default_cell);
    return rows.back();
  }

  // Cuts every row to columns cells or fills it up with default cells.
  void set_col_count(unsigned columns)
  {
    if (columns == m_col_count) return;
    for (auto& row : rows) row.resize(columns, m_default_cell);
    m_col_count = columns;
  }

  // Cuts rows at the end or appends rows of default cells.
  void set_row_count(unsigned count)
  {
    if (count == rows.size()) return;
    if (count < rows.size())
      rows.resize(count);
    else
      while (rows.size() < count) append_row();
  }

  // Sets both counts; returns the row count.
  unsigned resize(unsigned columns, unsigned count)
  {
    set_row_count(count);
    set_col_count(columns);
    return row_count();
  }

  // Writes a cell, first growing the table to hold (column, row).
  void set_cell(unsigned column, unsigned row, const T& value) { grown(column, row) = value; }
  void set_cell(unsigned column, unsigned row, T&& value) { grown(column, row) = std::move(value); }

 private:
  T& grown(unsigned column, unsigned row)
  {
    if (column >= m_col_count) set_col_count(column + 1);
    if (row >= rows.size()) set_row_count(row + 1);
    return rows[row][column];
  }

  unsigned m_col_count = 0;
  T m_default_cell;
};

}  // namespace tbx
