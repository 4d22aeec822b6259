#include "ctrl/grid/enum_grid.h"

#include <io/str.h>

#include "ctrl/grid/cell_workers.h"

namespace ctrl {

EnumGrid::EnumGrid(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const long style)
    : wxGrid(parent, id, pos, size, style)
{
}

EnumGrid::~EnumGrid()
{
  for (CellEnumEditor* editor : m_editors) editor->DecRef();
}

void EnumGrid::add_column(const wxString& label, const std::vector<std::wstring>& choices,
                          const bool with_none)
{
  m_editors.reserve(m_editors.size() + 1);
  AppendCols(1);
  SetColLabelValue(GetNumberCols() - 1, label);
  m_editors.push_back(new CellEnumEditor(choices, with_none));
}

void EnumGrid::append_row()
{
  const int r = GetNumberRows();
  AppendRows(1);
  for (std::size_t i = 0; i < m_editors.size(); ++i) {
    const int column = static_cast<int>(i);
    SetCellEditor(r, column, m_editors[i]->Clone());
    SetCellRenderer(r, column, new CellEnumRenderer(m_editors[i]->choices()));
  }
}

void EnumGrid::set_index(const int row, const int column, const int index)
{
  SetCellValue(row, column, index < 0 ? wxString() : wxString(io::Str::from_int(index)));
}

int EnumGrid::get_index(const int row, const int column) const
{
  return io::Str::to_int(GetCellValue(row, column).ToStdWstring(), -1);
}

}  // namespace ctrl
