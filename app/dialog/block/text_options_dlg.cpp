/*
 * Carries the description options of a text track into a form and back. set_up fills the controls
 * from the track, show_modal lets the user edit them, and apply reads the controls into the track
 * it is given. No track is kept between the calls, so nothing reaches one until apply is called,
 * whichever button closed the form.
 */
#include "dialog/block/text_options_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <krb/block/body_text.h>

#include "dialog/form.h"
#include "ui_service.h"

namespace dialog::block {

TextOptionsDlgTemplate::TextOptionsDlgTemplate(wxWindow* parent, const wxWindowID id,
                                               const wxString& title, const wxPoint& pos,
                                               const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Smart text"));
  // The fields are made children of the static box and not of the dialog, as wxWidgets advises for
  // controls laid out inside a wxStaticBoxSizer.
  wxWindow* area = box->GetStaticBox();
  auto* fields = new wxFlexGridSizer(0, 2, 0, 0);
  fields->AddGrowableCol(1);
  fields->SetFlexibleDirection(wxBOTH);
  // The label and the field are taken as references to pointers, so each call both creates the two
  // controls and stores them in the members passed in.
  const auto add = [&](wxStaticText*& label, wxTextCtrl*& field, const wxString& text) {
    label = new wxStaticText(area, wxID_ANY, text);
    fields->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
    field = new wxTextCtrl(area, wxID_ANY, wxEmptyString);
    fields->Add(field, 1, wxALL | wxEXPAND, Border);
  };
  add(m_before_label, m_before, _("Add before"));
  add(m_after_label, m_after, _("Add after"));
  add(m_delimiter_label, m_delimiter, _("Delimiter"));
  box->Add(fields, 1, wxEXPAND | wxALL, Border);
  m_range = new wxCheckBox(area, wxID_ANY, _("Show range depth"));
  box->Add(m_range, 0, wxALL, Border);
  top->Add(box, 1, wxEXPAND | wxALL, Border);
  m_line = add_line(*this, *top);
  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();
  SetSizer(top);
}

TextOptionsDlg::TextOptionsDlg(wxWindow* parent)
    : TextOptionsDlgTemplate(parent, wxID_ANY, _("Text column options"))
{
  fit_dialog(*this);
}

void TextOptionsDlg::set_up(const krb::BodyText& track)
{
  const krb::SmartTextRange::Options& options = track.smart_options();
  // ChangeValue replaces the text without sending a text event, which SetValue would do.
  m_before->ChangeValue(wxString(options.prefix));
  m_after->ChangeValue(wxString(options.suffix));
  m_delimiter->ChangeValue(wxString(options.delimiter));
  m_range->SetValue(options.show_range);
}

int TextOptionsDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

void TextOptionsDlg::apply(krb::BodyText& track) const
{
  // Starting from the track's own options keeps the value of any option that has no control here;
  // a fresh Options object would reset it.
  krb::SmartTextRange::Options options = track.smart_options();
  options.prefix = m_before->GetValue().ToStdWstring();
  options.suffix = m_after->GetValue().ToStdWstring();
  options.delimiter = m_delimiter->GetValue().ToStdWstring();
  options.show_range = m_range->GetValue();
  track.set_smart_options(options);
}

}  // namespace dialog::block
