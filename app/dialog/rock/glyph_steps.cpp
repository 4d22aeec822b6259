/*
 * Holds the shared layout pieces and button logic of the glyph editors. An editor's form calls the
 * layout helpers while it is built, its button handler passes the id and its own apply to
 * on_glyph_button, and that apply ends with rename_uses.
 */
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
#include "dialog/form.h"
#include "entry_point.h"

namespace dialog::rock {

NameRow add_name_row(wxDialog& dialog, wxSizer& top)
{
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* name_label = new wxStaticText(&dialog, wxID_ANY, _("Name"));
  row->Add(name_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  auto* name = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString);
  row->Add(name, 2, wxALL, Border);
  auto* code_label = new wxStaticText(&dialog, wxID_ANY, _("Code"));
  row->Add(code_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
  auto* code = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString);
  row->Add(code, 1, wxALL, Border);
  top.Add(row, 0, wxEXPAND, 0);
  return {name_label, name, code_label, code};
}

wxStaticLine* add_button_foot(wxDialog& dialog, wxSizer& top)
{
  wxStaticLine* line = add_line(dialog, top);
  const OkCancelRow row =
      add_ok_cancel_row(dialog, top, {RowStyle::Spacer::Bordered, true, RowStyle::Help::First});
  // Apply is appended to the finished row, so it must come after add_ok_cancel_row to stand last.
  row.sizer->Add(new wxButton(&dialog, wxID_APPLY, _("Apply")), 0, wxALL, Border);
  return line;
}

void on_glyph_button(wxDialog& dialog, const int id, const wchar_t* help_page,
                     const std::function<void()>& apply)
{
  switch (id) {
    case wxID_HELP:
      guarded([help_page] { action::show_help(help_page); });
      break;
    case wxID_OK:
      // The result of guarded decides: after a failed apply the dialog stays open with the user's
      // input intact.
      if (guarded(apply)) end_dialog(dialog, wxID_OK);
      break;
    case wxID_CANCEL:
      end_dialog(dialog, wxID_CANCEL);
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
  // A glyph in no catalogue, or in another document's, fails the comparison and nothing is
  // renamed.
  if (!document || glyph.rock() != &document->rock()) return;
  action::rename_glyph_uses(*document, previous, glyph.name(), false);
}

void fit_to_display(wxDialog& dialog, const int numerator, const int denominator)
{
  // A window on no display gives wxNOT_FOUND, which is no valid index; the first display stands
  // in.
  const int index = wxDisplay::GetFromWindow(&dialog);
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
  // Multiplied before dividing, as 2 / 3 alone is 0 in integers. Two thirds of a width of 1920
  // gives 1280.
  fit_dialog(dialog,
             wxSize(numerator * area.width / denominator, numerator * area.height / denominator));
}

}  // namespace dialog::rock
