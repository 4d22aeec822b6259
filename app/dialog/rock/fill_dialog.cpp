/*
 * Builds the small form of a solid-colour glyph and ties it to the glyph without a copy in
 * between. The constructor fills the controls from the glyph, and edits then live in the controls
 * alone until apply writes them back. Cancel therefore has nothing to restore, and what an earlier
 * Apply wrote stays.
 */
#include "dialog/rock/fill_dialog.h"

#include <string>

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <krb/rock/glyph.h>

#include "action/undo.h"
#include "dialog/form.h"
#include "dialog/rock/glyph_steps.h"
#include "wx_colour.h"

namespace dialog::rock {

FillDialogTemplate::FillDialogTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, const long style)
    : GlyphForm(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fields = new wxFlexGridSizer(0, 2, 0, 0);
  fields->AddGrowableCol(1);
  fields->SetFlexibleDirection(wxBOTH);
  fields->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  // Puts the label into the grid as it makes it. The two-column grid fills its cells in the order
  // of adding, so each call must be followed by adding the field that belongs beside it.
  const auto label = [&](const wxString& text) {
    auto* made = new wxStaticText(this, wxID_ANY, text);
    made->Wrap(-1);
    fields->Add(made, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
    return made;
  };
  m_name_label = label(_("Name"));
  m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  fields->Add(m_name, 0, wxALL | wxEXPAND, Border);
  m_code_label = label(_("Code"));
  m_code = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  fields->Add(m_code, 0, wxALL | wxEXPAND, Border);
  m_color_label = label(_("Color"));
  m_color = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
  fields->Add(m_color, 0, wxALL | wxEXPAND, Border);
  top->Add(fields, 1, wxEXPAND, 0);
  m_line = add_button_foot(*this, *top);
  SetSizer(top);
  for (const int button : {wxID_HELP, wxID_OK, wxID_CANCEL, wxID_APPLY})
    Bind(wxEVT_BUTTON, &FillDialogTemplate::on_button, this, button);
}

FillDialog::FillDialog(krb::rock::FillGlyph* glyph) : GlyphDialog(glyph, _("Fill Glyph"))
{
  m_name->ChangeValue(m_glyph->name());
  m_code->ChangeValue(m_glyph->code());
  const gx::Color& color = m_glyph->color();
  m_color->SetColour(to_wx(color));
  fit_dialog(*this);
}

void FillDialog::on_button(wxCommandEvent& event)
{
  on_glyph_button(*this, event.GetId(), L"rock/fill.html", [this] { apply(); });
}

void FillDialog::apply()
{
  // Opened before the first write, so that the glyph's changes and the renaming of its uses fall
  // into one step.
  const action::Change change(_("changing glyph"));
  const std::wstring previous = m_glyph->name();
  // The name goes first because it can be refused: a throw here leaves code and colour as they
  // were.
  m_glyph->set_name(m_name->GetValue().ToStdWstring());
  m_glyph->set_code(m_code->GetValue().ToStdWstring());
  // The picker's alpha has no place in a glyph's colour.
  m_glyph->set_color(to_gx(m_color->GetColour()));
  // Comes after set_name, since the new name is read from the glyph itself.
  rename_uses(*m_glyph, previous);
}

}  // namespace dialog::rock
