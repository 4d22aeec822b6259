#pragma once
// "Select data type": which of a body track's text tables a Copy or Export command takes,
// with the chosen table previewed in a grid. For the curve statistics table "Configure" (or a
// double click on its row) edits the statistics columns, the one change the dialog makes to
// the tables it is given.

#include <memory>

#include <wx/dialog.h>

#include <krb/fmt/txt/export.h>

#include "dialog/iface/table_export.h"

class wxButton;
class wxListBox;
class wxStaticLine;

namespace ctrl {
class Grid;
}

namespace dialog::table {

// The generated form: the list beside the preview grid above Help, Configure, OK and Cancel.
// Its handlers only skip the event.
class ListDlgTemplate : public wxDialog {
 public:
  ListDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(659, 398),
                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~ListDlgTemplate() override;

 protected:
  virtual void on_select(wxCommandEvent& event) { event.Skip(); }
  virtual void on_configure(wxCommandEvent& event) { event.Skip(); }
  virtual void on_help(wxCommandEvent& event) { event.Skip(); }
  virtual void on_button(wxCommandEvent& event) { event.Skip(); }

  wxListBox* m_list = nullptr;
  ctrl::Grid* m_grid = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_help = nullptr;
  wxButton* m_configure = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class ExportDlg : public ListDlgTemplate {
 public:
  // set must outlive the dialog; an empty set leaves the dialog untitled and unsized.
  explicit ExportDlg(krb::fmt::txt::Export& set);

  // False for an empty set; true at once, without showing anything, for one table;
  // otherwise shows the choice with the first table previewed and tells whether OK ended it.
  bool run();
  // The table of the selected row; a row must be selected.
  const krb::Table& selected() const;
  // Null while no row is selected.
  krb::fmt::txt::Export::Handler* selected_handler() const;
  void update_preview();

  // The controls, for tests that act as a user does.
  wxListBox* list() const { return m_list; }
  ctrl::Grid* grid() const { return m_grid; }
  wxButton* configure_button() const { return m_configure; }
  wxButton* ok_button() const { return m_ok; }

 protected:
  void on_select(wxCommandEvent& event) override;
  void on_configure(wxCommandEvent& event) override;
  void on_help(wxCommandEvent& event) override;
  void on_button(wxCommandEvent& event) override;

 private:
  krb::fmt::txt::Export* m_set;
};

// The command's side of the dialog: builds it over the set given by set_up.
class TableExportChoice : public dialog::TableExport {
 public:
  void set_up(krb::fmt::txt::Export& set) override;
  bool run() override;
  const krb::Table& selected() const override;

 private:
  std::unique_ptr<ExportDlg> m_dialog;
};

}  // namespace dialog::table
