#include "dialog/rock/glyph_steps.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <krb/document/document.h>
#include <krb/rock/rock.h>

#include "action/current.h"
#include "action/program.h"
#include "action/rock.h"
#include "dialog/block/dialog_steps.h"
#include "entry_point.h"

namespace dialog::rock {

NameRow make_name_row(wxDialog& dialog)
{
  NameRow row{new wxBoxSizer(wxHORIZONTAL), nullptr, nullptr, nullptr, nullptr};
  row.name_label = new wxStaticText(&dialog, wxID_ANY, _("Name"));
  row.sizer->Add(row.name_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  row.name = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString);
  row.sizer->Add(row.name, 2, wxALL, Border);
  row.code_label = new wxStaticText(&dialog, wxID_ANY, _("Code"));
  row.sizer->Add(row.code_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  row.code = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString);
  row.sizer->Add(row.code, 1, wxALL, Border);
  return row;
}

wxBoxSizer* make_button_row(wxDialog& dialog)
{
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(&dialog, wxID_HELP, _("Help")), 0, wxALL, Border);
  row->Add(new wxPanel(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), 1,
           wxEXPAND | wxALL, Border);
  auto* ok = new wxButton(&dialog, wxID_OK, _("OK"));
  ok->SetDefault();
  row->Add(ok, 0, wxALL, Border);
  row->Add(new wxButton(&dialog, wxID_CANCEL, _("Cancel")), 0, wxALL, Border);
  row->Add(new wxButton(&dialog, wxID_APPLY, _("Apply")), 0, wxALL, Border);
  return row;
}

void on_glyph_button(wxDialog& dialog, const int id, const wchar_t* help_page,
                     const std::function<void()>& apply)
{
  switch (id) {
    case wxID_HELP:
      guarded([help_page] { action::show_help(help_page); });
      break;
    case wxID_OK:
      if (guarded(apply)) block::end_dialog(dialog, wxID_OK);
      break;
    case wxID_CANCEL:
      block::end_dialog(dialog, wxID_CANCEL);
      break;
    case wxID_APPLY:
      guarded(apply);
      break;
    default:
      break;
  }
}

void rename_uses(const krb::rock::Glyph& glyph, const std::wstring& previous)
{
  krb::Document* document = action::current_document();
  if (!document || glyph.rock() != &document->rock()) return;
  action::rename_glyph_uses(*document, previous, glyph.name(), false);
}

void fit_to_display(wxDialog& dialog, const int numerator, const int denominator)
{
  const int index = wxDisplay::GetFromWindow(&dialog);
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
  block::fit_dialog(
      dialog, wxSize(numerator * area.width / denominator, numerator * area.height / denominator));
}

}  // namespace dialog::rock
