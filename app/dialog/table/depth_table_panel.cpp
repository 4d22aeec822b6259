/*
 * Passes a new table of depths to the source, sets the "Load" choice to the layout held there,
 * then lets the derived panel show its columns.
 */
#include "dialog/table/depth_table_panel.h"

#include <wx/radiobox.h>

namespace dialog::table {

void DepthTablePanel::set_table(const krb::Table& table)
{
  m_source.set_table(table);
  show_source();
}

void DepthTablePanel::lend_table(const krb::Table& table)
{
  m_source.lend_table(table);
  show_source();
}

void DepthTablePanel::show_source()
{
  if (m_load_choice) {
    m_load_choice->SetSelection(m_source.ranges ? 1 : 0);
    // From/to pairs take two columns, so a table with just one leaves nothing to choose.
    m_load_choice->Enable(m_source.table().col_count() > 1);
  }
  show_columns();
}

}  // namespace dialog::table
