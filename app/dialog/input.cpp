/*
 * Puts small modal questions to the user through ui_service() and turns each result into a plain
 * value. The number questions are built on ask_text: the old value goes out as text and whatever
 * comes back is parsed, after Cancel too. Only these two catch exceptions; the others let them
 * pass to the caller.
 */
#include "dialog/input.h"

#include <wx/choicdlg.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <io/str.h>

#include "dialog/font_dlg.h"
#include "entry_point.h"
#include "main_form.h"
#include "ui_service.h"
#include "wx_colour.h"

namespace dialog {

std::wstring ask_text(const std::wstring& text, const wxString& prompt)
{
  wxTextEntryDialog dialog(nullptr, prompt, prompt, wxString(text), wxOK | wxCANCEL | wxCENTRE);
  if (ui_service().show_modal(dialog) != wxID_OK) return text;
  return dialog.GetValue().ToStdWstring();
}

int ask_int(const int value, const wxString& prompt)
{
  try {
    return io::Str::to_int(ask_text(io::Str::from_int(value), prompt));
  } catch (...) {
    report_current_exception();
  }
  return value;
}

double ask_double(const double value, const wxString& prompt)
{
  try {
    const std::wstring answer = ask_text(io::Str::from_double(value, -1, false), prompt);
    // Tested before parsing, so an emptied field keeps value and never reaches to_double.
    if (answer.empty()) return value;
    return io::Str::to_double(answer);
  } catch (...) {
    report_current_exception();
  }
  return value;
}

bool ask_yes_no(const wxString& message, const wxString& caption)
{
  // Any result other than wxYES counts as a no.
  return ui_service().message_box(message, caption, wxYES_NO, nullptr) == wxYES;
}

bool confirm_delete(const std::wstring& name)
{
  // The name is formatted into the translated pattern, so a translation has to keep its single %s.
  const wxString message(io::Str::format(_("Delete '%s'?").ToStdWstring(), name));
  return ask_yes_no(message, _("Confirm delete"));
}

gx::Color choose_color(const gx::Color& color, wxWindow* parent)
{
  // Only seeds the dialog, which works on a copy of its own; the answer is therefore read from
  // GetColourData(), not from data.
  wxColourData data;
  data.SetColour(to_wx(color));
  wxColourDialog dialog(parent ? parent : main_form, &data);
  dialog.Centre(wxBOTH);
  if (ui_service().show_modal(dialog) != wxID_OK) return color;
  return to_gx(dialog.GetColourData().GetColour());
}

gx::Font choose_font(const gx::Font& font)
{
  FontDlg dialog(nullptr, font);
  if (ui_service().show_modal(dialog) != wxID_OK) return font;
  return dialog.font();
}

int ask_yes_no_cancel(const wxString& message, const wxString& caption)
{
  return ui_service().message_box(message, caption, wxYES_NO | wxCANCEL, nullptr);
}

int ask_choice(const wxString& message, const wxArrayString& choices)
{
  wxSingleChoiceDialog dialog(nullptr, message, _("Select"), choices);
  if (ui_service().show_modal(dialog) != wxID_OK) return -1;
  // Selections count from 0, so the -1 for Cancel cannot be mistaken for a choice.
  return dialog.GetSelection();
}

}  // namespace dialog
