#include "ctrl/grid/grid.h"

#include "ctrl/grid/table_view.h"

#include <cmath>
#include <numeric>

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <tbx/excel/workbook.h>

#include "wx_colour.h"

namespace ctrl {

namespace {

// Every index names one of count things.
bool all_below(const wxVector<int>& indices, const std::size_t count)
{
  for (const int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= count) return false;
  return true;
}

}  // namespace

Grid::Grid(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
           const long style)
    : wxGrid(parent, id, pos, size, style)
{
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int h = dc.GetTextExtent(wxS("A")).y;
  SetDefaultRowSize(h + 4);
  SetColLabelSize(h + 10);
  GetGridWindow()->Bind(wxEVT_MOTION, &Grid::show_reason, this);
}

void Grid::show_reason(wxMouseEvent& event)
{
  event.Skip();
  int x = 0, y = 0;
  CalcUnscrolledPosition(event.GetX(), event.GetY(), &x, &y);
  const int row = YToRow(y), column = XToCol(x);
  const wxString reason = row < 0 || column < 0 ? wxString() : invalid_reason(row, column);
  wxWindow* cells = GetGridWindow();
  if (reason.empty()) {
    if (cells->GetToolTip()) cells->UnsetToolTip();
  } else if (!cells->GetToolTip() || cells->GetToolTipText() != reason) {
    cells->SetToolTip(reason);
  }
}

void Grid::set_letter_labels()
{
  wxGridUpdateLocker batch(this);
  for (int i = 0; i < GetNumberCols(); ++i)
    SetColLabelValue(i, wxString(tbx::excel::Coord::i2a(static_cast<std::uint32_t>(i))));
}

void Grid::set_labels(const std::vector<std::wstring>& names)
{
  wxGridUpdateLocker batch(this);
  for (std::size_t i = 0; i < names.size() && static_cast<int>(i) < GetNumberCols(); ++i)
    SetColLabelValue(static_cast<int>(i), wxString(names[i]));
}

void Grid::set_column_labels(const std::vector<std::wstring>& names, const wxVector<int>& key,
                             const wxVector<int>& value)
{
  if (!all_below(key, names.size()) || !all_below(value, names.size())) return;
  if (key.size() + value.size() > static_cast<std::size_t>(GetNumberCols())) return;
  wxGridUpdateLocker batch(this);
  for (std::size_t i = 0; i < key.size(); ++i)
    SetColLabelValue(static_cast<int>(i), wxString(names[key[i]]));
  for (std::size_t j = 0; j < value.size(); ++j)
    SetColLabelValue(static_cast<int>(key.size() + j), wxString(names[value[j]]));
}

void Grid::resize(const int columns, const int rows)
{
  wxGridUpdateLocker batch(this);
  if (GetNumberCols() > columns) DeleteCols(columns, GetNumberCols() - columns);
  if (GetNumberRows() > rows) DeleteRows(rows, GetNumberRows() - rows);
  if (GetNumberCols() < columns) AppendCols(columns - GetNumberCols());
  if (GetNumberRows() < rows) AppendRows(rows - GetNumberRows());
}

void Grid::fit_columns()
{
  const int columns = GetNumberCols();
  if (columns == 0) return;
  const int width = (GetClientSize().x - GetRowLabelSize() - 30) / columns;
  if (width < 1) return;
  wxGridUpdateLocker batch(this);
  for (int i = 0; i < columns; ++i) SetColSize(i, width);
}

void Grid::check_cell(const int row, const int column) const
{
  wxASSERT_MSG(static_cast<size_t>(row) < (size_t)GetNumberRows(), "r < (size_t)GetNumberRows()");
  wxASSERT_MSG(static_cast<size_t>(column) < (size_t)GetNumberCols(),
               "c < (size_t)GetNumberCols()");
}

void Grid::set_color_cell(const int row, const int column, const krb::ColorCell& cell)
{
  check_cell(row, column);
  SetCellValue(row, column, wxString(cell.text));
  const wxColour colour = to_wx(cell.color);
  // A cell of the default look needs no attribute object of its own; one that has an
  // attribute (a mark, an earlier colour) gets the colour written.
  if (colour == GetDefaultCellTextColour()) {
    wxGridCellAttr* attr = GetTable()->GetAttr(row, column, wxGridCellAttr::Cell);
    if (!attr) return;
    attr->DecRef();
  }
  SetCellTextColour(row, column, colour);
}

void Grid::write_rows(const krb::Table& table, const unsigned first, const unsigned end)
{
  const unsigned columns = table.col_count();
  for (unsigned r = first; r < end; ++r)
    for (unsigned k = 0; k < columns; ++k)
      set_color_cell(static_cast<int>(r - first), static_cast<int>(k), table.cell(k, r));
}

void Grid::set_table(const krb::Table& table, const bool header)
{
  const unsigned n = table.row_count();
  const int c = static_cast<int>(table.col_count());
  wxBusyCursor busy(wxHOURGLASS_CURSOR);
  wxGridUpdateLocker batch(this);
  // Without rows there is no header row to read labels from.
  if (header && n == 0) {
    resize(c, 0);
    return;
  }
  const unsigned first = header ? 1 : 0;
  if (has_table_view()) {
    // One copy of the table, read in place, instead of a grid cell for each of its cells.
    std::vector<unsigned> rows(n - first);
    std::iota(rows.begin(), rows.end(), first);
    std::vector<int> columns(static_cast<std::size_t>(c));
    std::iota(columns.begin(), columns.end(), 0);
    install(new TableView(table, std::move(rows), std::move(columns)));
  } else {
    resize(c, static_cast<int>(n - first));
    write_rows(table, first, n);
  }
  if (!header) return;
  for (int i = 0; i < c; ++i)
    SetColLabelValue(i, wxString(table.cell(static_cast<unsigned>(i), 0).text));
}

bool Grid::set_table_columns(const krb::Table& table, const wxVector<int>& key,
                             const wxVector<int>& value, const unsigned first_row,
                             const Filter& filter)
{
  const int keys = static_cast<int>(key.size());
  const bool view = has_table_view();
  if (view)
    show_rows(table, {}, std::vector<int>(key.size() + value.size(), TableView::NoColumn));
  else
    resize(keys + static_cast<int>(value.size()), 0);
  if (!all_below(key, table.col_count()) || !all_below(value, table.col_count())) return false;
  wxBusyCursor busy(wxHOURGLASS_CURSOR);
  wxGridUpdateLocker batch(this);
  // Rows whose key cells are all numbers, found first so the grid grows once.
  std::vector<unsigned> taken;
  for (unsigned r = first_row; r < table.row_count(); ++r) {
    bool numbers = true;
    for (const int k : key) numbers = numbers && table.cell(static_cast<unsigned>(k), r).is_real();
    if (numbers) taken.push_back(r);
  }
  if (view) {
    // A value cell the filter refuses stays blank.
    std::vector<std::pair<int, int>> refused;
    for (std::size_t g = 0; g < taken.size(); ++g)
      for (std::size_t j = 0; j < value.size(); ++j)
        if (!filter.accept(table.cell(static_cast<unsigned>(value[j]), taken[g])))
          refused.emplace_back(static_cast<int>(g), keys + static_cast<int>(j));
    std::vector<int> columns(key.begin(), key.end());
    columns.insert(columns.end(), value.begin(), value.end());
    show_rows(table, std::move(taken), std::move(columns));
    auto* shown = static_cast<TableView*>(GetTable());
    for (const auto& [row, column] : refused) shown->blank(row, column);
    return true;
  }
  AppendRows(static_cast<int>(taken.size()));
  int g = 0;
  for (const unsigned r : taken) {
    for (int i = 0; i < keys; ++i)
      set_color_cell(g, i, table.cell(static_cast<unsigned>(key[i]), r));
    for (std::size_t j = 0; j < value.size(); ++j) {
      const krb::ColorCell& cell = table.cell(static_cast<unsigned>(value[j]), r);
      if (filter.accept(cell)) set_color_cell(g, keys + static_cast<int>(j), cell);
    }
    ++g;
  }
  return true;
}

void Grid::use_table_view()
{
  if (!has_table_view())
    SetTable(new TableView(nullptr, {}, {}), true,
             GetTable() ? GetSelectionMode() : wxGridSelectCells);
}

void Grid::install(TableView* view)
{
  SetTable(view, true, GetSelectionMode());
  ClearAttrCache();
}

bool Grid::has_table_view() const
{
  return dynamic_cast<const TableView*>(GetTable()) != nullptr;
}

void Grid::show_rows(const krb::Table& table, std::vector<unsigned> rows, std::vector<int> columns)
{
  wxGridUpdateLocker batch(this);
  install(new TableView(&table, std::move(rows), std::move(columns)));
}

std::wstring_view Grid::cell_text(const int row, const int column, wxString& scratch) const
{
  // Validation and import read every cell of large previews: no wx round trip there.
  if (const auto* view = dynamic_cast<const TableView*>(GetTable())) return view->text(row, column);
  scratch = GetCellValue(row, column);
  return {scratch.wc_str(), scratch.length()};
}

double Grid::get_double(const int row, const int column) const
{
  check_cell(row, column);
  wxString scratch;
  return io::Str::to_double(cell_text(row, column, scratch), gx::NaN);
}

std::wstring Grid::get_text(const int row, const int column) const
{
  check_cell(row, column);
  wxString scratch;
  return std::wstring(cell_text(row, column, scratch));
}

krb::ColorCell Grid::get_color_cell(const int row, const int column) const
{
  check_cell(row, column);
  return krb::ColorCell(GetCellValue(row, column).ToStdWstring(),
                        to_gx(GetCellTextColour(row, column)), gx::Color::WHITE);
}

krb::Table Grid::get_table() const
{
  krb::Table table(krb::ColorCell(std::wstring(), gx::Color::BLACK, gx::Color::WHITE));
  const int columns = GetNumberCols();
  const int rows = GetNumberRows();
  table.resize(static_cast<unsigned>(columns), static_cast<unsigned>(rows));
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < columns; ++k)
      table.cell(static_cast<unsigned>(k), static_cast<unsigned>(r)) = get_color_cell(r, k);
  return table;
}

void Grid::mark_invalid(const int row, const int column, const wxString& reason)
{
  check_cell(row, column);
  SetCellBackgroundColour(row, column, *wxRED);
  SetCellTextColour(row, column, *wxWHITE);
  m_reasons[{row, column}] = reason;
}

void Grid::mark_all_invalid(const wxString& reason)
{
  for (int r = 0; r < GetNumberRows(); ++r)
    for (int k = 0; k < GetNumberCols(); ++k) mark_invalid(r, k, reason);
}

wxString Grid::invalid_reason(const int row, const int column) const
{
  if (row < 0 || column < 0 || row >= GetNumberRows() || column >= GetNumberCols())
    return wxString();
  const auto found = m_reasons.find({row, column});
  if (found == m_reasons.end()) return wxString();
  // A refilled grid drops its marks but not the reasons: only a cell still marked has one.
  if (GetCellBackgroundColour(row, column) != *wxRED) return wxString();
  return found->second;
}

bool Grid::check_ranges(const int from_column, const int to_column)
{
  const int columns = GetNumberCols();
  if (GetNumberRows() == 0 || from_column < 0 || to_column < 0 || from_column >= columns ||
      to_column >= columns)
    return false;
  bool good = true;
  double previous_from = gx::NaN;
  double previous_to = gx::NaN;
  for (int i = 0; i < GetNumberRows(); ++i) {
    const double to = get_double(i, to_column);
    const double from = get_double(i, from_column);
    const bool previous_valid = gx::Range(previous_from, previous_to).valid();
    wxString reason;
    if (std::isnan(from) || std::isnan(to))
      reason = _("Not a number");
    else if (from >= to)
      reason = _("The interval's bottom depth is not below its top");
    else if (previous_valid && from < previous_to)
      reason = _("The interval starts above the bottom of the one before: depths do not increase");
    if (!reason.empty()) {
      mark_invalid(i, from_column, reason);
      mark_invalid(i, to_column, reason);
      good = false;
    }
    previous_from = from;
    previous_to = to;
  }
  return good;
}

bool Grid::check_increasing(const int column)
{
  if (GetNumberRows() == 0 || column < 0 || column >= GetNumberCols()) return false;
  bool good = true;
  double previous = gx::NaN;
  for (int i = 0; i < GetNumberRows(); ++i) {
    const double v = get_double(i, column);
    if (std::isnan(v) || (!std::isnan(previous) && v <= previous)) {
      mark_invalid(i, column,
                   std::isnan(v) ? _("Not a number")
                                 : _("The depth is not below the one above: depths must increase"));
      good = false;
    }
    previous = v;
  }
  return good;
}

bool Grid::check_numbers(const int column)
{
  bool good = true;
  wxString scratch;
  for (int i = 0; i < GetNumberRows(); ++i) {
    check_cell(i, column);
    const std::wstring_view text = cell_text(i, column, scratch);
    if (text.empty() || text == L"-" || io::Str::is_double(text, nullptr)) continue;
    mark_invalid(i, column, _("Not a number"));
    good = false;
  }
  return good;
}

void Grid::set_column_colors(const int column, const wxColour& background, const wxColour& text)
{
  for (int i = 0; i < GetNumberRows(); ++i) {
    SetCellBackgroundColour(i, column, background);
    SetCellTextColour(i, column, text);
  }
}

void Grid::set_column_background(const int column, const wxColour& background)
{
  wxGridUpdateLocker batch(this);
  for (int i = 0; i < GetNumberRows(); ++i) SetCellBackgroundColour(i, column, background);
}

}  // namespace ctrl
