#pragma once
// The mapping panel of a rock column. A table of single depths gives the column's edges; a
// table of from/to pairs with rock-code columns gives intervals holding the glyph layers the
// codes name (by glyph name or code, case ignored). Options: keep only codes the catalogue
// knows, join touching intervals with the same codes, add to what the column holds. Unknown
// codes imported open the rock code search-and-replace dialog afterwards.

#include <wx/panel.h>

#include "dialog/table/depth_table_panel.h"

class wxCheckBox;
class wxCheckListBox;
class wxRadioBox;
class wxStaticText;

namespace krb {
class BodyRock;
}
namespace krb::rock {
class Glyph;
class Layers;
}  // namespace krb::rock

namespace editor::block::body::rock {

// The generated form: the preview grid and "Add to existing data" on the left; "Load",
// "Only known codes", "Join ranges" and the code column list on the right.
class BodyRockPanelTemplate : public wxPanel {
 public:
  BodyRockPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                        const wxString& name = wxEmptyString);
  ~BodyRockPanelTemplate() override;

 protected:
  virtual void on_load_changed(wxCommandEvent& event) = 0;
  virtual void on_options_changed(wxCommandEvent& event) = 0;

  ctrl::Grid* m_grid = nullptr;
  wxCheckBox* m_add_data = nullptr;
  wxRadioBox* m_load = nullptr;
  wxCheckBox* m_known_only = nullptr;
  wxCheckBox* m_join = nullptr;
  wxStaticText* m_columns_label = nullptr;
  wxCheckListBox* m_columns = nullptr;
};

class BodyRockPanel : public BodyRockPanelTemplate, public dialog::table::DepthTablePanel {
 public:
  // The column must outlive the panel.
  BodyRockPanel(wxWindow* parent, int id, krb::BodyRock* block);

  // Clears the column unless "Add to existing data" is ticked, writes the previewed rows,
  // lays the column out and, when some code has no glyph, runs the search-and-replace
  // dialog of rock codes over the column.
  void import_table() override;

  // The controls, for tests that act as a user does.
  ctrl::Grid* grid() const { return m_grid; }
  wxCheckBox* add_data_ctrl() const { return m_add_data; }
  wxRadioBox* load_ctrl() const { return m_load; }
  wxCheckBox* known_only_ctrl() const { return m_known_only; }
  wxCheckBox* join_ctrl() const { return m_join; }
  wxCheckListBox* columns_ctrl() const { return m_columns; }

 protected:
  void on_load_changed(wxCommandEvent& event) override;
  void on_options_changed(wxCommandEvent& event) override;

 private:
  void show_columns() override;
  void fill_column_list();
  void fill_grid();
  // The glyph named text, else the glyph coded text; null without a catalogue.
  const krb::rock::Glyph* lookup_code(const std::wstring& text) const;
  bool column_has_known_code(unsigned column) const;
  void import_edges();
  // The number of code cells that named no glyph.
  int import_ranges();
  void apply_layers(double from, double to, const krb::rock::Layers& layers);
  // An edge at depth unless the column has one within the edge tolerance.
  void add_edge(double depth);

  krb::BodyRock* m_block;
};

}  // namespace editor::block::body::rock
