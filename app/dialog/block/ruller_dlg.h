#pragma once
// "Ruler": the tick rows of a depth ruler, one row of the grid each (Step, Size, Text),
// always followed by an empty entry row, and the step of its chess column. OK checks every
// row and keeps the dialog open on the first bad one.

#include <wx/dialog.h>

#include <krb/block/body_ruller.h>

#include "dialog/iface/ruller.h"

class wxButton;
class wxGrid;
class wxGridEvent;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace dialog::block {

// The generated form: the grid's cell change calls on_cell_changed, OK calls on_ok; both let
// the event pass on unless overridden.
class RullerDlgTemplate : public wxDialog {
 public:
  RullerDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxWANTS_CHARS);
  ~RullerDlgTemplate() override;

 protected:
  virtual void on_cell_changed(wxGridEvent& event);
  virtual void on_ok(wxCommandEvent& event);

  wxGrid* m_grid = nullptr;
  wxStaticText* m_chess_caption = nullptr;
  wxTextCtrl* m_chess = nullptr;
  wxStaticLine* m_line = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class RullerDlg : public RullerDlgTemplate, public dialog::Ruller {
 public:
  explicit RullerDlg(wxWindow* parent = nullptr);

  void set_up(const krb::BodyRuller& block);
  int show_modal(const krb::BodyRuller& track) override;
  // The rows replace the block's tick rows (its label font stays) and the chess step is set:
  // NaN unless it is a finite number above 0. Error for a bad row, nothing changed then.
  void apply(krb::BodyRuller& block) override;

  // The tick rows of the grid, the entry row left out; Error for the first bad row.
  std::vector<krb::BodyRullerMark> build_marks() const;
  // Error "Error in row %d '%s'" (row counted from 0) for a step that is not a finite number
  // above 0 or a size that is not a finite number.
  krb::BodyRullerMark parse_row(int row) const;
  void set_row(const krb::BodyRullerMark& mark, int row);
  bool is_last_row(int row) const;
  bool is_row_empty(int row) const;

  wxGrid* grid() const { return m_grid; }
  wxTextCtrl* chess_box() const { return m_chess; }
  wxButton* ok_button() const { return m_ok; }

 private:
  void on_cell_changed(wxGridEvent& event) override;
  void on_ok(wxCommandEvent& event) override;
  // Adds or removes rows after the grid's change event has returned.
  void fix_rows(int row);
};

}  // namespace dialog::block
