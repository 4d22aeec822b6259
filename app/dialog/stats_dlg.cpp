/*
 * Edits a list of curve and statistic pairs in a grid with one pair per row. set_columns fills the
 * rows and columns reads them back, both as indices into the two name lists made in the
 * constructor. After each cell change the handler drops rows without a curve and keeps one blank
 * row at the end for the next entry.
 */
#include "dialog/stats_dlg.h"

#include <string>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <gx/data/curve_stats.h>
#include <krb/curve/curve.h>

#include "ctrl/grid/enum_grid.h"
#include "dialog/form.h"
#include "dialog/form_grid.h"
#include "entry_point.h"

namespace dialog {

namespace {

// These must follow the order of the add_column calls in the constructor.
constexpr int CurveColumn = 0;
constexpr int StatColumn = 1;
// The constructor casts 0 to 5 to the statistic type, so a row's index is also the type's value.
constexpr int StatCount = 6;

}  // namespace

StatsDlgTemplate::StatsDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  m_grid = new ctrl::EnumGrid(this, wxID_ANY);
  m_grid->CreateGrid(0, 0);
  m_grid->EnableEditing(true);
  style_form_grid(*m_grid, 30);
  top->Add(m_grid, 1, wxALL | wxEXPAND, Border);

  add_ok_cancel(this, *top);

  set_form_sizer(*this, top, FormSize::Keep);
}

wxBEGIN_EVENT_TABLE(StatsDlg, StatsDlgTemplate)
  EVT_GRID_CELL_CHANGED(StatsDlg::on_cell_changed)
wxEND_EVENT_TABLE()

StatsDlg::StatsDlg(const krb::BodyCurves::Curves& curves)
    : StatsDlgTemplate(nullptr, wxID_ANY, _("Export columns"))
{
  std::vector<std::wstring> names;
  for (const krb::curve::Curve& curve : curves) names.push_back(curve.name());
  m_grid->add_column(_("Curve"), names, true);
  std::vector<std::wstring> stats;
  for (int type = 0; type < StatCount; ++type)
    stats.push_back(gx::CurveStats::get_name(static_cast<gx::CurveStats::Type>(type)));
  m_grid->add_column(_("Parameter"), stats, false);
  m_grid->SetColSize(CurveColumn, 150);
  m_grid->SetColSize(StatColumn, 80);
}

void StatsDlg::set_columns(const std::vector<Column>& columns)
{
  // Makes on_cell_changed return at once while rows are being filled; otherwise a change event
  // could add a blank row between two columns.
  updating = true;
  for (const Column& column : columns) {
    m_grid->append_row();
    const int row = m_grid->GetNumberRows() - 1;
    m_grid->set_index(row, CurveColumn, column.first);
    m_grid->set_index(row, StatColumn, column.second);
  }
  add_empty_row();
  updating = false;
}

// Rows without a curve are skipped, so the blank last row never reaches the caller: rows (2, 1)
// and (-1, 0) give just (2, 1).
std::vector<StatsDlg::Column> StatsDlg::columns() const
{
  std::vector<Column> result;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const int curve = m_grid->get_index(row, CurveColumn);
    if (curve < 0) continue;
    result.emplace_back(curve, m_grid->get_index(row, StatColumn));
  }
  return result;
}

void StatsDlg::add_empty_row()
{
  m_grid->append_row();
  m_grid->set_index(m_grid->GetNumberRows() - 1, StatColumn, 0);
}

// With curves 0, -1, 2, -1 the loop starts at row 2, deletes row 1 and leaves 0, 2, -1. The last
// row is outside the loop; once it gets a curve, a new blank row follows it.
void StatsDlg::on_cell_changed(wxGridEvent& /*event*/)
{
  guarded([&] {
    if (updating) return;
    if (m_grid->GetNumberRows() == 0) {
      add_empty_row();
      return;
    }
    // Upwards, so a deletion leaves the rows still to visit where they are.
    for (int row = m_grid->GetNumberRows() - 2; row >= 0; --row)
      if (m_grid->get_index(row, CurveColumn) < 0) m_grid->DeleteRows(row, 1);
    if (m_grid->get_index(m_grid->GetNumberRows() - 1, CurveColumn) >= 0) add_empty_row();
  });
}

}  // namespace dialog
