#pragma once
// "Text column options": the four description options of a text track, texts taken exactly
// as typed.

#include <wx/dialog.h>

#include "dialog/iface/text_options.h"

class wxButton;
class wxCheckBox;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace dialog::block {

// The generated form; OK and Cancel end it through their stock ids.
class TextOptionsDlgTemplate : public wxDialog {
 public:
  TextOptionsDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  wxStaticText* m_before_label = nullptr;
  wxTextCtrl* m_before = nullptr;
  wxStaticText* m_after_label = nullptr;
  wxTextCtrl* m_after = nullptr;
  wxStaticText* m_delimiter_label = nullptr;
  wxTextCtrl* m_delimiter = nullptr;
  wxCheckBox* m_range = nullptr;
  wxStaticLine* m_line = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class TextOptionsDlg : public TextOptionsDlgTemplate, public dialog::TextOptions {
 public:
  explicit TextOptionsDlg(wxWindow* parent = nullptr);

  void set_up(const krb::BodyText& track) override;
  int show_modal() override;
  void apply(krb::BodyText& track) const override;

  wxTextCtrl* before_field() const { return m_before; }
  wxTextCtrl* after_field() const { return m_after; }
  wxTextCtrl* delimiter_field() const { return m_delimiter; }
  wxCheckBox* range_box() const { return m_range; }
};

}  // namespace dialog::block
