#pragma once
// The colour rules of a table column: one rule a row (text colour, background colour, and a
// condition that is a From/To interval or an Equal text), always ending with an empty entry
// row. Typing a condition into the entry row makes it a rule; emptying a rule removes it.
// A click on a colour cell opens the colour dialog. Rows are added and removed after the
// grid's change event has returned, never while the grid dispatches it. The columns share
// the grid's width, none narrower than its title.

#include <string>
#include <vector>

#include <wx/grid.h>

#include <gx/core/style.h>

namespace ctrl {

class ColorValueGrid : public wxGrid {
 public:
  // The style argument is not used.
  ColorValueGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);

  // Appends an entry row: black text on white.
  void append_row();
  // That many rule rows plus the entry row; kept rows keep their texts.
  void set_row_count(unsigned rules);

  gx::Color get_text_color(int row) const;
  gx::Color get_background_color(int row) const;
  // NaN when empty or no number.
  double get_from(int row) const;
  double get_to(int row) const;
  std::wstring get_equal(int row) const;
  void set_text_color(int row, const gx::Color& color);
  void set_background_color(int row, const gx::Color& color);
  void set_from(int row, double value);
  void set_to(int row, double value);
  void set_equal(int row, const std::wstring& text);

  // Lets the user pick the colour of a colour cell; true when the cell changed.
  bool choose_color_cell(int column, int row);

  // Ends an edit still open in a cell as typed and adds or removes the rows of finished edits
  // now, for a reader that must not wait for them (OK, a tool).
  void commit_edit();

 protected:
  // Wide enough for every column's title at the grid's label font.
  wxSize DoGetBestSize() const override;

 private:
  // The width that shows column's title whole.
  int title_width(int column) const;
  void on_cell_changed(wxGridEvent& event);
  void on_cell_left_click(wxGridEvent& event);
  void on_cell_changing(wxGridEvent& event);
  void on_size(wxSizeEvent& event);
  // Whether any condition cell of the row holds text.
  bool filled(int row) const;
  // The entry row that got a condition becomes a rule and a new entry row follows; a rule
  // left without any condition goes.
  void settle_rows();

  std::vector<int> m_changed_rows;  // edited since the last settle_rows

  wxDECLARE_EVENT_TABLE();
};

}  // namespace ctrl
