#pragma once
// Cell editors and renderers of the choice and colour-rule grids: a choice editor that keeps
// its column's list (and an optional "<None>" entry), a renderer that shows a choice index as
// its text, and a renderer that fills a cell with the colour its text names.

#include <string>
#include <vector>

#include <wx/grid.h>

namespace ctrl {

class CellEnumEditor : public wxGridCellEnumEditor {
 public:
  CellEnumEditor(const std::vector<std::wstring>& choices, bool with_none);

  bool EndEdit(int row, int col, const wxGrid* grid, const wxString& oldval,
               wxString* newval) override;
  // The chosen index as decimal text, or the empty text for "<None>".
  void ApplyEdit(int row, int col, wxGrid* grid) override;
  wxGridCellEditor* Clone() const override;

  const std::vector<std::wstring>& choices() const { return m_choices; }

 private:
  std::vector<std::wstring> m_choices;
  bool m_with_none;
  int m_index = -1;
};

class CellEnumRenderer : public wxGridCellRenderer {
 public:
  explicit CellEnumRenderer(std::vector<std::wstring> choices) : m_choices(std::move(choices)) {}

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override;

 private:
  std::vector<std::wstring> m_choices;
};

class CellColorRenderer : public wxGridCellRenderer {
 public:
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override;
};

}  // namespace ctrl
