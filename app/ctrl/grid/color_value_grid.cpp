#include "ctrl/grid/color_value_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <wx/intl.h>
#include <wx/settings.h>

#include <gx/core/geometry.h>
#include <io/str.h>

#include "ctrl/grid/cell_workers.h"
#include "dialog/input.h"
#include "entry_point.h"
#include "error.h"

namespace ctrl {

namespace {

enum Column { TextColor = 0, BackColor = 1, From = 2, To = 3, Equal = 4, Columns = 5 };

// The grid's width that the columns do not share (room for the scroll bar).
constexpr int SpareWidth = 40;
// Room on either side of a column's title.
constexpr int TitleMargin = 6;

}  // namespace

wxBEGIN_EVENT_TABLE(ColorValueGrid, wxGrid)
  EVT_GRID_CELL_CHANGED(ColorValueGrid::on_cell_changed)
  EVT_GRID_CELL_LEFT_CLICK(ColorValueGrid::on_cell_left_click)
  EVT_GRID_CELL_CHANGING(ColorValueGrid::on_cell_changing)
  EVT_SIZE(ColorValueGrid::on_size)
wxEND_EVENT_TABLE()

ColorValueGrid::ColorValueGrid(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long /*style*/)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS)
{
  SetRowLabelSize(0);
  DisableDragColSize();
  SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
  CreateGrid(0, Columns, wxGridSelectCells);
  SetColLabelValue(TextColor, _("Text Color"));
  SetColLabelValue(BackColor, _("Background Color"));
  SetColLabelValue(From, _("From"));
  SetColLabelValue(To, _("To"));
  SetColLabelValue(Equal, _("Equal"));
  append_row();
}

void ColorValueGrid::append_row()
{
  AppendRows(1);
  const int row = GetNumberRows() - 1;
  SetCellValue(row, TextColor, wxS("000000"));
  SetCellRenderer(row, TextColor, new CellColorRenderer);
  SetReadOnly(row, TextColor);
  SetCellValue(row, BackColor, wxS("FFFFFF"));
  SetCellRenderer(row, BackColor, new CellColorRenderer);
  SetReadOnly(row, BackColor);
}

void ColorValueGrid::set_row_count(const unsigned rules)
{
  // Rows edited before are other rows now.
  m_changed_rows.clear();
  const int n = static_cast<int>(rules);
  const int r = GetNumberRows() - 1;
  if (n < r) {
    DeleteRows(n, r - n);
    return;
  }
  while (GetNumberRows() - 1 < n) append_row();
}

gx::Color ColorValueGrid::get_text_color(const int row) const
{
  return gx::Color::from_string(GetCellValue(row, TextColor).ToStdWstring(), gx::Color::BLACK);
}

gx::Color ColorValueGrid::get_background_color(const int row) const
{
  return gx::Color::from_string(GetCellValue(row, BackColor).ToStdWstring(), gx::Color::BLACK);
}

double ColorValueGrid::get_from(const int row) const
{
  return io::Str::to_double(GetCellValue(row, From).ToStdWstring(), gx::NaN);
}

double ColorValueGrid::get_to(const int row) const
{
  return io::Str::to_double(GetCellValue(row, To).ToStdWstring(), gx::NaN);
}

std::wstring ColorValueGrid::get_equal(const int row) const
{
  return GetCellValue(row, Equal).ToStdWstring();
}

void ColorValueGrid::set_text_color(const int row, const gx::Color& color)
{
  SetCellValue(row, TextColor, wxString(color.to_string()));
}

void ColorValueGrid::set_background_color(const int row, const gx::Color& color)
{
  SetCellValue(row, BackColor, wxString(color.to_string()));
}

void ColorValueGrid::set_from(const int row, const double value)
{
  SetCellValue(row, From, wxString(io::Str::from_double(value, -1, false)));
}

void ColorValueGrid::set_to(const int row, const double value)
{
  SetCellValue(row, To, wxString(io::Str::from_double(value, -1, false)));
}

void ColorValueGrid::set_equal(const int row, const std::wstring& text)
{
  SetCellValue(row, Equal, wxString(text));
}

bool ColorValueGrid::choose_color_cell(const int column, const int row)
{
  if (row < 0 || row >= GetNumberRows()) return false;
  const gx::Color c =
      gx::Color::from_string(GetCellValue(row, column).ToStdWstring(), gx::Color::BLACK);
  const gx::Color chosen = dialog::choose_color(c, this);
  if (chosen.value == c.value) return false;
  SetCellValue(row, column, wxString(chosen.to_string()));
  return true;
}

bool ColorValueGrid::filled(const int row) const
{
  return !GetCellValue(row, From).empty() || !GetCellValue(row, To).empty() ||
         !GetCellValue(row, Equal).empty();
}

void ColorValueGrid::on_cell_changing(wxGridEvent& event)
{
  const int row = event.GetRow();
  const int column = event.GetCol();
  const wxString text = event.GetString();
  const bool accepted = guarded([&] {
    if ((column == From || column == To) && !text.empty()) {
      if (!GetCellValue(row, Equal).empty()) throw Error(_("You already have value in this row"));
      io::Str::to_double(text.ToStdWstring());
    } else if (column == Equal) {
      if (!GetCellValue(row, From).empty() || !GetCellValue(row, To).empty())
        throw Error(_("You already have value in this row"));
    }
  });
  if (!accepted) event.Veto();
}

void ColorValueGrid::on_cell_changed(wxGridEvent& event)
{
  // wxGrid still works on the edited row after this event: its row count must not change now.
  m_changed_rows.push_back(event.GetRow());
  if (m_changed_rows.size() == 1) CallAfter([this] { settle_rows(); });
}

void ColorValueGrid::settle_rows()
{
  std::vector<int> rows;
  rows.swap(m_changed_rows);
  // Later rows first, so that a removal leaves the indices still to visit in place.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  guarded([&] {
    for (const int row : rows) {
      if (row >= GetNumberRows()) continue;
      const bool last = row == GetNumberRows() - 1;
      if (last && filled(row))
        append_row();
      else if (!last && !filled(row))
        DeleteRows(row, 1);
    }
  });
}

void ColorValueGrid::commit_edit()
{
  if (IsCellEditControlEnabled()) DisableCellEditControl();
  settle_rows();
}

void ColorValueGrid::on_cell_left_click(wxGridEvent& event)
{
  const int column = event.GetCol();
  if (column != TextColor && column != BackColor) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  guarded([&] { choose_color_cell(column, row); });
}

int ColorValueGrid::title_width(const int column) const
{
  int width = 0;
  const wxFont font = GetLabelFont();
  GetTextExtent(GetColLabelValue(column), &width, nullptr, nullptr, nullptr, &font);
  return width + 2 * TitleMargin;
}

wxSize ColorValueGrid::DoGetBestSize() const
{
  // Not from the columns' present widths, which follow the grid's size.
  wxSize best = wxGrid::DoGetBestSize();
  best.x = SpareWidth;
  for (int i = 0; i < Columns; ++i) best.x += title_width(i);
  return best;
}

void ColorValueGrid::on_size(wxSizeEvent& event)
{
  const int share = (GetClientSize().x - SpareWidth) / Columns;
  // While the dialog is laid out the grid may be too narrow for any share; the final size
  // event sets the widths that matter.
  if (share >= 1)
    for (int i = 0; i < Columns; ++i) SetColSize(i, std::max(share, title_width(i)));
  event.Skip();
}

}  // namespace ctrl
