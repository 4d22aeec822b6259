/*
 * Maps the columns of a source table to curves, previews the mapping in a grid and builds the
 * curves from that grid. A change of mode refills the column list, then the grid, and a changed
 * check mark refills the grid alone; each refill ends in validation, which sets m_valid.
 * import_table reads the grid and its labels, not the source, so it depends on the last refill and
 * may run only while m_valid is true. The mode in m_source.ranges decides whether one or two
 * leading columns hold depths, and every column index follows from it.
 */
#include "editor/block/body/curves/import_panel.h"

#include <cmath>
#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/debug.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <gx/core/geometry.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>

#include "ctrl/grid/grid.h"
#include "dialog/table/preview.h"

namespace editor::block::body::curves {

using dialog::table::make_preview_grid;
using dialog::table::show_source_when_empty;
using dialog::table::size_columns;

namespace {

}  // namespace

BodyCurvesPanelTemplate::BodyCurvesPanelTemplate(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL, wxEmptyString)
{
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  m_grid = make_preview_grid(this);
  left->Add(m_grid, 1, wxEXPAND | wxALL, 5);
  m_add_data = new wxCheckBox(this, wxID_ANY, _("Add to existing data"));
  left->Add(m_add_data, 0, wxALL, 5);
  row->Add(left, 1, wxEXPAND, 0);

  auto* right = new wxBoxSizer(wxVERTICAL);
  const wxString modes[] = {_("Diagrams"), _("Histograms")};
  m_load = new wxRadioBox(this, wxID_ANY, _("Load"), wxDefaultPosition, wxDefaultSize,
                          WXSIZEOF(modes), modes, 1, wxRA_SPECIFY_COLS);
  m_load->SetSelection(0);
  right->Add(m_load, 0, wxEXPAND | wxALL, 5);
  m_columns = new wxCheckListBox(this, wxID_ANY);
  right->Add(m_columns, 1, wxEXPAND | wxALL, 5);
  row->Add(right, 0, wxEXPAND | wxALL, 5);

  SetSizer(row);
  Layout();
  // Bound last, when all controls exist, since the handlers reach the derived panel, which works
  // on the list and the grid together.
  m_load->Bind(wxEVT_RADIOBOX, &BodyCurvesPanelTemplate::load_changed, this);
  m_columns->Bind(wxEVT_CHECKLISTBOX, &BodyCurvesPanelTemplate::column_checked, this);
}

BodyCurvesPanelTemplate::~BodyCurvesPanelTemplate()
{
  // The derived panel is already destroyed here and on_load_changed is pure virtual again. The
  // child controls live on until the wxWindow base goes, so no event of theirs may still find
  // these handlers.
  m_load->Unbind(wxEVT_RADIOBOX, &BodyCurvesPanelTemplate::load_changed, this);
  m_columns->Unbind(wxEVT_CHECKLISTBOX, &BodyCurvesPanelTemplate::column_checked, this);
}

// The template must stay the first base class: it creates m_load, which is then passed to
// DepthTablePanel.
BodyCurvesPanel::BodyCurvesPanel(wxWindow* parent, const wxWindowID id, krb::BodyCurves* block)
    : BodyCurvesPanelTemplate(parent, id), DepthTablePanel(m_load), m_block(block)
{
}

void BodyCurvesPanel::show_columns()
{
  // The list comes first because fill_grid takes the value columns from its check marks.
  fill_column_list();
  fill_grid();
}

void BodyCurvesPanel::fill_column_list()
{
  wxWindowUpdateLocker freeze(m_columns);
  m_columns->Clear();
  // Value columns start after the depth column, or after the from/to pair. With the depth in
  // column 0, item 0 stands for column 1 for diagrams and column 2 for histograms.
  const unsigned first = m_source.depth_column + (m_source.ranges ? 2 : 1);
  for (unsigned c = first; c < m_source.names.size(); ++c) {
    const int item = m_columns->Append(wxString(m_source.names[c]));
    // Each new item starts checked, so refilling the list discards the user's earlier choice.
    m_columns->Check(unsigned(item));
  }
}

void BodyCurvesPanel::fill_grid()
{
  // Must be reset before validate, which returns early on a grid that is too small and leaves the
  // flag as it finds it.
  m_valid = false;
  wxGridUpdateLocker batch(m_grid);
  const int depth = int(m_source.depth_column);
  const int skip = m_source.ranges ? 2 : 1;
  wxVector<int> key;
  key.push_back(depth);
  if (m_source.ranges) key.push_back(depth + 1);
  wxVector<int> value;
  // Turns a list position back into a source column, the reverse of the offset in
  // fill_column_list; the two must change together. With depth column 1 and ranges, item 0 is
  // column 0 + 1 + 2 = 3.
  for (unsigned k = 0; k < m_columns->GetCount(); ++k)
    if (m_columns->IsChecked(k)) value.push_back(int(k) + depth + skip);
  const ctrl::Grid::Filter every_cell;
  if (m_grid->set_table_columns(m_source.table(), key, value, m_source.first_row, every_cell)) {
    m_grid->set_column_labels(m_source.names, key, value);
    m_source.mark_columns(m_grid, wxString());
  }
  // Checked before show_source_when_empty gets the grid, so that the result refers to the mapped
  // columns.
  validate();
  show_source_when_empty(*m_grid, m_source.table());
  size_columns(m_grid);
}

void BodyCurvesPanel::validate()
{
  const int rows = m_grid->GetNumberRows();
  const int columns = m_grid->GetNumberCols();
  const int first_value = m_source.ranges ? 2 : 1;
  // One from/to row is enough for a histogram, while a diagram needs two depths. The column
  // minimum is the depth columns plus one value column.
  if (m_source.ranges) {
    if (rows < 1 || columns < 3) return;
    m_valid = m_grid->check_ranges(0, 1);
  } else {
    if (rows < 2 || columns < 2) return;
    m_valid = m_grid->check_increasing(0);
  }
  // The loop goes on after a failure so that check_numbers runs on every value column, not just up
  // to the first bad one.
  for (int c = first_value; c < columns; ++c)
    if (!m_grid->check_numbers(c)) m_valid = false;
}

std::vector<double> BodyCurvesPanel::column_numbers(const int column) const
{
  const int rows = m_grid->GetNumberRows();
  std::vector<double> values(std::size_t(rows), gx::NaN);
  for (int r = 0; r < rows; ++r) values[std::size_t(r)] = m_grid->get_double(r, column);
  return values;
}

double BodyCurvesPanel::depth_step() const
{
  return depth_step(column_numbers(0));
}

double BodyCurvesPanel::depth_step(const std::vector<double>& depths)
{
  const std::size_t rows = depths.size();
  if (rows < 2) return gx::NaN;
  // The first difference is the measure for all later ones: 0, 0.5, 1.0 gives 0.5, while 0, 0.5,
  // 1.5 gives NaN. Two rows always yield their difference.
  const double step = depths[1] - depths[0];
  for (std::size_t i = 2; i < rows; ++i) {
    const double d = depths[i] - depths[i - 1];
    if (!gx::same(step, d)) return gx::NaN;
  }
  return step;
}

void BodyCurvesPanel::import_table()
{
  wxASSERT_MSG(m_valid, "m_valid");
  auto& curves = m_block->curves();
  // Without the check mark the track's present curves are dropped before the new ones are built.
  if (!m_add_data->IsChecked()) curves.clear();
  const int rows = m_grid->GetNumberRows();
  const int columns = m_grid->GetNumberCols();
  // Value columns carry no caption: the label is the source column's name.
  const auto name_of = [&](int c) { return m_grid->GetColLabelValue(c).ToStdWstring(); };
  if (m_source.ranges) {
    // The depth columns are read once for every curve.
    const std::vector<double> from = column_numbers(0);
    const std::vector<double> to = column_numbers(1);
    for (int c = 2; c < columns; ++c) {
      auto curve = std::make_unique<krb::curve::Histogramm>(name_of(c));
      auto& data = curve->edit_data();
      for (int r = 0; r < rows; ++r) {
        // Empty and "-" cells leave a gap in a histogram.
        const double v = m_grid->get_double(r, c);
        if (std::isnan(v)) continue;
        data.add({gx::Range(from[std::size_t(r)], to[std::size_t(r)]), v});
      }
      curve->arrange();
      // The unique_ptr frees a half-built curve if filling it throws; only a finished and arranged
      // one is handed to the track's list.
      curves.push_back(curve.release());
    }
    return;
  }
  const std::vector<double> depths = column_numbers(0);
  // Worked out once from the shared depth column, so all the curves of one import are of the same
  // kind: step diagrams for a constant step, depth/value diagrams for NaN.
  const double step = depth_step(depths);
  for (int c = 1; c < columns; ++c) {
    std::unique_ptr<krb::curve::Curve> made;
    if (std::isnan(step)) {
      auto curve = std::make_unique<krb::curve::DDiagramm>(name_of(c));
      auto& data = curve->edit_data();
      // Unlike in a histogram, a row without a number is not skipped but goes in as NaN; trim runs
      // once all rows are in.
      for (int r = 0; r < rows; ++r) data.insert(depths[std::size_t(r)], m_grid->get_double(r, c));
      data.trim();
      made = std::move(curve);
    } else {
      auto curve = std::make_unique<krb::curve::SDiagramm>(name_of(c), step);
      auto& data = curve->edit_data();
      for (int r = 0; r < rows; ++r) data.add(depths[std::size_t(r)], m_grid->get_double(r, c));
      data.trim();
      made = std::move(curve);
    }
    made->arrange();
    curves.push_back(made.release());
  }
}

void BodyCurvesPanel::on_load_changed(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] {
    // The mode has to be set before the refill, since it shifts the first value column and with it
    // the meaning of each list item.
    m_source.ranges = m_load->GetSelection() == 1;
    fill_column_list();
    fill_grid();
  });
}

void BodyCurvesPanel::on_column_checked(wxCommandEvent& /*event*/)
{
  // The list is left alone here: refilling it would check every item again and undo the click
  // being handled.
  reload_panel(this, [&] { fill_grid(); });
}

}  // namespace editor::block::body::curves
