#pragma once
// "Rock import": merges ticked glyphs of another catalogue (the source) into a document's
// catalogue (the target). The list shows every source glyph with a check box; at the start
// exactly the glyphs whose names the target lacks are ticked. Nothing changes until run(),
// which the caller calls after OK inside its own undo step.

#include <wx/dialog.h>

#include "dialog/iface/rock_import.h"

class wxButton;
class wxCheckBox;
class wxRadioBox;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;

namespace ctrl::rock {
class ListBox2;
}
namespace krb::rock {
class Glyph;
}

namespace dialog::rock {

// The generated form: "Combine with existing" calls on_combine, the three buttons
// on_select_all, on_unselect_all and on_select_new.
class RockImportTemplate : public wxDialog {
 public:
  RockImportTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(466, 469),
                     long style = wxDEFAULT_DIALOG_STYLE);
  ~RockImportTemplate() override;

 protected:
  virtual void on_combine(wxCommandEvent& event) = 0;
  virtual void on_select_all(wxCommandEvent& event) = 0;
  virtual void on_unselect_all(wxCommandEvent& event) = 0;
  virtual void on_select_new(wxCommandEvent& event) = 0;

  wxStaticText* m_caption = nullptr;
  ctrl::rock::ListBox2* m_list = nullptr;
  wxCheckBox* m_combine = nullptr;
  wxRadioBox* m_exists = nullptr;
  wxButton* m_select_all = nullptr;
  wxButton* m_unselect_all = nullptr;
  wxButton* m_select_new = nullptr;
  wxStaticLine* m_line = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class RockImportDlg : public RockImportTemplate, public dialog::RockImport {
 public:
  // Empty until set_up or show_modal names the catalogues.
  explicit RockImportDlg(wxWindow* parent = nullptr);
  // Lists source, ticked for target. Both must outlive the dialog.
  RockImportDlg(const krb::rock::Rock& source, krb::rock::Rock& target, wxWindow* parent = nullptr);

  // Lists the glyphs of source, ticking those new to target (any earlier rows are dropped).
  void set_up(const krb::rock::Rock& source, krb::rock::Rock& target);
  int show_modal(const krb::rock::Rock& source, krb::rock::Rock& target) override;

  // Applies the choice to the target; errors of the catalogue pass on, and the glyphs taken
  // before the failure stay.
  void run() override;
  // A ticked glyph whose name the target holds (letter case ignored) takes that glyph's place
  // and group under its own name; add_new when the target has no such glyph.
  void replace(const krb::rock::Glyph& glyph);
  // A copy under a name free in the target, appended to the target's group of the source
  // glyph's group name ("Added" for an unnamed group), made at the end when missing. A name
  // refused leaves the target as it was.
  void add_new(const krb::rock::Glyph& glyph);

  void check_all(bool value);
  // Ticks exactly the rows whose glyph names rock lacks (letter case ignored).
  void check_new(const krb::rock::Rock& rock);

  bool combine_checked() const;
  bool replace_selected() const;
  bool add_new_selected() const;

  ctrl::rock::ListBox2* list() const { return m_list; }
  wxCheckBox* combine_box() const { return m_combine; }
  wxRadioBox* exists_box() const { return m_exists; }
  wxButton* select_all_button() const { return m_select_all; }
  wxButton* unselect_all_button() const { return m_unselect_all; }
  wxButton* select_new_button() const { return m_select_new; }

 private:
  void on_combine(wxCommandEvent& event) override;
  void on_select_all(wxCommandEvent& event) override;
  void on_unselect_all(wxCommandEvent& event) override;
  void on_select_new(wxCommandEvent& event) override;

  const krb::rock::Rock* m_source = nullptr;
  krb::rock::Rock* m_target = nullptr;
};

}  // namespace dialog::rock
