/*
 * Edits the lines of a smart text range in a template list beside a catalogue, with a formatted
 * preview below. load_range fills the template list, and later change events from that list redraw
 * the preview, which is worked out on a new range made from the current lines and options. Depths
 * and options are only stored when set, so they must come before load_range to count in its
 * preview.
 */
#include "dialog/block/smart_text_dlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <krb/options/options.h>

#include "ctrl/catalog/list_box.h"
#include "ctrl/formated_text_ctrl.h"
#include "ctrl/smarttext/list_box.h"
#include "dialog/form.h"
#include "entry_point.h"
#include "ui_service.h"

namespace dialog::block {

SmartTextDlgTemplate::SmartTextDlgTemplate(wxWindow* parent, const wxWindowID id,
                                           const wxString& title, const wxPoint& pos,
                                           const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_catalog = new ctrl::catalog::ListBox(this, ID_CATALOG);
  row->Add(m_catalog, 1, wxEXPAND | wxALL, Border);
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_template = new ctrl::smarttext::ListBox(this, ID_TEMPLATE);
  m_template->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_DEFAULT)));
  // Proportions 2 and 1 give the list about two thirds of the column's height and the preview one
  // third.
  column->Add(m_template, 2, wxEXPAND | wxALL, Border);
  m_preview =
      new ctrl::FormatedTextCtrl(this, ID_PREVIEW, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxVSCROLL | wxHSCROLL | wxBORDER_NONE | wxWANTS_CHARS);
  column->Add(m_preview, 1, wxEXPAND | wxALL, Border);
  row->Add(column, 1, wxEXPAND, 0);
  top->Add(row, 1, wxEXPAND, 0);
  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();
  SetSizer(top);
}

// Command events climb from a child to its dialog, so this table catches the list's changes
// without a Bind call.
wxBEGIN_EVENT_TABLE(SmartTextDlg, SmartTextDlgTemplate)
  EVT_COMMAND(SmartTextDlgTemplate::ID_TEMPLATE, ctrl::smarttext::EVT_SMARTTEXT_CHANGED,
              SmartTextDlg::on_smarttext_changed)
wxEND_EVENT_TABLE()

SmartTextDlg::SmartTextDlg(wxWindow* parent)
    : SmartTextDlgTemplate(parent, wxID_ANY, _("Description editor"))
{
  m_catalog->catalog = krb::options().catalog;
  m_catalog->update_items();
  fit_dialog(*this, wxSize(908, 445));
}

SmartTextDlg::~SmartTextDlg()
{
  // The catalogue goes back to the options however the dialog ended, Cancel included, as the
  // return code is not looked at.
  krb::options().catalog = m_catalog->catalog;
}

void SmartTextDlg::set_depth_range(const double lower, const double upper)
{
  m_depths = gx::Range{lower, upper};
}

void SmartTextDlg::set_options(const krb::SmartTextRange::Options& options)
{
  m_options = options;
}

void SmartTextDlg::load_range(const krb::SmartTextRange& range)
{
  m_template->lines = range.lines();
  m_template->update_items();
  // Redrawn directly here, without counting on the list to send its change event when filled from
  // code.
  update_preview();
}

int SmartTextDlg::show_modal()
{
  return ui_service().show_modal(*this);
}

std::unique_ptr<krb::SmartTextRange> SmartTextDlg::make_range() const
{
  // The caller owns a separate object, so working out a preview on it leaves the range given to
  // load_range alone.
  auto range = std::make_unique<krb::SmartTextRange>(std::vector<std::wstring>{});
  range->set_lines(m_template->lines);
  range->set_options(m_options);
  return range;
}

void SmartTextDlg::update_preview()
{
  const std::unique_ptr<krb::SmartTextRange> range = make_range();
  // The text depends on the stored depths, so it is worked out before text() is read.
  range->update_text(m_depths);
  m_preview_text = range->text().text;
  m_preview->set_text(m_preview_text, range->text().font);
}

void SmartTextDlg::on_smarttext_changed(wxCommandEvent&)
{
  guarded([&] { update_preview(); });
}

}  // namespace dialog::block
