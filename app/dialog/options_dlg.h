#pragma once
// The "Options" dialog: the program-wide settings of krb::options() on three pages (common
// settings with the two editors' snap steps and selection lines, the print gaps, the
// description catalogue). OK writes every field back into the live options; Cancel writes
// nothing. The options reach the disk when the main frame is destroyed.

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ctrl::catalog {
class ListBox;
}
namespace tool {
class PenToolbar;
}

namespace dialog {

// The generated form: builds the controls and binds the OK button to on_ok.
class OptionsDlgTemplate : public wxDialog {
 public:
  OptionsDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style);
  ~OptionsDlgTemplate() override;

 protected:
  virtual void on_ok(wxCommandEvent& event) = 0;

  wxNotebook* m_notebook;
  wxPanel* m_common_page;
  wxStaticText* m_recent_label;
  wxTextCtrl* m_recent_text;
  wxStaticText* m_undo_label;
  wxTextCtrl* m_undo_text;
  wxStaticText* m_tolerance_label;
  wxTextCtrl* m_tolerance_text;
  wxStaticText* m_doc_snap_label;
  wxTextCtrl* m_doc_snap_text;
  wxStaticText* m_doc_pen_label;
  tool::PenToolbar* m_doc_pen;
  wxStaticText* m_shape_snap_label;
  wxTextCtrl* m_shape_snap_text;
  wxStaticText* m_shape_pen_label;
  tool::PenToolbar* m_shape_pen;
  wxPanel* m_print_page;
  wxStaticText* m_doc_gap_label;
  wxTextCtrl* m_doc_gap_text;
  wxStaticText* m_page_gap_label;
  wxTextCtrl* m_page_gap_text;
  wxPanel* m_catalog_page;
  ctrl::catalog::ListBox* m_catalog;
  wxStdDialogButtonSizer* m_buttons;
  wxButton* m_buttons_ok;
  wxButton* m_buttons_cancel;

 private:
  void on_ok_clicked(wxCommandEvent& event) { on_ok(event); }
};

class OptionsDlg : public OptionsDlgTemplate {
 public:
  // Filled from krb::options().
  OptionsDlg();

 protected:
  // Stores every field into krb::options(), then lets OK end the dialog. A field the options
  // cannot hold (text that is no number, a count or step out of range) keeps its option. A
  // failure is shown as "Error" and keeps the dialog open.
  void on_ok(wxCommandEvent& event) override;

 private:
  void store();
};

}  // namespace dialog
