/*
 * Lays out two number fields and keeps the OK button in step with them. Each text change runs
 * on_text, which calls update_ok, which reads both fields through size. The numbers are not stored
 * anywhere else, so the text in the fields is the only state.
 */
#include "dialog/size_dlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gx/core/geometry.h>

#include "ctrl/text_value.h"
#include "dialog/form.h"

namespace dialog {

SizeDlgTemplate::SizeDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  auto* group =
      new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Size in millimeters")), wxVERTICAL);
  wxStaticBox* box = group->GetStaticBox();

  // Two columns filled row by row, so each label must be added just before its field. Spare width
  // goes to the label column.
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(0);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  m_width_label = new wxStaticText(box, wxID_ANY, _("Width"));
  grid->Add(m_width_label, 0, wxALL, Border);
  m_width = new wxTextCtrl(box, wxID_ANY, wxEmptyString);
  grid->Add(m_width, 0, wxALL, Border);
  m_height_label = new wxStaticText(box, wxID_ANY, _("Height"));
  grid->Add(m_height_label, 0, wxALL, Border);
  m_height = new wxTextCtrl(box, wxID_ANY, wxEmptyString);
  grid->Add(m_height, 0, wxALL, Border);
  group->Add(grid, 1, wxEXPAND);

  m_line = add_line(*box, *group);
  std::tie(m_ok, m_cancel) =
      add_ok_cancel_row(*box, *group, {RowStyle::Spacer::None, false}).buttons();
  main->Add(group, 1, wxEXPAND);

  set_form_sizer(*this, main);

  // Bound last, because the handler reads both fields and switches the OK button, so all three
  // must exist by then.
  m_width->Bind(wxEVT_TEXT, &SizeDlgTemplate::on_text, this);
  m_height->Bind(wxEVT_TEXT, &SizeDlgTemplate::on_text, this);
}

SizeDlgTemplate::~SizeDlgTemplate()
{
  m_width->Unbind(wxEVT_TEXT, &SizeDlgTemplate::on_text, this);
  m_height->Unbind(wxEVT_TEXT, &SizeDlgTemplate::on_text, this);
}

// Calls update_ok itself, so the button is right whether or not writing the fields raises text
// events.
void SizeDlg::set_size(const Size& size)
{
  ctrl::set_double(*m_width, size.first, wxEmptyString);
  ctrl::set_double(*m_height, size.second, wxEmptyString);
  update_ok();
}

SizeDlg::Size SizeDlg::size() const
{
  return {ctrl::get_double(*m_width, gx::NaN), ctrl::get_double(*m_height, gx::NaN)};
}

// For example, 12.5 and an empty field read as 12.5 and NaN, so OK is off; 0 and -3 turn it on.
// The test needs isnan, since NaN compares unequal even to itself.
void SizeDlg::update_ok()
{
  const Size read = size();
  m_ok->Enable(!std::isnan(read.first) && !std::isnan(read.second));
}

void SizeDlg::on_text(wxCommandEvent&)
{
  update_ok();
}

}  // namespace dialog
