#pragma once
// One-line input dialogs whose OK is enabled only while the input holds at least one character
// (blanks count; nothing is trimmed).

#include <string>
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxComboBox;
class wxPanel;
class wxStaticLine;
class wxTextCtrl;

namespace dialog {

// The generated form of TextDlg; text changes go to on_text.
class TextDlgTemplate : public wxDialog {
 public:
  TextDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE);
  ~TextDlgTemplate() override;

 protected:
  virtual void on_text(wxCommandEvent& event) = 0;

  wxTextCtrl* m_text = nullptr;
  wxStaticLine* m_line = nullptr;
  wxPanel* m_spacer = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

// Free text under the caller's (translated) title.
class TextDlg : public TextDlgTemplate {
 public:
  explicit TextDlg(const wxString& title);

  std::wstring value() const;
  void update_ok();

  wxTextCtrl* text_ctrl() const { return m_text; }
  wxButton* ok_ctrl() const { return m_ok; }

 protected:
  void on_text(wxCommandEvent& event) override;
};

// The generated form of ComboDlg; picks and text changes go to on_change.
class ComboDlgTemplate : public wxDialog {
 public:
  ComboDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE);
  ~ComboDlgTemplate() override;

 protected:
  virtual void on_change(wxCommandEvent& event) = 0;

  wxComboBox* m_combo = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

// A text picked from proposals or typed; no command opens it.
class ComboDlg : public ComboDlgTemplate {
 public:
  ComboDlg(const wxString& title, const std::vector<std::wstring>& proposals);

  // The text in the input, picked or typed.
  std::wstring value() const;
  void update_ok();

  wxComboBox* combo_ctrl() const { return m_combo; }
  wxButton* ok_ctrl() const { return m_ok; }

 protected:
  void on_change(wxCommandEvent& event) override;
};

}  // namespace dialog
