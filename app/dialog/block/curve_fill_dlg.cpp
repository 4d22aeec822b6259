/*
 * Moves a curve's fill settings into controls and back. set_up copies them in, show_modal only
 * returns the button's code, and apply writes the controls into a curve, so the caller decides
 * after show_modal whether anything changes. In between, each change of the split box or a check
 * box runs update_controls, which enables just the controls that count at that moment.
 */
#include "dialog/block/curve_fill_dlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gx/core/style.h>
#include <krb/curve/curve.h>

#include "ctrl/text_value.h"
#include "dialog/form.h"
#include "tool/pen_toolbar.h"
#include "ui_service.h"
#include "wx_colour.h"

namespace dialog::block {

CurveFillDlgTemplate::CurveFillDlgTemplate(wxWindow* parent, const wxWindowID id,
                                           const wxString& title, const wxPoint& pos,
                                           const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* rows = new wxFlexGridSizer(0, 2, 0, 0);
  rows->AddGrowableCol(1);
  rows->SetFlexibleDirection(wxBOTH);

  rows->Add(new wxStaticText(this, wxID_ANY, _("Separate by")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            Border);
  m_split = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  rows->Add(m_split, 0, wxALL | wxEXPAND, Border);

  m_left = new wxCheckBox(this, wxID_ANY, _("Left fill"));
  rows->Add(m_left, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  m_left_color = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
  rows->Add(m_left_color, 0, wxALL | wxEXPAND, Border);

  m_right = new wxCheckBox(this, wxID_ANY, _("Right fill"));
  rows->Add(m_right, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  m_right_color = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
  rows->Add(m_right_color, 0, wxALL | wxEXPAND, Border);

  m_separator = new wxCheckBox(this, wxID_ANY, _("Separation line"));
  rows->Add(m_separator, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  m_pen_bar =
      new tool::PenToolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  rows->Add(m_pen_bar, 0, wxALL | wxEXPAND, Border);
  top->Add(rows, 1, wxALL | wxEXPAND, Border);

  m_buttons = add_ok_cancel(this, *top).sizer;
  SetSizer(top);

  m_split->Bind(wxEVT_TEXT, &CurveFillDlgTemplate::on_changed, this);
  for (wxCheckBox* box : {m_left, m_right, m_separator})
    box->Bind(wxEVT_CHECKBOX, &CurveFillDlgTemplate::on_changed, this);
}

CurveFillDlgTemplate::~CurveFillDlgTemplate()
{
  // The controls outlive this body, and on_changed is pure virtual again once the derived part is
  // gone, so no event may reach it any more.
  m_split->Unbind(wxEVT_TEXT, &CurveFillDlgTemplate::on_changed, this);
  for (wxCheckBox* box : {m_left, m_right, m_separator})
    box->Unbind(wxEVT_CHECKBOX, &CurveFillDlgTemplate::on_changed, this);
}

CurveFillDlg::CurveFillDlg(wxWindow* parent)
    : CurveFillDlgTemplate(parent, wxID_ANY, _("Curve fill"))
{
  fit_dialog(*this);
  update_controls();
}

CurveFillDlg::CurveFillDlg(wxWindow* parent, const krb::curve::Curve& curve) : CurveFillDlg(parent)
{
  set_up(curve);
}

void CurveFillDlg::set_up(const krb::curve::Curve& curve)
{
  ctrl::set_double(*m_split, curve.fill_value(), wxEmptyString);
  // Brush style 1 stands for no fill: any other style ticks the box, and apply writes 0 for a
  // ticked side and 1 for an unticked one.
  m_left->SetValue(curve.lo_brush().style != 1);
  m_right->SetValue(curve.hi_brush().style != 1);
  m_separator->SetValue(curve.fill_pen().style.count > 0);
  m_left_color->SetColour(to_wx(curve.lo_brush().color));
  m_right_color->SetColour(to_wx(curve.hi_brush().color));
  m_pen_bar->set_pen(curve.fill_pen());
  // Setting a check box from code sends no event, so the enabled states are brought up to date by
  // hand.
  update_controls();
}

int CurveFillDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

void CurveFillDlg::update_controls()
{
  const bool valid = !std::isnan(finite_number(*m_split));
  m_left->Enable(valid);
  m_right->Enable(valid);
  m_separator->Enable(valid);
  // A pen with count 0 would leave a newly ticked separation line with nothing to draw, so the bar
  // gets a thin solid black one beforehand. The tick itself is not touched, and while it is off
  // apply ignores the bar's pen.
  if (valid && m_pen_bar->m_pen.style.count == 0)
    m_pen_bar->set_pen(gx::Pen(gx::Color::BLACK, 0.2, gx::Pen::Solid));
  // A disabled check box keeps its tick, so these come back as they were once the split box holds
  // a number again.
  m_left_color->Enable(valid && m_left->GetValue());
  m_right_color->Enable(valid && m_right->GetValue());
  m_pen_bar->enable(valid && m_separator->GetValue());
}

void CurveFillDlg::apply(krb::curve::Curve& curve) const
{
  curve.set_fill_value(finite_number(*m_split));
  // The brushes follow the ticks alone, even while the boxes are disabled; only the separator
  // below also asks whether its box is enabled.
  curve.set_lo_brush(gx::Brush(to_gx(m_left_color->GetColour()), m_left->GetValue() ? 0 : 1));
  curve.set_hi_brush(gx::Brush(to_gx(m_right_color->GetColour()), m_right->GetValue() ? 0 : 1));
  if (m_separator->IsEnabled() && m_separator->GetValue())
    curve.set_fill_pen(m_pen_bar->m_pen);
  else
    curve.set_fill_pen(gx::Pen(gx::Color(0u), 0, gx::Pen::Transparent));
}

void CurveFillDlg::on_changed(wxCommandEvent&)
{
  update_controls();
}

}  // namespace dialog::block
