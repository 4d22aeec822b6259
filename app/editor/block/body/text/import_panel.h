#pragma once
// The mapping panel of a text track. A table of single depths gives edges, each with the text
// of the one chosen column read as markup; a table of from/to pairs gives intervals with the
// chosen columns' texts joined and shown as typed, or kept as the template lines of a
// description. Importing replaces the whole content of the track.

#include <string>
#include <vector>

#include <wx/panel.h>

#include "dialog/table/depth_table_panel.h"

class wxCheckBox;
class wxRadioBox;
class wxStaticText;

namespace ctrl {
class CheckListBox;
}
namespace krb {
class BodyText;
}
namespace gx::floating {
class RangeData;
}

namespace editor::block::body::text {

// The generated form: the preview grid beside "Load", the text column list and "Create
// description".
class BodyTextPanelTemplate : public wxPanel {
 public:
  // The id of the text column list.
  static constexpr int ID_COLUMNS = 1000;

  BodyTextPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                        const wxString& name = wxEmptyString);
  ~BodyTextPanelTemplate() override;

 protected:
  virtual void on_load_changed(wxCommandEvent& event) = 0;
  virtual void on_column_checked(wxCommandEvent& event) = 0;

  ctrl::Grid* m_grid = nullptr;
  wxRadioBox* m_load = nullptr;
  wxStaticText* m_columns_label = nullptr;
  ctrl::CheckListBox* m_columns = nullptr;
  wxCheckBox* m_description = nullptr;
};

class BodyTextPanel : public BodyTextPanelTemplate, public dialog::table::DepthTablePanel {
 public:
  // The track must outlive the panel.
  BodyTextPanel(wxWindow* parent, int id, krb::BodyText* block);

  void import_table() override;

  // The controls, for tests that act as a user does.
  ctrl::Grid* grid() const { return m_grid; }
  wxRadioBox* load_ctrl() const { return m_load; }
  ctrl::CheckListBox* columns_ctrl() const { return m_columns; }
  wxCheckBox* description_ctrl() const { return m_description; }

 protected:
  void on_load_changed(wxCommandEvent& event) override;
  void on_column_checked(wxCommandEvent& event) override;

 private:
  void show_columns() override;
  void fill_column_list();
  void update_options();
  void fill_grid();
  void import_edges();
  void import_ranges();
  // The non-empty texts of the row's text columns, in column order.
  std::vector<std::wstring> row_texts(int row) const;
  gx::floating::RangeData* make_text_range(int row) const;
  gx::floating::RangeData* make_description(int row) const;

  krb::BodyText* m_block;
};

}  // namespace editor::block::body::text
