#include "dialog/about_dlg.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <io/str.h>
#include <krb/version/version.h>

#include "dialog/form.h"
#include "res/resources.h"
#include "ui_service.h"

const wxBitmap& about_logo_bitmap()
{
  // Made once, in this order, and destroyed at exit in reverse.
  static const res::Resource logo = res::find("LOGO_ABOUT");
  static wxMemoryInputStream stream(logo.data, logo.size);
  static const wxImage image(stream, wxBITMAP_TYPE_GIF, -1);
  static const wxBitmap bitmap(image);
  return bitmap;
}

namespace dialog {

AboutDlgTemplate::AboutDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  auto* title_row = new wxBoxSizer(wxHORIZONTAL);
  m_product = new wxStaticText(this, wxID_ANY, _("Kerrin 2"), wxDefaultPosition, wxDefaultSize, 0);
  m_product->Wrap(-1);
  m_product->SetFont(
      wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false, wxS("Arial")));
  m_product->SetForegroundColour(wxColour(0, 83, 166));
  // The toolkit measures a label in its new font only once it is shown: the dialog is fitted
  // before, to the label's size in that font and room for the italic's slant.
  const wxSize product = m_product->GetTextExtent(m_product->GetLabel());
  m_product->SetMinSize(wxSize(product.x + product.y / 4, product.y));
  title_row->Add(m_product, 1, wxALL, Border);
  m_logo =
      new wxStaticBitmap(this, wxID_ANY, about_logo_bitmap(), wxDefaultPosition, wxDefaultSize, 0);
  title_row->Add(m_logo, 0, wxALL | wxEXPAND, Border);
  main->Add(title_row, 0, wxEXPAND | wxALL, Border);

  m_version = new wxStaticText(this, wxID_ANY, _("Version"), wxDefaultPosition, wxDefaultSize, 0);
  m_version->Wrap(-1);
  m_version->SetFont(
      wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("Arial")));
  main->Add(m_version, 0, wxALL, Border);
  m_line = add_line(*this, *main);
  m_buttons = new wxStdDialogButtonSizer();
  m_ok = new wxButton(this, wxID_OK);
  m_buttons->AddButton(m_ok);
  m_buttons->Realize();
  main->Add(m_buttons, 0, wxEXPAND | wxALL, Border);

  set_form_sizer(*this, main);
}

AboutDlg::AboutDlg(wxWindow* parent) : AboutDlgTemplate(parent, wxID_ANY, _("About program"))
{
  // Translated first, then filled: a catalogue moves the words, never the version.
  m_version->SetLabel(
      wxString(io::Str::format(_("Version %s").ToStdWstring(), krb::Version().as_string())));
  // The version is longer than the word it replaced.
  fit_dialog(*this);
}

void show_about(wxWindow* parent)
{
  AboutDlg dialog(parent);
  ui_service().show_modal(dialog);
}

}  // namespace dialog
