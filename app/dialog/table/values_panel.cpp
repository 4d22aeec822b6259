/*
 * Turns a source table into named values and hands them over on request. set_table runs
 * find_pairs, which gathers the recognised pairs in m_pairs, and then fills the grid from either
 * those pairs or the raw cells. is_valid and import_table look at m_pairs, so both answer for the
 * last table passed to set_table. The target values serve as the dictionary of known names during
 * the search and change only in import_table.
 */
#include "dialog/table/values_panel.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <io/str.h>

#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/table/block_panels.h"
#include "dialog/table/utils.h"

namespace dialog::table {

namespace {

// A cell of underscores only: a blank to fill in on a form, no value.
bool is_blank_line(const std::wstring& text)
{
  // The empty test is needed because find_first_not_of returns npos for an empty text too: ___ is
  // a blank, _a and an empty cell are not.
  return !text.empty() && text.find_first_not_of(L'_') == std::wstring::npos;
}

}  // namespace

ValuesPanelTemplate::ValuesPanelTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  SetMinSize(wxSize(400, 300));
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_grid = make_preview_grid(this);
  m_grid->SetSelectionMode(wxGrid::wxGridSelectCells);
  m_grid->SetColLabelSize(30);
  m_grid->EnableDragColSize(false);
  column->Add(m_grid, 1, wxEXPAND | wxALL, Border);
  m_add = new wxCheckBox(this, wxID_ANY, _("Add to existing data"));
  m_add->SetValue(true);
  column->Add(m_add, 0, wxALL, Border);
  SetSizer(column);
  Layout();
  column->Fit(this);
  // Bound last: Layout and Fit above can resize the panel while on_size is still pure virtual.
  Bind(wxEVT_SIZE, &ValuesPanelTemplate::on_size, this);
}

ValuesPanelTemplate::~ValuesPanelTemplate()
{
  Unbind(wxEVT_SIZE, &ValuesPanelTemplate::on_size, this);
}

ValuesPanel::ValuesPanel(wxWindow* parent, const int id, krb::KeyValues* values)
    : ValuesPanelTemplate(parent, id), m_values(values)
{
  m_grid->SetRowLabelSize(0);
}

bool ValuesPanel::is_valid() const
{
  return !m_pairs.pairs().empty();
}

void ValuesPanel::find_pairs(const krb::Table& table)
{
  // Cleared before the size check, so a table too small to hold a pair does not keep the pairs of
  // the previous one.
  m_pairs = krb::KeyValues();
  if (table.col_count() < 2 || table.row_count() == 0) return;
  for (const krb::Table::Row& row : table.rows) {
    // Declared per row, so a name left without a value at the end of a row cannot take a cell of
    // the next.
    std::wstring name;
    for (const krb::ColorCell& cell : row) {
      if (cell.text.empty()) continue;
      // In a row Well, ___, 5, Area with Well known, Well becomes the name, ___ is passed over, 5
      // is stored, and the cleared name makes Area a candidate name. While a name waits, the next
      // usable cell is its value even if that cell is a known name itself.
      if (name.empty()) {
        if (m_values->get_index(cell.text) != krb::KeyValues::npos) name = cell.text;
      } else if (!is_blank_line(cell.text)) {
        m_pairs.set_value(name, cell.text);
        name.clear();
      }
    }
  }
}

void ValuesPanel::set_table(const krb::Table& table)
{
  const wxGridUpdateLocker batch(m_grid);
  find_pairs(table);
  const wxFont font = m_grid->GetDefaultCellFont();
  if (m_pairs.pairs().empty()) {
    m_grid->resize(static_cast<int>(table.col_count()), static_cast<int>(table.row_count()));
    for (unsigned c = 0; c < table.col_count(); ++c)
      m_grid->SetColLabelValue(static_cast<int>(c), io::Str::from_int(c + 1));
    // Both branches set colour and font cell by cell, so the look does not depend on what an
    // earlier table left in the grid.
    const wxColour grey(127, 127, 127, 255);
    for (unsigned r = 0; r < table.row_count(); ++r)
      for (unsigned c = 0; c < table.col_count(); ++c) {
        const int row = static_cast<int>(r);
        const int col = static_cast<int>(c);
        m_grid->SetCellValue(row, col, table.cell(c, r).text.str());
        m_grid->SetCellTextColour(row, col, grey);
        m_grid->SetCellFont(row, col, font);
      }
  } else {
    const auto& pairs = m_pairs.pairs();
    m_grid->resize(2, static_cast<int>(pairs.size()));
    m_grid->SetColLabelValue(0, _("Parameter"));
    m_grid->SetColLabelValue(1, _("Value"));
    const wxFont bold = font.Bold();
    const wxColour black(0, 0, 0, 255);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const int row = static_cast<int>(i);
      m_grid->SetCellValue(row, 0, pairs[i].first);
      m_grid->SetCellValue(row, 1, pairs[i].second);
      for (int col = 0; col < 2; ++col) {
        m_grid->SetCellTextColour(row, col, black);
        m_grid->SetCellFont(row, col, bold);
      }
    }
  }
  m_grid->fit_columns();
}

void ValuesPanel::import_table()
{
  krb::KeyValues fresh;
  for (const auto& [name, value] : m_pairs.pairs()) fresh.set_value(name, value);
  if (!m_add->GetValue()) *m_values = krb::KeyValues();
  m_values->append(fresh);
}

void ValuesPanel::on_size(wxSizeEvent& event)
{
  m_grid->fit_columns();
  // Without Skip the event would end here and the panel's own sizer layout would not run.
  event.Skip();
}

wxWindow* make_values_panel(wxWindow* parent, krb::KeyValues& values)
{
  return new ValuesPanel(parent, ID_BLOCK_PANEL, &values);
}

}  // namespace dialog::table
