#pragma once
// "Table properties": the column count of a table track, its From and To depth columns and its
// samples line (the sample-name column and the chess and dots masks). Changes nothing while
// open; apply writes into the table it is given.

#include <string>

#include <wx/dialog.h>

#include <gx/core/geometry.h>

#include "dialog/iface/body_table_struct.h"

class wxButton;
class wxCheckBox;
class wxNotebook;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

namespace dialog::block {

// The generated form: the spins of the first page call on_spin, the samples box
// on_use_samples, Help on_help.
class BodyTableStructDlgTemplate : public wxDialog {
 public:
  BodyTableStructDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize,
                             long style = wxDEFAULT_DIALOG_STYLE);
  ~BodyTableStructDlgTemplate() override;

 protected:
  virtual void on_spin(wxSpinEvent& event) = 0;
  virtual void on_use_samples(wxCommandEvent& event) = 0;
  virtual void on_help(wxCommandEvent& event) = 0;

  wxNotebook* m_pages = nullptr;
  wxSpinCtrl* m_count = nullptr;
  wxSpinCtrl* m_from = nullptr;
  wxSpinCtrl* m_to = nullptr;
  wxCheckBox* m_samples = nullptr;
  wxSpinCtrl* m_sample_col = nullptr;
  wxTextCtrl* m_chess_mask = nullptr;
  wxTextCtrl* m_dots_mask = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
  wxButton* m_help = nullptr;
};

class BodyTableStructDlg : public BodyTableStructDlgTemplate, public dialog::BodyTableStruct {
 public:
  // The samples-line settings as the dialog edits them.
  struct Chess {
    int col = 0;
    std::wstring chess_mask = L"*";
    std::wstring dots_mask;
  };

  explicit BodyTableStructDlg(wxWindow* parent = nullptr);

  void set_up(const krb::BodyTable& track) override;
  int show_modal() override;
  void apply(krb::BodyTable& track) override;

  // {From - 1, To - 1}.
  gx::IntRange depth_cols() const;
  // Sample-name column - 1 and the masks as typed.
  Chess chess() const;
  // Spin ranges follow the count; the samples fields follow their box; OK needs From != To.
  void update_controls();

  wxSpinCtrl* count_spin() const { return m_count; }
  wxSpinCtrl* from_spin() const { return m_from; }
  wxSpinCtrl* to_spin() const { return m_to; }
  wxCheckBox* samples_box() const { return m_samples; }
  wxSpinCtrl* sample_spin() const { return m_sample_col; }
  wxTextCtrl* chess_field() const { return m_chess_mask; }
  wxTextCtrl* dots_field() const { return m_dots_mask; }
  wxButton* ok_button() const { return m_ok; }

 private:
  void on_spin(wxSpinEvent& event) override;
  void on_use_samples(wxCommandEvent& event) override;
  void on_help(wxCommandEvent& event) override;
};

}  // namespace dialog::block
