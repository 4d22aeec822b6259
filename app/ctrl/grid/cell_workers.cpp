#include "ctrl/grid/cell_workers.h"

#include <wx/dc.h>
#include <wx/intl.h>

#include <gx/core/style.h>
#include <io/str.h>

#include "wx_colour.h"

namespace ctrl {

namespace {

constexpr int BestWidth = 80;
constexpr int BestHeight = 30;

}  // namespace

CellEnumEditor::CellEnumEditor(const std::vector<std::wstring>& choices, const bool with_none)
    : wxGridCellEnumEditor(wxString()), m_choices(choices), m_with_none(with_none)
{
  // The entries one by one: a choice may hold a comma (curve names come from files and
  // users), and a comma-joined parameter text would split it and shift the later indices.
  wxGridCellChoiceEditor::m_choices.clear();
  for (const std::wstring& choice : m_choices) wxGridCellChoiceEditor::m_choices.Add(choice);
  if (m_with_none) wxGridCellChoiceEditor::m_choices.Add(_("<None>"));
}

bool CellEnumEditor::EndEdit(const int row, const int col, const wxGrid* grid,
                             const wxString& oldval, wxString* newval)
{
  wxString text;
  const bool changed = wxGridCellEnumEditor::EndEdit(row, col, grid, oldval, &text);
  if (changed) {
    m_index = io::Str::to_int(text.ToStdWstring(), -1);
    if (m_index < 0 || static_cast<std::size_t>(m_index) >= m_choices.size()) text.clear();
    if (newval) *newval = text;
  }
  return changed;
}

void CellEnumEditor::ApplyEdit(const int row, const int col, wxGrid* grid)
{
  const bool chosen = m_index >= 0 && static_cast<std::size_t>(m_index) < m_choices.size();
  grid->GetTable()->SetValue(row, col, chosen ? wxString(io::Str::from_int(m_index)) : wxString());
}

wxGridCellEditor* CellEnumEditor::Clone() const
{
  return new CellEnumEditor(m_choices, m_with_none);
}

void CellEnumRenderer::Draw(wxGrid& grid, wxGridCellAttr& /*attr*/, wxDC& dc, const wxRect& rect,
                            const int row, const int col, bool /*isSelected*/)
{
  wxString text = grid.GetCellValue(row, col);
  const int i = io::Str::to_int(text.ToStdWstring(), -1);
  if (i >= 0 && static_cast<std::size_t>(i) < m_choices.size()) text = m_choices[i];
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rect);
  dc.DrawText(text, rect.x, rect.y);
}

wxSize CellEnumRenderer::GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int)
{
  return wxSize(BestWidth, BestHeight);
}

wxGridCellRenderer* CellEnumRenderer::Clone() const
{
  return new CellEnumRenderer(m_choices);
}

void CellColorRenderer::Draw(wxGrid& grid, wxGridCellAttr& /*attr*/, wxDC& dc, const wxRect& rect,
                             const int row, const int col, bool /*isSelected*/)
{
  const gx::Color c =
      gx::Color::from_string(grid.GetCellValue(row, col).ToStdWstring(), gx::Color::BLACK);
  const wxColour colour = to_wx(c);
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(rect);
}

wxSize CellColorRenderer::GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int)
{
  return wxSize(BestWidth, BestHeight);
}

wxGridCellRenderer* CellColorRenderer::Clone() const
{
  return new CellColorRenderer;
}

}  // namespace ctrl
