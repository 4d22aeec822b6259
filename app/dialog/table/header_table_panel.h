#pragma once
// The mapping panel of a header table: the source shown as it is; selected cells (several
// blocks with CTRL) limit the import to the rectangle of the rows and columns they touch,
// squeezed together. Importing replaces the block's table.

#include <utility>
#include <vector>

#include <wx/panel.h>

#include "dialog/table/import_panel.h"

class wxStaticText;

namespace ctrl {
class Grid;
}
namespace krb {
class HeaderTable;
}

namespace dialog::table {

// The generated form: the grid above the selection hint.
class HeaderTablePanelTemplate : public wxPanel {
 public:
  HeaderTablePanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                           const wxString& name = wxEmptyString);

 protected:
  ctrl::Grid* m_grid = nullptr;
  wxStaticText* m_hint = nullptr;
};

class HeaderTablePanel : public HeaderTablePanelTemplate, public ImportBlockPanel {
 public:
  // The block must outlive the panel.
  HeaderTablePanel(wxWindow* parent, int id, krb::HeaderTable* target);

  void set_table(const krb::Table& table) override;
  // At least one column and one row.
  bool is_valid() const override;
  void import_table() override;

  ctrl::Grid* grid() const { return m_grid; }

 private:
  // Marks the columns and rows some selected block touches; the counts of each.
  std::pair<int, int> selection_masks(std::vector<bool>& columns, std::vector<bool>& rows) const;

  krb::HeaderTable* m_header_table;
};

}  // namespace dialog::table
