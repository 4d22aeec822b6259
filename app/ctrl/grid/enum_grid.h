#pragma once
// A grid in which every cell is a choice from its column's fixed list, edited with a read-only
// drop-down list, stored as the decimal text of the chosen index and shown as the entry's
// text. All columns are added before the first row.

#include <string>
#include <vector>

#include <wx/grid.h>

namespace ctrl {

class CellEnumEditor;

class EnumGrid : public wxGrid {
 public:
  // The owner creates the cell table (CreateGrid(0, 0)) before adding columns.
  EnumGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);
  ~EnumGrid() override;
  EnumGrid(const EnumGrid&) = delete;
  EnumGrid& operator=(const EnumGrid&) = delete;

  // A column whose list is choices, ending with "<None>" when with_none is set. Rows that
  // already exist get no choice editor in it.
  void add_column(const wxString& label, const std::vector<std::wstring>& choices, bool with_none);
  // An empty row whose cells get their columns' editors and renderers.
  void append_row();
  // The index's decimal text, or the empty text for a negative index.
  void set_index(int row, int column, int index);
  // -1 for an empty cell.
  int get_index(int row, int column) const;

 private:
  // One prototype a column, never attached to a cell; each cell gets a copy. Owned.
  std::vector<CellEnumEditor*> m_editors;
};

}  // namespace ctrl
