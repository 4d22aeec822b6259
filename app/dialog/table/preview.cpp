/*
 * Completes the preview grids of depth-based mapping: it validates the depth columns, falls back
 * to the raw source when no row was mapped, and sizes the columns. finish_preview runs these steps
 * in order and returns whether an import is possible.
 */
#include "dialog/table/preview.h"

#include <wx/checklst.h>
#include <wx/intl.h>
#include <wx/radiobox.h>

#include "ctrl/grid/grid.h"
#include "dialog/table/utils.h"

namespace dialog::table {

wxRadioBox* make_load_box(wxWindow* parent)
{
  const wxString loads[] = {_("Edges"), _("Ranges")};
  auto* load = new wxRadioBox(parent, wxID_ANY, _("Load"), wxDefaultPosition, wxDefaultSize, 2,
                              loads, 1, wxRA_SPECIFY_COLS);
  load->SetSelection(0);
  return load;
}

std::vector<int> checked_items(const wxCheckListBox& list)
{
  std::vector<int> items;
  for (unsigned item = 0; item < list.GetCount(); ++item)
    if (list.IsChecked(item)) items.push_back(static_cast<int>(item));
  return items;
}

bool finish_preview(ctrl::Grid& grid, const DepthTable& source)
{
  // Both depths of a pair are checked, so overlapping intervals never reach the import.
  bool valid = source.ranges ? grid.check_ranges(0, 1) : grid.check_increasing(0);
  // An empty grid has no depths to fault, so the fallback overrides the result of the check.
  // Sizing comes last because the fallback replaces both cells and labels.
  if (show_source_when_empty(grid, source.table())) valid = false;
  size_columns(&grid);
  return valid;
}

bool show_source_when_empty(ctrl::Grid& grid, const krb::Table& source)
{
  if (grid.GetNumberRows() != 0) return false;
  grid.set_table(source, false);
  grid.set_letter_labels();
  grid.mark_all_invalid(_("No row of the chosen columns starts with a depth number"));
  return true;
}

}  // namespace dialog::table
