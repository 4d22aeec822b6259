/*
 * Maps a loaded table onto a text track and writes the preview grid's rows into it. The grid is
 * the link between the two halves: the load choice and the ticked columns decide its columns, and
 * the importers read only the grid, by column position. Depths therefore have to come first, one
 * column for edges or two for intervals, with the texts after them. Each change of the controls
 * refills the grid and renews m_valid, which must hold before import_table is called.
 */
#include "editor/block/body/text/import_panel.h"

#include <memory>

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gx/core/geometry.h>
#include <gx/floating/ranges.h>
#include <gx/fmt/html.h>
#include <io/str.h>
#include <krb/block/body_text.h>
#include <krb/range/text_range.h>

#include "ctrl/check_list_box.h"
#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/table/preview.h"

namespace editor::block::body::text {

using dialog::Border;
using dialog::table::checked_items;
using dialog::table::make_load_box;
using dialog::table::make_preview_grid;

BodyTextPanelTemplate::BodyTextPanelTemplate(wxWindow* parent, const wxWindowID id,
                                             const wxPoint& pos, const wxSize& size,
                                             const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_grid = make_preview_grid(this);
  row->Add(m_grid, 1, wxEXPAND | wxALL, Border);

  auto* right = new wxBoxSizer(wxVERTICAL);
  m_load = make_load_box(this);
  right->Add(m_load, 0, wxEXPAND | wxALL, Border);
  m_columns_label = new wxStaticText(this, wxID_ANY, _("Load text from"));
  m_columns_label->Wrap(-1);
  right->Add(m_columns_label, 0, wxEXPAND | wxALL, Border);
  m_columns = new ctrl::CheckListBox(this, ID_COLUMNS);
  right->Add(m_columns, 1, wxEXPAND | wxALL, Border);
  m_description = new wxCheckBox(this, wxID_ANY, _("Create description"));
  right->Add(m_description, 0, wxEXPAND | wxALL, Border);
  row->Add(right, 0, wxEXPAND);

  SetSizer(row);
  Layout();
  row->Fit(this);

  m_load->Bind(wxEVT_RADIOBOX, &BodyTextPanelTemplate::on_load_changed, this);
  // Bound after the list's own rule, so it comes first; the panel runs that rule itself.
  m_columns->Bind(wxEVT_CHECKLISTBOX, &BodyTextPanelTemplate::on_column_checked, this);
}

// The child controls are destroyed later, by the window base class, so they are unbound while this
// part still exists; the handlers are pure virtual at this level.
BodyTextPanelTemplate::~BodyTextPanelTemplate()
{
  m_load->Unbind(wxEVT_RADIOBOX, &BodyTextPanelTemplate::on_load_changed, this);
  m_columns->Unbind(wxEVT_CHECKLISTBOX, &BodyTextPanelTemplate::on_column_checked, this);
}

// The template base is built first, so m_load already exists when it is passed to DepthTablePanel.
BodyTextPanel::BodyTextPanel(wxWindow* parent, const int id, krb::BodyText* block)
    : BodyTextPanelTemplate(parent, id), DepthTablePanel(m_load), m_block(block)
{
}

// The order matters: the grid is filled from the ticks, so the list and its check mode must be
// settled before it.
void BodyTextPanel::show_columns()
{
  fill_column_list();
  update_options();
  fill_grid();
}

void BodyTextPanel::fill_column_list()
{
  m_columns->Clear();
  for (const std::wstring& name : m_source.names) {
    const int item = m_columns->Append(name);
    if (io::Str::equal_nocase(name, m_block->name())) m_columns->Check(static_cast<unsigned>(item));
  }
  if (m_columns->checked_count() == 0) {
    // With no column named like the track, the first one after the depths is ticked: for depth
    // column 0 that is 2 with intervals and 1 with edges. A table too short for it gets no tick.
    const unsigned next = m_source.depth_column + (m_source.ranges ? 2 : 1);
    if (next < m_columns->GetCount()) m_columns->Check(next);
  }
  if (m_source.ranges) return;
  // Edges take one text: entering single-check mode keeps only the first tick.
  m_columns->set_single(false);
  m_columns->set_single(true);
}

// Disabling the description box leaves its value as it is; only import_ranges reads it, so it has
// no effect on edges.
void BodyTextPanel::update_options()
{
  m_columns->set_single(!m_source.ranges);
  m_description->Enable(m_source.ranges);
}

void BodyTextPanel::fill_grid()
{
  const unsigned depth = m_source.depth_column;
  // Key columns go before text columns. Depth column 0 with intervals and ticks on 2 and 4 gives
  // source columns 0, 1, 2, 4, so the importers find texts from grid column 2 on.
  wxVector<int> key(1, static_cast<int>(depth));
  if (m_source.ranges) key.push_back(static_cast<int>(depth + 1));
  wxVector<int> texts;
  for (const int item : checked_items(*m_columns)) texts.push_back(item);
  if (m_grid->set_table_columns(m_source.table(), key, texts, m_source.first_row,
                                ctrl::Grid::Filter())) {
    m_grid->set_column_labels(m_source.names, key, texts);
    m_source.mark_columns(m_grid, _("Text"));
  }
  // Runs even when the grid refused the columns, so m_valid never keeps the result of an earlier
  // preview.
  m_valid = finish_preview(*m_grid, m_source);
}

void BodyTextPanel::on_load_changed(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] {
    // Set before the two calls below, since both read it to choose between one and two depth
    // columns.
    m_source.ranges = m_load->GetSelection() == 1;
    update_options();
    fill_grid();
  });
}

void BodyTextPanel::on_column_checked(wxCommandEvent& event)
{
  // The list's rule must settle the ticks before the grid reads them; Skip(false) then keeps the
  // event from reaching the list, where the rule would run a second time.
  m_columns->on_check(event);
  event.Skip(false);
  reload_panel(this, [&] {
    fill_grid();
    // Each tick change overwrites the box: two or more text columns turn the description on, one
    // or none turns it off.
    m_description->SetValue(m_columns->checked_count() > 1);
  });
}

void BodyTextPanel::import_table()
{
  // The assertion is a debug check only, so the caller has to make sure the preview is valid; the
  // importers clear the track before they read a row.
  wxASSERT_MSG(m_valid, "m_valid");
  if (m_source.ranges)
    import_ranges();
  else
    import_edges();
  m_block->update();
  m_block->distribute();
}

// A one-column grid gives edges with null data; a second column gives each edge a TextEdge, even
// for an empty text.
void BodyTextPanel::import_edges()
{
  wxASSERT_MSG(m_grid->GetNumberCols() >= 1 && m_grid->GetNumberCols() <= 2,
               "(m_grid->GetNumberCols() >= 1) && (m_grid->GetNumberCols() <= 2)");
  gx::floating::Ranges& ranges = m_block->ranges();
  ranges.clear();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    std::unique_ptr<krb::TextEdge> payload;
    if (m_grid->GetNumberCols() == 2) {
      payload = std::make_unique<krb::TextEdge>();
      // Edge texts are markup as typed.
      payload->set_text(m_grid->get_text(row, 1));
    }
    // The unique_ptr keeps the payload until insert returns, so an exception while the depth is
    // read still frees it; release must not move ahead of this call.
    ranges.insert(m_grid->get_double(row, 0), payload.get());
    payload.release();  // the chain owns it now
  }
}

void BodyTextPanel::import_ranges()
{
  wxASSERT_MSG(m_grid->GetNumberCols() >= 2, "m_grid->GetNumberCols() >= 2");
  gx::floating::Ranges& ranges = m_block->ranges();
  ranges.clear();
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const double to = m_grid->get_double(row, 1);
    const double from = m_grid->get_double(row, 0);
    // The description box is tested first, so it wins even without a text column; with neither,
    // the interval is inserted with null data.
    std::unique_ptr<gx::floating::RangeData> payload;
    if (m_description->GetValue())
      payload.reset(make_description(row));
    else if (m_grid->GetNumberCols() > 2)
      payload.reset(make_text_range(row));
    ranges.insert(gx::Range{from, to}, gx::Range{gx::NaN, gx::NaN}, payload.get());
    payload.release();  // the chain owns it now
  }
}

// Empty cells are dropped, so "clay", "" and "wet" give two texts, which make_text_range joins as
// "clay wet" with a single space.
std::vector<std::wstring> BodyTextPanel::row_texts(const int row) const
{
  std::vector<std::wstring> texts;
  for (int column = 2; column < m_grid->GetNumberCols(); ++column) {
    std::wstring text = m_grid->get_text(row, column);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

// The caller takes ownership of the returned object, as with make_description, which keeps the
// row's texts as separate entries.
gx::floating::RangeData* BodyTextPanel::make_text_range(const int row) const
{
  auto range = std::make_unique<krb::TextRange>();
  // Interval texts show as typed: "<" and "&" are no markup here.
  range->set_text(gx::fmt::Html::make_escaped(io::Str::join(row_texts(row), L" ")));
  return range.release();
}

gx::floating::RangeData* BodyTextPanel::make_description(const int row) const
{
  return new krb::SmartTextRange(row_texts(row), true);
}

}  // namespace editor::block::body::text
