#include "dialog/block/las_import_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <io/encoding.h>

#include "dialog/block/dialog_steps.h"
#include "ui_service.h"

namespace dialog::block {

namespace {
constexpr int Border = 5;
}

LasImportTemplate::LasImportTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  const wxString choices[] = {_("OEM (Dos encoding)"), _("ANSI (Windows encoding)")};
  m_encoding = new wxRadioBox(this, wxID_ANY, _("Select las encoding"), wxDefaultPosition,
                              wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
  m_encoding->SetSelection(0);
  top->Add(m_encoding, 0, wxALL | wxEXPAND, Border);
  m_add = new wxCheckBox(this, wxID_ANY, _("Add to existing data"));
  top->Add(m_add, 0, wxALL, Border);
  m_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  top->Add(m_line, 0, wxALL | wxEXPAND, Border);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(this, wxID_OK, _("OK"));
  m_ok->SetDefault();
  buttons->Add(m_ok, 0, wxALL, Border);
  m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  buttons->Add(m_cancel, 0, wxALL, Border);
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, Border);
  SetSizer(top);
}

LasImportDlg::LasImportDlg(wxWindow* parent)
    : LasImportTemplate(parent, wxID_ANY, _("Import LAS file"))
{
  fit_dialog(*this);
}

int LasImportDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

const io::Encoding& LasImportDlg::encoding() const
{
  return m_encoding->GetSelection() == 1 ? io::Encoding::Ansi() : io::Encoding::Oem();
}

bool LasImportDlg::replace() const
{
  return !m_add->GetValue();
}

}  // namespace dialog::block
