#pragma once
// "Add block": a new empty header or body, or a copy of one top-level block of another krx
// or krd document. The dialog only builds the block; the add-block command appends it.

#include <memory>

#include <wx/dialog.h>

#include "dialog/iface/add_block.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace dialog::document {

// The generated form; the radio buttons and the check box go to on_changed.
class AddBlockDlgTemplate : public wxDialog {
 public:
  AddBlockDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE);
  ~AddBlockDlgTemplate() override;

 protected:
  virtual void on_changed(wxCommandEvent& event) = 0;

  wxStaticText* m_name_label = nullptr;
  wxTextCtrl* m_name = nullptr;
  wxRadioButton* m_header = nullptr;
  wxRadioButton* m_body = nullptr;
  wxRadioButton* m_file = nullptr;
  wxCheckBox* m_load_data = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class AddBlockDlg : public AddBlockDlgTemplate, public dialog::AddBlock {
 public:
  AddBlockDlg();

  // Shows the dialog modally, then builds the chosen block, named as typed when the name
  // is not empty (blanks count). Null on Cancel here, in the file chooser or in the block
  // list. A file the document reader rejects raises its io::Error; the document read for
  // the copy is freed on every path, and the copy shares nothing with it.
  std::unique_ptr<krb::Block> block() override;
  // The "Load from file" branch: asks for a krx or krd file and copies one of its
  // top-level blocks, asking which when it holds several; Error for a file without blocks.
  std::unique_ptr<krb::Block> load_block(bool load_data);
  // "Load data" is enabled exactly while "Load from file" is chosen; its check stays.
  void update_controls();

  // The controls, for tests that act as a user does.
  wxTextCtrl* name_ctrl() const { return m_name; }
  wxRadioButton* header_ctrl() const { return m_header; }
  wxRadioButton* body_ctrl() const { return m_body; }
  wxRadioButton* file_ctrl() const { return m_file; }
  wxCheckBox* load_data_ctrl() const { return m_load_data; }
  wxButton* ok_ctrl() const { return m_ok; }
  wxButton* cancel_ctrl() const { return m_cancel; }

 protected:
  void on_changed(wxCommandEvent& event) override;
};

}  // namespace dialog::document
