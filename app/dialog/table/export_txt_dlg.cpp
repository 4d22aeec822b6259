/*
 * Asks for the column separator and for the text that replaces empty cells when a table is
 * exported as text. The separator choice and the Separators array are tied by position: set_up()
 * turns a character into an entry, and separator() turns the chosen entry back into a character.
 * The controls hold the answers, so the caller can read them after show_modal() has returned.
 */
#include "dialog/table/export_txt_dlg.h"

#include <iterator>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialog/form.h"
#include "ui_service.h"

namespace dialog::table {

namespace {

// The choice's entries in order, each with the character it stands for.
constexpr wchar_t Separators[] = {L'\t', L',', L';'};

}  // namespace

ExportTxtDlgTemplate::ExportTxtDlgTemplate(wxWindow* parent, const wxWindowID id,
                                           const wxString& title, const wxPoint& pos,
                                           const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* fields = new wxFlexGridSizer(0, 2, 0, 0);
  fields->AddGrowableCol(1);
  fields->SetFlexibleDirection(wxBOTH);
  fields->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  m_separator_label = new wxStaticText(this, wxID_ANY, _("Column separator"));
  m_separator_label->Wrap(-1);
  fields->Add(m_separator_label, 0, wxALL, Border);
  // These labels must keep the order of Separators, and the count passed to the choice must match;
  // a new separator needs an entry in both places.
  const wxString choices[] = {_("Tab"), _("Comma"), _("Semicolon")};
  m_separator = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices, 0);
  m_separator->SetSelection(0);
  fields->Add(m_separator, 0, wxALL | wxEXPAND, Border);
  m_empty_label = new wxStaticText(this, wxID_ANY, _("Replace empty cells with"));
  m_empty_label->Wrap(-1);
  fields->Add(m_empty_label, 0, wxALL, Border);
  m_empty = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  fields->Add(m_empty, 0, wxALL | wxEXPAND, Border);
  top->Add(fields, 1, wxEXPAND | wxALL, Border);

  m_line = add_line(*this, *top);
  const OkCancelRow buttons = make_ok_cancel_row(*this);
  std::tie(m_ok, m_cancel) = buttons.buttons();
  top->Add(buttons.sizer, 0, wxEXPAND | wxALL, Border);

  set_form_sizer(*this, top);
}

ExportTxtDlg::ExportTxtDlg(const wchar_t separator)
    : ExportTxtDlgTemplate(nullptr, wxID_ANY, _("Export as text table"))
{
  set_up(separator);
}

// Only the separator is set, so text already typed for empty cells survives a further call.
// Selecting entry 0 first makes the tab the fallback: ';' matches at index 2, while '|' matches
// nothing and stays at 0.
void ExportTxtDlg::set_up(const wchar_t separator)
{
  m_separator->SetSelection(0);
  for (int i = 1; i < static_cast<int>(std::size(Separators)); ++i)
    if (Separators[i] == separator) m_separator->SetSelection(i);
}

int ExportTxtDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

wchar_t ExportTxtDlg::separator() const
{
  const int chosen = m_separator->GetSelection();
  // A choice without a selection reports wxNOT_FOUND, which is negative, so it ends here as a tab
  // instead of indexing outside the array.
  if (chosen < 0 || chosen >= static_cast<int>(std::size(Separators))) return L'\t';
  return Separators[chosen];
}

std::wstring ExportTxtDlg::empty_text() const
{
  return m_empty->GetValue().ToStdWstring();
}

}  // namespace dialog::table
