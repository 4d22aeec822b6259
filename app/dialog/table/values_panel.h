#pragma once
// The mapping panel of the document values: in each source row a cell naming a known
// parameter (case ignored) takes the next cell as its value, cells of underscores skipped.
// The pairs found show as "Parameter" / "Value"; a table without any shows raw, in grey.
// Importing adds the pairs to the values, or replaces the values with them.

#include <wx/panel.h>

#include <krb/key_values.h>

#include "dialog/table/import_panel.h"

class wxCheckBox;
class wxSizeEvent;

namespace ctrl {
class Grid;
}

namespace dialog::table {

// The generated form: the grid above "Add to existing data"; the panel's size goes to
// on_size.
class ValuesPanelTemplate : public wxPanel {
 public:
  ValuesPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = wxEmptyString);
  ~ValuesPanelTemplate() override;

 protected:
  virtual void on_size(wxSizeEvent& event) = 0;

  ctrl::Grid* m_grid = nullptr;
  wxCheckBox* m_add = nullptr;
};

class ValuesPanel : public ValuesPanelTemplate, public ImportBlockPanel {
 public:
  // values supplies the known parameter names and receives the import; it must outlive the
  // panel.
  ValuesPanel(wxWindow* parent, int id, krb::KeyValues* values);

  void set_table(const krb::Table& table) override;
  // Some pair was found.
  bool is_valid() const override;
  void import_table() override;

  const krb::KeyValues& pairs() const { return m_pairs; }
  ctrl::Grid* grid() const { return m_grid; }
  wxCheckBox* add_ctrl() const { return m_add; }

 protected:
  void on_size(wxSizeEvent& event) override;

 private:
  void find_pairs(const krb::Table& table);

  krb::KeyValues* m_values;
  krb::KeyValues m_pairs;
};

}  // namespace dialog::table
