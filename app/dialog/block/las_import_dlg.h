#pragma once
// "Import LAS file": the code page the file is read in and whether its curves replace the
// track's. Nothing is remembered between openings.

#include <wx/dialog.h>

#include "dialog/iface/las_import.h"

class wxButton;
class wxCheckBox;
class wxRadioBox;
class wxStaticLine;

namespace dialog::block {

// The generated form; OK and Cancel end it through their stock ids.
class LasImportTemplate : public wxDialog {
 public:
  LasImportTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  wxRadioBox* m_encoding = nullptr;
  wxCheckBox* m_add = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class LasImportDlg : public LasImportTemplate, public dialog::LasImport {
 public:
  explicit LasImportDlg(wxWindow* parent = nullptr);

  int show_modal() override;
  // Code page 1251 when "ANSI (Windows encoding)" is chosen, else 866.
  const io::Encoding& encoding() const override;
  bool replace() const override;

  wxRadioBox* encoding_box() const { return m_encoding; }
  wxCheckBox* add_box() const { return m_add; }
};

}  // namespace dialog::block
