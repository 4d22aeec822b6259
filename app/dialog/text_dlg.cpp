/*
 * Builds two input dialogs, one around a text field and one around an editable combo box. The
 * template constructors create the controls and bind their events to a virtual method, which the
 * derived classes answer by calling update_ok. The control itself holds the input, so value and
 * update_ok read it afresh and no copy has to be kept in step.
 */
#include "dialog/text_dlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include "dialog/form.h"

namespace dialog {

namespace {
constexpr int FieldBorder = 10;
}  // namespace

TextDlgTemplate::TextDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  main->Add(m_text, 0, wxALL | wxEXPAND, FieldBorder);
  m_line = add_line(*this, *main);
  const OkCancelRow row = add_ok_cancel_row(*this, *main);
  m_spacer = row.spacer;
  std::tie(m_ok, m_cancel) = row.buttons();
  // The spacer and the buttons share the row's width in equal parts.
  for (wxWindow* button : {m_ok, m_cancel}) row.sizer->GetItem(button)->SetProportion(1);
  set_form_sizer(*this, main);
  // Virtual dispatch leads to TextDlg::on_text, but only once TextDlg itself is being constructed;
  // until then the method is pure, so no text change may be triggered in this constructor from
  // here on.
  m_text->Bind(wxEVT_TEXT, &TextDlgTemplate::on_text, this);
}

TextDlgTemplate::~TextDlgTemplate()
{
  // The text control is destroyed later, by the wxWidgets base class, when on_text has no override
  // left to run.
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
  // Style 0 leaves out wxCB_READONLY, so a text that is not in the list can be typed.
  m_combo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           nullptr, 0);
  main->Add(m_combo, 0, wxALL | wxEXPAND, FieldBorder);
  std::tie(m_ok, m_cancel) = add_ok_cancel_row(*this, *main, {RowStyle::Spacer::None}).buttons();
  set_form_sizer(*this, main);
  m_combo->Bind(wxEVT_COMBOBOX, &ComboDlgTemplate::on_change, this);
  // A pick may raise both events; update_ok only recomputes the button's state, so running it
  // twice does no harm.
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
  // Append selects nothing, so even with proposals the input stays empty and OK starts disabled.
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
