#pragma once
// The mapping panel for table tracks: the source lined up with the track's columns in a
// preview grid, its From and To columns checked as consecutive intervals; the import replaces
// every row of the track with the grid's rows.

#include <wx/panel.h>

#include "dialog/table/depth_table_panel.h"

namespace krb {
class BodyTable;
}

namespace ctrl {
class Grid;
}

namespace editor::block::body::table {

class BodyTablePanelTemplate : public wxPanel {
 public:
  BodyTablePanelTemplate(wxWindow* parent, wxWindowID id);

 protected:
  ctrl::Grid* m_grid;
};

class BodyTablePanel : public BodyTablePanelTemplate, public dialog::table::DepthTablePanel {
 public:
  // The block is not owned and outlives the dialog.
  BodyTablePanel(wxWindow* parent, wxWindowID id, krb::BodyTable* block);

  void import_table() override;

  ctrl::Grid* grid() const { return m_grid; }

 private:
  // Previews m_source as set_table or lend_table left it.
  void show_columns() override;
  void fill_grid();

  krb::BodyTable* m_block;
};

}  // namespace editor::block::body::table
