#pragma once
// The source panel for Access databases (mdb, accdb): one table of the database, optionally
// only the rows whose "Filter" column holds the chosen "Drillhole" value, and optionally only
// the selected columns, as a table of text cells.

#include <string>
#include <vector>

#include <wx/panel.h>

#include <krb/table.h>
#include <tbx/database.h>

#include "dialog/table/import_panel.h"

class wxChoice;
class wxListBox;
class wxStaticText;

namespace dialog::table {

class ImportAccessTemplate : public wxPanel {
 public:
  ImportAccessTemplate(wxWindow* parent, wxWindowID id);
  ~ImportAccessTemplate() override;

 protected:
  virtual void on_table(wxCommandEvent& event) = 0;
  virtual void on_filter(wxCommandEvent& event) = 0;
  virtual void on_drillhole(wxCommandEvent& event) = 0;
  virtual void on_columns(wxCommandEvent& event) = 0;

  wxStaticText* m_table_label;
  wxChoice* m_table_choice;
  wxStaticText* m_filter_label;
  wxChoice* m_filter_choice;  // "<None>", then the columns of the current table
  wxStaticText* m_drillhole_label;
  wxChoice* m_drillhole_choice;  // the distinct values of the filter column
  wxListBox* m_columns_list;

 private:
  void table_chosen(wxCommandEvent& event) { on_table(event); }
  void filter_chosen(wxCommandEvent& event) { on_filter(event); }
  void drillhole_chosen(wxCommandEvent& event) { on_drillhole(event); }
  void columns_chosen(wxCommandEvent& event) { on_columns(event); }
};

class ImportAccessPanel : public ImportAccessTemplate, public ImportFilePanel {
 public:
  // Opens the database and lists its tables; io::Error when it cannot be opened.
  ImportAccessPanel(wxWindow* parent, wxWindowID id, const std::wstring& path);

  const krb::Table& table() const override { return m_table; }
  // Selects the first table (database order) whose text column holds one of the names.
  void find_data(const std::vector<std::wstring>& names) override;
  void select_item(const std::wstring& name) override;

 protected:
  void on_table(wxCommandEvent& event) override;
  void on_filter(wxCommandEvent& event) override;
  void on_drillhole(wxCommandEvent& event) override;
  void on_columns(wxCommandEvent& event) override;

 private:
  std::wstring current_table() const;
  std::wstring current_filter() const;
  std::wstring current_drillhole() const;
  std::vector<std::wstring> selected_columns() const;

  void fill_columns();
  void fill_drillholes();
  // Runs the query of the current choices; the table changes only when it succeeds.
  void load_rows();

  tbx::Database m_database;
  krb::Table m_table;
};

}  // namespace dialog::table
