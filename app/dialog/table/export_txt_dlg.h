#pragma once
// "Export as text table": the column separator and the text written for every empty cell of
// a block table that goes to a text file. The caller writes the file after wxID_OK.

#include <string>

#include <wx/dialog.h>

#include "dialog/iface/export_txt.h"

class wxButton;
class wxChoice;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace dialog::table {

// The generated form; no handlers of its own: OK and Cancel end it through their stock ids.
class ExportTxtDlgTemplate : public wxDialog {
 public:
  ExportTxtDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  wxStaticText* m_separator_label = nullptr;
  wxChoice* m_separator = nullptr;
  wxStaticText* m_empty_label = nullptr;
  wxTextCtrl* m_empty = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class ExportTxtDlg : public ExportTxtDlgTemplate, public dialog::ExportTxt {
 public:
  // The choice shows "Comma" for ',', "Semicolon" for ';' and "Tab" for any other character.
  explicit ExportTxtDlg(wchar_t separator = L'\t');

  void set_up(wchar_t separator) override;
  int show_modal() override;
  // A tab unless "Comma" or "Semicolon" is chosen.
  wchar_t separator() const override;
  // The replacement exactly as typed.
  std::wstring empty_text() const override;

  // The controls, for tests that act as a user does.
  wxChoice* separator_ctrl() const { return m_separator; }
  wxTextCtrl* empty_ctrl() const { return m_empty; }
};

}  // namespace dialog::table
