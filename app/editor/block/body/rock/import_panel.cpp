/*
 * Lets the user map a table of depths and rock codes onto a rock track, shows the outcome in a
 * preview grid, and imports it. show_columns fills the column list first, because its ticks decide
 * what fill_grid reads from m_source. The import reads the preview grid and not the source table,
 * so what fill_grid filtered or joined is what arrives. Tables of ranges pass through a staging
 * chain: their edges go into the track first, then their layers fill the intervals between those
 * edges.
 */
#include "editor/block/body/rock/import_panel.h"

#include <cmath>
#include <memory>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gx/core/geometry.h>
#include <gx/floating/ranges.h>
#include <krb/block/body_rock.h>
#include <krb/range/rock_range.h>
#include <krb/rock/layers.h>
#include <krb/rock/rock.h>

#include "action/rock.h"
#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/table/preview.h"

namespace editor::block::body::rock {

using dialog::Border;
using dialog::table::checked_items;
using dialog::table::clear_unknown_codes;
using dialog::table::make_load_box;
using dialog::table::make_preview_grid;
using dialog::table::merge_range_rows;
using dialog::table::range_rows_to_table;
using dialog::table::RangeRows;

namespace {

// Imported depths meet the column's edges within this much.
constexpr double EdgeTolerance = 0.01;

}  // namespace

BodyRockPanelTemplate::BodyRockPanelTemplate(wxWindow* parent, const wxWindowID id,
                                             const wxPoint& pos, const wxSize& size,
                                             const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  m_grid = make_preview_grid(this);
  left->Add(m_grid, 1, wxEXPAND | wxALL, Border);
  m_add_data = new wxCheckBox(this, wxID_ANY, _("Add to existing data"));
  m_add_data->SetValue(true);
  left->Add(m_add_data, 0, wxEXPAND | wxALL, Border);
  row->Add(left, 1, wxEXPAND);

  auto* right = new wxBoxSizer(wxVERTICAL);
  m_load = make_load_box(this);
  right->Add(m_load, 0, wxEXPAND | wxALL, Border);
  m_known_only = new wxCheckBox(this, wxID_ANY, _("Only known codes"));
  m_known_only->SetValue(true);
  right->Add(m_known_only, 0, wxALL, Border);
  m_join = new wxCheckBox(this, wxID_ANY, _("Join ranges"));
  m_join->SetValue(true);
  right->Add(m_join, 0, wxALL, Border);
  m_columns_label = new wxStaticText(this, wxID_ANY, _("From columns"));
  m_columns_label->Wrap(-1);
  right->Add(m_columns_label, 0, wxALL, Border);
  m_columns = new wxCheckListBox(this, wxID_ANY);
  right->Add(m_columns, 1, wxEXPAND | wxALL, Border);
  row->Add(right, 0, wxEXPAND);

  SetSizer(row);
  Layout();
  row->Fit(this);

  m_load->Bind(wxEVT_RADIOBOX, &BodyRockPanelTemplate::on_load_changed, this);
  m_known_only->Bind(wxEVT_CHECKBOX, &BodyRockPanelTemplate::on_options_changed, this);
  m_join->Bind(wxEVT_CHECKBOX, &BodyRockPanelTemplate::on_options_changed, this);
  m_columns->Bind(wxEVT_CHECKLISTBOX, &BodyRockPanelTemplate::on_options_changed, this);
}

// The child controls are deleted later, by the wxWindow base, so the handlers are unbound while
// this part of the object still exists.
BodyRockPanelTemplate::~BodyRockPanelTemplate()
{
  m_load->Unbind(wxEVT_RADIOBOX, &BodyRockPanelTemplate::on_load_changed, this);
  m_known_only->Unbind(wxEVT_CHECKBOX, &BodyRockPanelTemplate::on_options_changed, this);
  m_join->Unbind(wxEVT_CHECKBOX, &BodyRockPanelTemplate::on_options_changed, this);
  m_columns->Unbind(wxEVT_CHECKLISTBOX, &BodyRockPanelTemplate::on_options_changed, this);
}

// DepthTablePanel takes m_load, which the template's constructor creates, so the template must
// come first among the bases; the class declaration sets that order, not this list.
BodyRockPanel::BodyRockPanel(wxWindow* parent, const int id, krb::BodyRock* block)
    : BodyRockPanelTemplate(parent, id), DepthTablePanel(m_load), m_block(block)
{
}

void BodyRockPanel::show_columns()
{
  fill_column_list();
  fill_grid();
}

void BodyRockPanel::fill_column_list()
{
  const bool ranges = m_source.ranges;
  m_known_only->Enable(ranges);
  m_join->Enable(ranges);
  m_columns->Enable(ranges);
  m_columns->Clear();
  if (!ranges) return;
  // The two depth columns are left out, so item 0 of the list is column depth_column + 2: with
  // depth_column 1 it is column 3. The names need an entry for each column listed, as at() throws
  // otherwise.
  for (unsigned column = m_source.depth_column + 2; column < m_source.table().col_count();
       ++column) {
    const int item = m_columns->Append(m_source.names.at(column));
    m_columns->Check(static_cast<unsigned>(item), column_has_known_code(column));
  }
}

// One recognised cell in any row is enough, including rows before first_row. Without a rock on the
// block lookup_code finds nothing, so no column starts ticked.
bool BodyRockPanel::column_has_known_code(const unsigned column) const
{
  if (column >= m_source.table().col_count()) return false;
  for (unsigned row = 0; row < m_source.table().row_count(); ++row)
    if (lookup_code(m_source.table().cell(column, row).text)) return true;
  return false;
}

const krb::rock::Glyph* BodyRockPanel::lookup_code(const std::wstring& text) const
{
  const krb::rock::Rock* rock = static_cast<const krb::BodyRock*>(m_block)->rock();
  if (!rock) return nullptr;
  // Glyphs are searched before codes, so a text that matches both gives the glyph found by
  // find_glyph.
  if (const krb::rock::Glyph* glyph = rock->find_glyph(text)) return glyph;
  return rock->find_code(text);
}

void BodyRockPanel::fill_grid()
{
  const unsigned depth = m_source.depth_column;
  wxVector<int> key(1, static_cast<int>(depth));
  wxVector<int> values;
  if (m_source.ranges) {
    key.push_back(static_cast<int>(depth + 1));
    std::vector<int> relative;
    for (const int item : checked_items(*m_columns)) {
      // The same column is counted in two ways: relative to the depth column for read_range_rows,
      // and from the table's start for the labels. With depth_column 1, item 0 is 2 in relative
      // and 3 in values.
      relative.push_back(2 + item);
      values.push_back(static_cast<int>(depth) + 2 + item);
    }
    RangeRows rows = read_range_rows(m_source, relative);
    const krb::rock::Rock* rock = static_cast<const krb::BodyRock*>(m_block)->rock();
    // Unknown codes are cleared before the join, so that rows are joined by what is left in them.
    // Without a rock the filter is skipped even when its box is ticked.
    if (rock && m_known_only->GetValue()) clear_unknown_codes(rows, *rock);
    if (m_join->GetValue()) merge_range_rows(rows);
    m_grid->resize(0, 0);
    m_grid->set_table(range_rows_to_table(rows), false);
  } else {
    m_grid->set_table_columns(m_source.table(), key, {}, m_source.first_row, ctrl::Grid::Filter());
  }
  m_grid->set_column_labels(m_source.names, key, values);
  m_source.mark_columns(m_grid, _("Rock"));
  m_valid = finish_preview(*m_grid, m_source);
}

void BodyRockPanel::on_load_changed(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] {
    m_source.ranges = m_load->GetSelection() == 1;
    // Refilling the list sets its ticks anew from the known codes. on_options_changed therefore
    // refills only the grid, or each click on a column would be undone.
    fill_column_list();
    fill_grid();
  });
}

void BodyRockPanel::on_options_changed(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] { fill_grid(); });
}

void BodyRockPanel::import_table()
{
  // The caller must import only after a preview that finish_preview accepted; the assertion merely
  // states this and disappears where wxWidgets debug checks are compiled out.
  wxASSERT_MSG(m_valid, "m_valid");
  gx::floating::Ranges& ranges = m_block->ranges();
  if (!m_add_data->GetValue()) ranges.clear();
  int unknown = 0;
  if (m_source.ranges)
    unknown = import_ranges();
  else
    import_edges();
  m_block->update();
  ranges.undistribute();
  ranges.distribute();
  m_block->spread_glyphs();
  // The count is of cells, not of distinct codes, and it stays 0 when only edges were imported, so
  // the replacement is not started then.
  if (unknown >= 1 && m_block->rock()) action::replace_rock_codes(*m_block);
}

void BodyRockPanel::add_edge(const double depth)
{
  gx::floating::Ranges& ranges = m_block->ranges();
  // An edge already within the tolerance is kept at its own depth: with one at 9.995, an imported
  // 10 adds nothing.
  if (!ranges.find_edge_value(depth, EdgeTolerance)) ranges.insert(depth, nullptr);
}

void BodyRockPanel::import_edges()
{
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const double depth = m_grid->get_double(row, 0);
    if (!std::isnan(depth)) add_edge(depth);
  }
}

int BodyRockPanel::import_ranges()
{
  // The rows are gathered in a chain of their own, so the track is not touched until the whole
  // grid has been read.
  gx::floating::Ranges staging;
  int unknown = 0;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const double from = m_grid->get_double(row, 0);
    const double to = m_grid->get_double(row, 1);
    krb::rock::Layers layers;
    for (int column = 2; column < m_grid->GetNumberCols(); ++column) {
      const std::wstring text = m_grid->get_text(row, column);
      if (text.empty()) continue;
      if (const krb::rock::Glyph* glyph = lookup_code(text)) {
        // A recognised text is stored under its glyph's name, whichever lookup found it; an
        // unrecognised one is kept as written and counted for import_table.
        layers.append(krb::rock::Layer(glyph->name()));
      } else {
        layers.append(krb::rock::Layer(text));
        ++unknown;
      }
    }
    std::unique_ptr<krb::RockRange> payload;
    // A row without codes is staged with no payload: it brings its interval but no layers, and the
    // cast in the last loop passes over it.
    if (!layers.empty()) {
      payload = std::make_unique<krb::RockRange>();
      payload->layers() = layers;
    }
    staging.insert(gx::Range{from, to}, gx::Range{gx::NaN, gx::NaN}, payload.get());
    payload.release();  // the staging chain owns it now
  }
  // All edges go in before any layers, because apply_layers fills only intervals lying wholly
  // within the imported range; a wider one not yet split would be left out.
  for (gx::floating::Iterator<gx::floating::Edge> edge(staging.first_edge()); edge; ++edge)
    add_edge(edge->value());
  for (gx::floating::Iterator<gx::floating::Range> range(staging.first_range()); range; ++range)
    if (const auto* rock = dynamic_cast<const krb::RockRange*>(range->data()))
      apply_layers(range->min(), range->max(), rock->layers());
  return unknown;
}

void BodyRockPanel::apply_layers(const double from, const double to,
                                 const krb::rock::Layers& layers)
{
  // The column's edges met the imported depths within the edge tolerance, so the intervals
  // between them are compared with it too: an edge at 9.995 stands for an imported 10.
  for (gx::floating::Iterator<gx::floating::Range> range(m_block->ranges().first_range()); range;
       ++range) {
    // For an import from 10 to 20 over edges at 0, 9.995, 15, 20 and 30, the interval from 0 is
    // skipped, those from 9.995 and 15 are filled, and the one ending at 30 stops the loop.
    // Stopping there relies on the ranges running in depth order.
    if (range->min() < from - EdgeTolerance) continue;
    if (range->max() > to + EdgeTolerance) break;
    // Layers already in the interval stay and the imported ones follow them. An interval with no
    // rock payload gets a new one with its own copy of the layers, since one import may fill
    // several intervals.
    if (auto* rock = dynamic_cast<krb::RockRange*>(range->data())) {
      rock->layers().append(layers);
    } else {
      auto payload = std::make_unique<krb::RockRange>();
      payload->layers() = layers;
      range->set(payload.release());
    }
  }
}

}  // namespace editor::block::body::rock
