/*
 * Applies one fixed look and set of drag rules to a grid its caller has made, with the row label
 * width as the one thing callers choose.
 */
#include "dialog/form_grid.h"

#include <wx/grid.h>
#include <wx/settings.h>

namespace dialog {

void style_form_grid(wxGrid& grid, const int row_label_width)
{
  grid.EnableGridLines(true);
  grid.SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
  grid.EnableDragGridSize(false);
  // No extra scroll space past the last row and column.
  grid.SetMargins(0, 0);
  grid.EnableDragColMove(false);
  grid.EnableDragColSize(true);
  grid.SetColLabelSize(30);
  grid.SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid.EnableDragRowSize(true);
  grid.SetRowLabelSize(row_label_width);
  grid.SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid.SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
}

}  // namespace dialog
