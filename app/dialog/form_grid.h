#pragma once
// The look the dialogs and panels give their grids: grid lines in the inactive caption colour,
// no resizing of the whole grid, columns fixed in place but resizable, rows resizable,
// labels 30 pixels high and centred, cells aligned left and top.

class wxGrid;

namespace dialog {

void style_form_grid(wxGrid& grid, int row_label_width);

}  // namespace dialog
