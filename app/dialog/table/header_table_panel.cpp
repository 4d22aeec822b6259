/*
 * Shows a table in a preview grid and writes either all of it or the part under the selected cells
 * into a krb::HeaderTable. set_table fills the grid and import_table later reads the cells back
 * from it, so the panel keeps no table of its own. selection_masks turns the selection into column
 * and row flags, and these decide which cells are taken. The target changes only in import_table.
 */
#include "dialog/table/header_table_panel.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <krb/block/header.h>

#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/table/block_panels.h"
#include "dialog/table/utils.h"

namespace dialog::table {

HeaderTablePanelTemplate::HeaderTablePanelTemplate(wxWindow* parent, const wxWindowID id,
                                                   const wxPoint& pos, const wxSize& size,
                                                   const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_grid = make_preview_grid(this);
  // Cells are selected here to import part of the table; the labels take one line.
  m_grid->SetSelectionMode(wxGrid::wxGridSelectCells);
  m_grid->SetColLabelSize(30);
  column->Add(m_grid, 1, wxEXPAND | wxALL, Border);
  m_hint = new wxStaticText(this, wxID_ANY,
                            _("Select cells if you want to import just part of table\nHold CTRL "
                              "key to select few blocks"));
  m_hint->Wrap(-1);
  column->Add(m_hint, 0, wxALL, Border);
  SetSizer(column);
  Layout();
  column->Fit(this);
}

HeaderTablePanel::HeaderTablePanel(wxWindow* parent, const int id, krb::HeaderTable* target)
    : HeaderTablePanelTemplate(parent, id), m_header_table(target)
{
}

void HeaderTablePanel::set_table(const krb::Table& table)
{
  m_grid->set_table(table, false);
}

bool HeaderTablePanel::is_valid() const
{
  return m_grid->GetNumberCols() >= 1 && m_grid->GetNumberRows() >= 1;
}

std::pair<int, int> HeaderTablePanel::selection_masks(std::vector<bool>& columns,
                                                      std::vector<bool>& rows) const
{
  columns.assign(static_cast<std::size_t>(m_grid->GetNumberCols()), false);
  rows.assign(static_cast<std::size_t>(m_grid->GetNumberRows()), false);
  // Blocks may overlap, and flags count a shared column or row once: blocks over columns 1-3 and
  // 3-4 give four columns, not five. The bounds are clamped to the grid, which keeps every index
  // inside the masks.
  for (const wxGridBlockCoords& block : m_grid->GetSelectedBlocks()) {
    for (int c = std::max(0, block.GetLeftCol());
         c <= block.GetRightCol() && c < m_grid->GetNumberCols(); ++c)
      columns[static_cast<std::size_t>(c)] = true;
    for (int r = std::max(0, block.GetTopRow());
         r <= block.GetBottomRow() && r < m_grid->GetNumberRows(); ++r)
      rows[static_cast<std::size_t>(r)] = true;
  }
  return {static_cast<int>(std::count(columns.begin(), columns.end(), true)),
          static_cast<int>(std::count(rows.begin(), rows.end(), true))};
}

void HeaderTablePanel::import_table()
{
  wxASSERT(is_valid());
  std::vector<bool> column_mask;
  std::vector<bool> row_mask;
  const auto [columns, rows] = selection_masks(column_mask, row_mask);
  // No selection gives 0 and 0, which means the whole table and not an empty one.
  if (columns < 1 || rows < 1) {
    m_header_table->table() = m_grid->get_table();
    return;
  }
  krb::Table part(krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
  part.resize(static_cast<unsigned>(columns), static_cast<unsigned>(rows));
  // j and k count only marked columns and rows while c and r walk the grid: with columns 1 and 4
  // marked, c = 4 lands in j = 1.
  unsigned k = 0;
  for (int r = 0; r < m_grid->GetNumberRows(); ++r) {
    if (!row_mask[static_cast<std::size_t>(r)]) continue;
    unsigned j = 0;
    for (int c = 0; c < m_grid->GetNumberCols(); ++c) {
      if (!column_mask[static_cast<std::size_t>(c)]) continue;
      // A cell can lie in a marked row and a marked column without being selected, as between two
      // diagonal blocks. It is not copied, yet j still advances so that the cells after it keep
      // their column.
      if (m_grid->IsInSelection(r, c)) part.cell(j, k) = m_grid->get_color_cell(r, c);
      ++j;
    }
    ++k;
  }
  m_header_table->table() = part;
}

wxWindow* make_header_table_panel(wxWindow* parent, krb::HeaderTable& block)
{
  return new HeaderTablePanel(parent, ID_BLOCK_PANEL, &block);
}

}  // namespace dialog::table
