#include "dialog/text_dlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

namespace dialog {

namespace {
constexpr int Border = 5;
constexpr int FieldBorder = 10;
}  // namespace

TextDlgTemplate::TextDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  main->Add(m_text, 0, wxALL | wxEXPAND, FieldBorder);
  m_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  main->Add(m_line, 0, wxALL | wxEXPAND, Border);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_spacer = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  row->Add(m_spacer, 1, wxALL | wxEXPAND, Border);
  m_ok = new wxButton(this, wxID_OK, _("OK"));
  m_ok->SetDefault();
  row->Add(m_ok, 1, wxALL, Border);
  m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  row->Add(m_cancel, 1, wxALL, Border);
  main->Add(row, 0, wxEXPAND, Border);
  SetSizer(main);
  Layout();
  Fit();
  Centre(wxBOTH);
  m_text->Bind(wxEVT_TEXT, &TextDlgTemplate::on_text, this);
}

TextDlgTemplate::~TextDlgTemplate()
{
  m_text->Unbind(wxEVT_TEXT, &TextDlgTemplate::on_text, this);
}

TextDlg::TextDlg(const wxString& title) : TextDlgTemplate(nullptr, wxID_ANY, title)
{
  update_ok();
}

std::wstring TextDlg::value() const
{
  return m_text->GetValue().ToStdWstring();
}

void TextDlg::update_ok()
{
  m_ok->Enable(!m_text->GetValue().empty());
}

void TextDlg::on_text(wxCommandEvent&)
{
  update_ok();
}

ComboDlgTemplate::ComboDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_combo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           nullptr, 0);
  main->Add(m_combo, 0, wxALL | wxEXPAND, FieldBorder);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(this, wxID_OK, _("OK"));
  m_ok->SetDefault();
  row->Add(m_ok, 0, wxALL, Border);
  m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  row->Add(m_cancel, 0, wxALL, Border);
  main->Add(row, 0, wxEXPAND, Border);
  SetSizer(main);
  Layout();
  Fit();
  Centre(wxBOTH);
  m_combo->Bind(wxEVT_COMBOBOX, &ComboDlgTemplate::on_change, this);
  m_combo->Bind(wxEVT_TEXT, &ComboDlgTemplate::on_change, this);
}

ComboDlgTemplate::~ComboDlgTemplate()
{
  m_combo->Unbind(wxEVT_COMBOBOX, &ComboDlgTemplate::on_change, this);
  m_combo->Unbind(wxEVT_TEXT, &ComboDlgTemplate::on_change, this);
}

ComboDlg::ComboDlg(const wxString& title, const std::vector<std::wstring>& proposals)
    : ComboDlgTemplate(nullptr, wxID_ANY, title)
{
  for (const std::wstring& proposal : proposals) m_combo->Append(wxString(proposal));
  update_ok();
}

std::wstring ComboDlg::value() const
{
  return m_combo->GetValue().ToStdWstring();
}

void ComboDlg::update_ok()
{
  m_ok->Enable(!m_combo->GetValue().empty());
}

void ComboDlg::on_change(wxCommandEvent&)
{
  update_ok();
}

}  // namespace dialog
