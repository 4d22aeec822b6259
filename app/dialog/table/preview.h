#pragma once
// What the depth-based mapping panels of rock and text tracks share besides the helpers of
// utils.h: their "Load" choice (edges or ranges), the ticked items of their column lists and
// the last steps of filling their preview grid.

#include <vector>

class wxCheckListBox;
class wxRadioBox;
class wxWindow;

namespace ctrl {
class Grid;
}
namespace krb {
class Table;
}

namespace dialog::table {

struct DepthTable;

// "Load": "Edges" (0) and "Ranges" (1) in one column, "Edges" selected.
wxRadioBox* make_load_box(wxWindow* parent);
// The indices of the ticked items, in list order.
std::vector<int> checked_items(const wxCheckListBox& list);
// When no row was mapped, shows the whole source with letter labels and every cell marked, so
// the user sees what could not be read; true when it did.
bool show_source_when_empty(ctrl::Grid& grid, const krb::Table& source);
// Checks the filled preview (from/to pairs as consecutive intervals, single depths strictly
// increasing), shows the whole source with letter labels and every cell marked when no row
// was mapped, and sizes the columns; whether the preview can be imported.
bool finish_preview(ctrl::Grid& grid, const DepthTable& source);

}  // namespace dialog::table
