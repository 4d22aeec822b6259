/*
 * Previews a source table in the layout of a table track and imports the previewed rows as
 * intervals. show_columns() lines up the source with the track, then fill_grid() picks the rows,
 * maps the columns and sets m_valid. import_table() reads the values back from the grid, not from
 * the source, so it needs a filled grid that passed the check.
 */
#include "editor/block/body/table/import_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/debug.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_table.h>
#include <krb/range/payloads.h>
#include <tbx/excel/workbook.h>

#include "ctrl/grid/grid.h"
#include "ctrl/grid/table_view.h"
#include "dialog/table/preview.h"

namespace editor::block::body::table {

using dialog::table::make_preview_grid;
using dialog::table::mark_column;
using dialog::table::show_source_when_empty;
using dialog::table::size_columns;

BodyTablePanelTemplate::BodyTablePanelTemplate(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxEmptyString)
{
  SetMinSize(wxSize(500, 300));
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  m_grid = make_preview_grid(this);
  sizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
  Layout();
  sizer->Fit(this);
}

BodyTablePanel::BodyTablePanel(wxWindow* parent, const wxWindowID id, krb::BodyTable* block)
    : BodyTablePanelTemplate(parent, id), DepthTablePanel(nullptr), m_block(block)
{
}

void BodyTablePanel::show_columns()
{
  // The source's depth column lands on the track's from column.
  const auto from = unsigned(std::max(0, m_block->column_range().min));
  // With the depth in source column 3 and the track's from column at 1, the first shown source
  // column becomes 2, and 2 + 1 leads back to the depth. A depth column left of that is kept,
  // since the unsigned subtraction would wrap around.
  if (m_source.depth_column >= from) m_source.depth_column -= from;
  fill_grid();
}

void BodyTablePanel::fill_grid()
{
  // Holds back repainting until the method returns, so the rows, labels and marks appear together.
  wxGridUpdateLocker batch(m_grid);
  const krb::Table& source = m_source.table();
  const int columns = int(m_block->cols().sizes.size());
  const unsigned s = m_source.depth_column;
  const gx::IntRange pair = m_block->column_range();
  // Added in 64 bits, so a large column index can't wrap around and pass the bounds test below.
  const std::uint64_t f = std::uint64_t(s) + unsigned(std::max(0, pair.min));
  const std::uint64_t u = std::uint64_t(s) + unsigned(std::max(0, pair.max));
  // When the source lacks the from or to column there is nothing to test by, and every row from
  // first_row on is taken.
  const bool test = f < source.col_count() && u < source.col_count();
  const auto shown = [&](int c) { return std::uint64_t(s) + unsigned(c) < source.col_count(); };
  std::vector<unsigned> taken;
  // One number of the pair is enough, so half-filled rows still show in the preview, while rows
  // with neither, such as text headings, drop out.
  for (unsigned t = m_source.first_row; t < source.row_count(); ++t)
    if (!test || source.cell(unsigned(f), t).is_real() || source.cell(unsigned(u), t).is_real())
      taken.push_back(t);
  std::vector<int> shown_columns(std::size_t(std::max(columns, 0)), ctrl::TableView::NoColumn);
  // Track columns past the source's last one keep NoColumn. Once one column is out of range all
  // later ones are too, so the loop may stop there.
  for (int c = 0; c < columns && shown(c); ++c) shown_columns[std::size_t(c)] = int(s) + c;
  // Read in place: no cell, mark or colour of the last preview survives.
  m_grid->show_rows(source, std::move(taken), std::move(shown_columns));
  // A column without a source still gets a label, made from its index.
  for (int c = 0; c < columns; ++c)
    m_grid->SetColLabelValue(c, shown(c) ? wxString(m_source.names[s + unsigned(c)])
                                         : wxString(tbx::excel::Coord::i2a(std::uint32_t(c))));
  mark_column(m_grid, pair.min, _("From"));
  mark_column(m_grid, pair.max, _("To"));
  m_valid = m_grid->check_ranges(pair.min, pair.max);
  show_source_when_empty(*m_grid, source);
  size_columns(m_grid);
}

void BodyTablePanel::import_table()
{
  wxASSERT_MSG(m_valid, "m_valid");
  const gx::IntRange pair = m_block->column_range();
  auto& ranges = m_block->ranges();
  // The import replaces the track's rows; nothing of the old content is kept.
  ranges.clear();
  const double nan = std::nan("");
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const double from = m_grid->get_double(row, pair.min);
    const double to = m_grid->get_double(row, pair.max);
    // The preview also shows rows with only one depth, but an interval needs both, so these are
    // left out.
    if (std::isnan(from) || std::isnan(to)) continue;
    auto payload = std::make_unique<krb::TableRowRange>();
    // Every grid column is stored, from and to included, so a cell's index in the payload equals
    // its track column.
    for (int c = 0; c < m_grid->GetNumberCols(); ++c)
      payload->cells().push_back(m_grid->get_color_cell(row, c));
    // The chain takes the row only when the insertion succeeds.
    ranges.insert(gx::Range(from, to), gx::Range(nan, nan), payload.get());
    // Given up only after the insertion: if that throws, the unique_ptr still frees the row.
    payload.release();
  }
  // Done once after the loop, when all rows are in place.
  m_block->update();
  m_block->distribute();
}

}  // namespace editor::block::body::table
