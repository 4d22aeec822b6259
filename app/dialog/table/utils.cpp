/*
 * Finds the depth columns and the first data row of a source table, and turns the rows below into
 * depth ranges with values. DepthTable does the detection whenever it gets a table, and its text
 * and number then count columns from the depth column and rows from the first data row.
 * read_range_rows, merge_range_rows and range_rows_to_table form a chain from source to mapped
 * table. The remaining helpers create, label and size the preview grids.
 */
#include "dialog/table/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include <wx/dcclient.h>
#include <wx/debug.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <krb/rock/rock.h>
#include <tbx/excel/workbook.h>

#include "ctrl/grid/grid.h"
#include "dialog/form_grid.h"

namespace dialog::table {

namespace {

// Drops empty values, case, order and repeats, so that "A", "", "b" compares equal to "B", "a",
// "A".
std::set<std::wstring> value_set(const RangeRow& row)
{
  std::set<std::wstring> values;
  for (const auto& value : row.values)
    if (!value.empty()) values.insert(io::Str::to_lower(value));
  return values;
}

}  // namespace

void DepthTable::set_table(const krb::Table& source)
{
  m_own = source;
  m_lent = nullptr;
  detect_layout();
}

void DepthTable::lend_table(const krb::Table& source)
{
  // Empties the copy left by an earlier set_table, so that a large table is not held beside the
  // lent one.
  m_own = krb::Table();
  m_lent = &source;
  detect_layout();
}

void DepthTable::detect_layout()
{
  const krb::Table& table = this->table();
  if (table.col_count() < 2) {
    ranges = false;
    depth_column = 0;
  } else {
    const unsigned n = std::min<unsigned>(unsigned(table.row_count()), HeaderScanRows);
    depth_column = find_depth_column(n);
    // A from column without room for its to column on the right.
    if (ranges && depth_column + 1 == table.col_count()) depth_column = 0;
  }
  // The steps build on each other: the first data row is sought in the depth column, and the rows
  // above it supply the names.
  first_row = find_first_row(std::min<unsigned>(unsigned(table.row_count()), HeaderScanRows));
  names = column_names(table, first_row);
}

// Goes column by column, so the leftmost match wins even if a later column matches in a higher
// row. Keys match as prefixes in upper case: "Depth, m" counts as a depth. Without a match the
// result is column 0 and ranges keeps its former value.
unsigned DepthTable::find_depth_column(const unsigned n)
{
  const std::wstring depth_keys[] = {L"DEPTH", io::Str::to_upper(_("Depth").ToStdWstring())};
  const std::wstring from_keys[] = {L"FROM", io::Str::to_upper(_("From").ToStdWstring())};
  for (unsigned c = 0; c < table().col_count(); ++c)
    for (unsigned r = 0; r < n; ++r) {
      const std::wstring text = io::Str::to_upper(table().cell(c, r).text.str());
      for (const auto& key : depth_keys)
        if (io::Str::starts_with(text, key)) {
          ranges = false;
          return c;
        }
      for (const auto& key : from_keys)
        if (io::Str::starts_with(text, key)) {
          ranges = true;
          return c;
        }
    }
  return 0;
}

unsigned DepthTable::find_first_row(const unsigned n) const
{
  for (unsigned r = 0; r < n; ++r) {
    const bool depth = table().cell(depth_column, r).is_real();
    // The column to the right exists here: detect_layout clears ranges for fewer than two columns
    // and moves a from column off the last one.
    if (ranges ? depth && table().cell(depth_column + 1, r).is_real() : depth) return r;
  }
  // With no numeric row among those scanned, the data starts at row 0 and no row counts as a
  // header.
  return 0;
}

std::wstring DepthTable::text(const unsigned column, const unsigned row) const
{
  // Sums in 64 bits, so that no position wraps into the table.
  const std::uint64_t c = std::uint64_t(depth_column) + column;
  // With depth_column 2 and first_row 1, text(1, 0) reads cell (3, 1).
  const std::uint64_t r = std::uint64_t(first_row) + row;
  if (c >= table().col_count() || r >= table().row_count()) return {};
  return table().cell(unsigned(c), unsigned(r)).text;
}

double DepthTable::number(const unsigned column, const unsigned row) const
{
  return io::Str::to_double(text(column, row), gx::NaN);
}

unsigned DepthTable::data_rows() const
{
  return table().row_count() > first_row ? unsigned(table().row_count() - first_row) : 0;
}

void DepthTable::mark_columns(ctrl::Grid* grid, const wxString& role) const
{
  wxCHECK_RET(grid, "grid");
  if (ranges) {
    mark_column(grid, 0, _("From"));
    mark_column(grid, 1, _("To"));
  } else {
    mark_column(grid, 0, _("Depth"));
  }
  if (role.empty()) return;
  // The number of depth columns ahead of the values. A single value column gets the bare role;
  // several are numbered from 1, so with ranges and four columns, columns 2 and 3 become 1 and 2.
  const int d = ranges ? 2 : 1;
  const int columns = grid->GetNumberCols();
  if (columns == d + 1) {
    mark_column(grid, d, role);
    return;
  }
  for (int c = d; c < columns; ++c)
    mark_column(grid, c, wxString::Format(wxS("%s %d"), role, ranges ? c - 1 : c));
}

std::vector<std::wstring> column_names(const krb::Table& table, const unsigned header_rows)
{
  std::vector<std::wstring> names(table.col_count());
  for (unsigned h = 0; h < header_rows; ++h)
    for (unsigned c = 0; c < names.size(); ++c) {
      const std::wstring& text = table.cell(c, h).text;
      // A lower header row overrides an upper one, while blanks and numbers leave the name found
      // so far.
      if (!text.empty() && !io::Str::is_double(text)) names[c] = text;
    }
  for (std::size_t c = 0; c < names.size(); ++c)
    if (names[c].empty()) names[c] = tbx::excel::Coord::i2a(std::uint32_t(c));
  return names;
}

void mark_column(ctrl::Grid* grid, const int column, const wxString& caption)
{
  if (column < 0 || column >= grid->GetNumberCols()) return;
  // The caption is appended to the present label, so marking a column twice shows two captions.
  grid->SetColLabelValue(column, grid->GetColLabelValue(column) + wxS("\n(") + caption + wxS(")"));
}

bool RangeRow::same_values(const RangeRow& other) const
{
  return value_set(*this) == value_set(other);
}

RangeRows read_range_rows(const DepthTable& source, const std::vector<int>& columns)
{
  RangeRows rows;
  for (unsigned r = 0; r < source.data_rows(); ++r) {
    const double from = source.number(0, r);
    const double to = source.number(1, r);
    if (!gx::Range(from, to).valid()) continue;
    RangeRow row{from, to, {}};
    // A negative column stands for no choice and still adds an empty value: columns 2, -1, 3 give
    // three values, so each keeps its position.
    for (const int c : columns) row.values.push_back(c < 0 ? std::wstring() : source.text(c, r));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Joins neighbours in list order without sorting: 0-5 "a", 5-8 "A", 8-9 "b" become 0-8 "a" and 8-9
// "b". The first row's values are kept, and the extended end is what the next row has to meet.
void merge_range_rows(RangeRows& rows)
{
  RangeRows merged;
  for (auto& row : rows) {
    if (!merged.empty()) {
      RangeRow& last = merged.back();
      const bool meet = gx::same(last.to, row.from);
      if (meet && row.same_values(last)) {
        last.to = row.to;
        continue;
      }
    }
    merged.push_back(std::move(row));
  }
  rows.swap(merged);
}

krb::Table range_rows_to_table(const RangeRows& rows)
{
  krb::Table table = empty_source_table();
  unsigned r = 0;
  for (const auto& row : rows) {
    table.set_cell(0, r, krb::ColorCell(io::Str::from_double(row.from, -1, false)));
    table.set_cell(1, r, krb::ColorCell(io::Str::from_double(row.to, -1, false)));
    for (unsigned j = 0; j < row.values.size(); ++j)
      table.set_cell(j + 2, r, krb::ColorCell(row.values[j]));
    ++r;
  }
  return table;
}

// A value stays if the rock knows it as a glyph or as a code. Others are emptied, not removed, so
// the values keep their columns. Since merging ignores empty values, clearing before
// merge_range_rows can join more rows.
void clear_unknown_codes(RangeRows& rows, const krb::rock::Rock& rock)
{
  for (auto& row : rows)
    for (auto& value : row.values)
      if (!rock.find_glyph(value) && !rock.find_code(value)) value.clear();
}

ctrl::Grid* make_preview_grid(wxWindow* parent)
{
  auto* grid = new ctrl::Grid(parent, wxID_ANY);
  // A large source is previewed without copying its cells into the grid.
  grid->use_table_view();
  grid->EnableEditing(false);
  dialog::style_form_grid(*grid, 80);
  // Room for the role caption under each column's name.
  grid->SetColLabelSize(2 * 30);
  // Selection is off by default; a panel that imports by selection, such as the header table's,
  // has to turn it on itself.
  grid->SetSelectionMode(wxGrid::wxGridSelectNone);
  return grid;
}

void size_columns(ctrl::Grid* grid)
{
  constexpr int SampleRows = 100;
  constexpr int Padding = 10;
  wxClientDC dc(grid->GetGridWindow());
  dc.SetFont(grid->GetDefaultCellFont());
  wxClientDC label_dc(grid->GetGridColLabelWindow());
  label_dc.SetFont(grid->GetLabelFont());
  const int rows = grid->GetNumberRows();
  for (int c = 0; c < grid->GetNumberCols(); ++c) {
    int width = 0;
    label_dc.GetMultiLineTextExtent(grid->GetColLabelValue(c), &width, nullptr);
    const auto measure = [&](const int r) {
      int w = 0;
      dc.GetMultiLineTextExtent(grid->GetCellValue(r, c), &w, nullptr);
      width = std::max(width, w);
    };
    for (int r = 0; r < std::min(rows, SampleRows); ++r) measure(r);
    // Measures only the first and last 100 rows, which bounds the time for a large table. Starting
    // no earlier than row 100 avoids measuring a row twice: 150 rows give 0-99 and 100-149, 1000
    // rows give 0-99 and 900-999.
    for (int r = std::max(SampleRows, rows - SampleRows); r < rows; ++r) measure(r);
    grid->SetColSize(c, width + Padding);
  }
}

krb::Table empty_source_table()
{
  krb::Table table;
  table.set_default_cell(krb::ColorCell(std::wstring(), gx::Color::BLACK, gx::Color::WHITE));
  return table;
}

}  // namespace dialog::table
