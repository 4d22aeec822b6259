/*
 * Shows statistics of a track's curves over a depth range in a read-only grid. The template class
 * builds the grid and routes its double clicks. refresh() looks at the concrete type of handler
 * and either fills the grid through fill() and add_row() or empties and disables it. Rows are
 * deleted and built anew each time, so none is carried over from the interval before. When
 * refresh() runs, handler must be null or point to a live object.
 */
#include "pane/stats_pane.h"

#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <gx/data/curve_stats.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>

#include "editor/block/body/curves/range_handler.h"

namespace pane {
namespace {

// Column c shows the CurveStats::Type whose value is c, so this count and the order of the labels
// must follow that enum.
constexpr int Columns = 6;

}  // namespace

StatsPanelTemplate::StatsPanelTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, const long style)
    : wxPanel(parent, id, pos, size, style, wxEmptyString)
{
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  // The one starting row stays blank until the first refresh(), which deletes it on either path.
  m_grid->CreateGrid(1, Columns, wxGrid::wxGridSelectCells);
  m_grid->EnableEditing(false);
  m_grid->EnableGridLines(true);
  m_grid->SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
  m_grid->EnableDragGridSize(false);
  m_grid->SetMargins(0, 0);
  for (int c = 0; c < Columns - 1; ++c) m_grid->SetColSize(c, 80);
  m_grid->SetColSize(Columns - 1, 141);
  m_grid->EnableDragColMove(false);
  m_grid->EnableDragColSize(true);
  m_grid->SetColLabelSize(30);
  const wxString labels[Columns] = {_("Min"),   _("Max"),    _("Mean"),
                                    _("Sigma"), _("Median"), _("Mode")};
  for (int c = 0; c < Columns; ++c) m_grid->SetColLabelValue(c, labels[c]);
  m_grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  m_grid->EnableDragRowSize(false);
  m_grid->SetRowLabelSize(80);
  m_grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
  sizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
  Layout();
  // The base method is bound, but the call is virtual, so in a StatsPane the override runs. The
  // destructor has to name the same method and object for the unbinding to match.
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &StatsPanelTemplate::on_cell_dclick, this);
}

StatsPanelTemplate::~StatsPanelTemplate()
{
  m_grid->Unbind(wxEVT_GRID_CELL_LEFT_DCLICK, &StatsPanelTemplate::on_cell_dclick, this);
}

void StatsPanelTemplate::on_cell_dclick(wxGridEvent& event)
{
  event.Skip();
}

StatsPane::StatsPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const long style)
    : StatsPanelTemplate(parent, id, pos, size, style)
{
}

void StatsPane::on_cell_dclick(wxGridEvent&) {}

void StatsPane::refresh()
{
  // One repaint for the whole rebuild, also when a step throws.
  wxGridUpdateLocker batch(m_grid);
  // A null handler and a handler of another type both give null here and take the else branch.
  const auto* range = dynamic_cast<const editor::block::body::curves::RangeHandler*>(handler);
  if (range) {
    fill(*range->track, range->depth_range());
    m_grid->Enable(true);
  } else {
    m_grid->Enable(false);
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  }
}

void StatsPane::fill(const krb::BodyCurves& track, const gx::Range& depths)
{
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  gx::CurveStats stats;
  for (const krb::curve::Curve& curve : track.curves()) {
    // One stats object serves all the curves. A curve of none of these three kinds clears it, so
    // that the figures of the curve before are not listed under its name.
    if (const auto* s = dynamic_cast<const krb::curve::SDiagramm*>(&curve))
      stats.update(s->data(), depths);
    else if (const auto* d = dynamic_cast<const krb::curve::DDiagramm*>(&curve))
      stats.update(d->data(), depths);
    else if (const auto* h = dynamic_cast<const krb::curve::Histogramm*>(&curve))
      stats.update(h->data(), depths);
    else
      stats.clear();
    // A curve without a valid range gets no row, so a row's index can differ from the curve's
    // position in the track.
    if (stats.range.valid()) add_row(curve.name(), stats);
  }
}

void StatsPane::add_row(const std::wstring& label, const gx::CurveStats& stats)
{
  // The count before appending is the index of the new row: with 2 rows present, the new one is
  // row 2.
  const int row = m_grid->GetNumberRows();
  m_grid->AppendRows(1, false);
  m_grid->SetRowLabelValue(row, label);
  for (int c = 0; c < Columns; ++c)
    m_grid->SetCellValue(row, c, stats.get_value(static_cast<gx::CurveStats::Type>(c)));
}

}  // namespace pane
