/*
 * Builds a small form with two encoding choices and a check box, and turns their state into
 * answers on request. The getters read the controls directly, so there is no second copy of the
 * choice to keep in step, and they must be called while the dialog still exists.
 */
#include "dialog/block/las_import_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <io/encoding.h>

#include "dialog/form.h"
#include "ui_service.h"

namespace dialog::block {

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
  m_line = add_line(*this, *top);
  const OkCancelRow buttons = make_ok_cancel_row(*this, {RowStyle::Spacer::None});
  std::tie(m_ok, m_cancel) = buttons.buttons();
  top->Add(buttons.sizer, 0, wxALL | wxALIGN_RIGHT, Border);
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
  // The index follows the order of the choices in the form: 1 is ANSI, while 0 or no selection
  // gives OEM.
  return m_encoding->GetSelection() == 1 ? io::Encoding::Ansi() : io::Encoding::Oem();
}

bool LasImportDlg::replace() const
{
  // The box asks the opposite question, so leaving it unticked, as it starts, means replace.
  return !m_add->GetValue();
}

}  // namespace dialog::block
