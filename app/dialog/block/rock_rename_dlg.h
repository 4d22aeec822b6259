#pragma once
// "Search and replace" of rock codes in one rock column: the names its intervals use on the
// left, the catalogue's glyphs (and "Remove") on the right. Every "Replace>>" is its own undo
// step, made at once; closing the dialog undoes nothing.

#include <wx/dialog.h>

#include "dialog/iface/rock_rename.h"

class wxButton;
class wxPanel;
class wxStaticLine;
class wxStaticText;

namespace ctrl::rock {
class ListBox2;
}

namespace dialog::block {

// The generated form: both lists' selections call on_list_selected, "Replace>>" on_replace.
class RockRenameDlgTemplate : public wxDialog {
 public:
  RockRenameDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~RockRenameDlgTemplate() override;

 protected:
  virtual void on_list_selected(wxCommandEvent& event) = 0;
  virtual void on_replace(wxCommandEvent& event) = 0;

  wxStaticText* m_item_caption = nullptr;
  ctrl::rock::ListBox2* m_used = nullptr;
  wxButton* m_replace = nullptr;
  wxStaticText* m_replacement_caption = nullptr;
  ctrl::rock::ListBox2* m_replacement = nullptr;
  wxStaticLine* m_line = nullptr;
  wxPanel* m_spacer = nullptr;
  wxButton* m_close = nullptr;
};

class RockRenameDlg : public RockRenameDlgTemplate, public dialog::RockRename {
 public:
  explicit RockRenameDlg(wxWindow* parent = nullptr);

  // Fills the lists from the column, which must lie in a document and outlive the run.
  void set_up(krb::BodyRock& block);
  int show_modal(krb::BodyRock& column) override;

  // Rebuilds the list of used names (dropping its selection).
  void refresh();
  // "Replace>>" is enabled while both lists have a selected row.
  void update_replace_button();

  ctrl::rock::ListBox2* used_list() const { return m_used; }
  ctrl::rock::ListBox2* replacement_list() const { return m_replacement; }
  wxButton* replace_button() const { return m_replace; }

 private:
  void on_list_selected(wxCommandEvent& event) override;
  void on_replace(wxCommandEvent& event) override;

  krb::BodyRock* m_block = nullptr;
};

}  // namespace dialog::block
