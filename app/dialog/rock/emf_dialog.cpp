/*
 * Builds the editor of a metafile glyph and moves data between the text fields, a working copy and
 * the glyph. Importing replaces the picture in the copy, the preview draws that copy, and apply is
 * the step that carries the result into the glyph. Name and code stay in their text fields until
 * then. The button handlers run their work through guarded, directly or by way of on_glyph_button,
 * so a throw from import_file, export_file or apply ends there and the dialog stays usable.
 */
#include "dialog/rock/emf_dialog.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gx/fmt/emf.h>
#include <io/file.h>

#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/form.h"
#include "dialog/rock/glyph_steps.h"
#include "editor/glyph/glyph_preview.h"
#include "entry_point.h"
#include "tool/layout_toolbar.h"

namespace dialog::rock {

// The handlers are bound through pointers to pure virtual members, so an event reaches the
// override in the derived dialog.
EmfDialogTemplate::EmfDialogTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, const long style)
    : GlyphForm(parent, id, title, pos, size, style)
{
  SetMinSize(wxSize(400, 300));
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  m_name_label = new wxStaticText(this, wxID_ANY, _("Name"));
  m_name_label->Wrap(-1);
  left->Add(m_name_label, 0, wxALL, Border);
  m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  left->Add(m_name, 0, wxALL | wxEXPAND, Border);
  m_code_label = new wxStaticText(this, wxID_ANY, _("Code"));
  left->Add(m_code_label, 0, wxALL, Border);
  m_code = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  left->Add(m_code, 0, wxALL | wxEXPAND, Border);
  // The empty panel takes the column's spare height and so keeps Import and Export at the bottom.
  m_filler = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  left->Add(m_filler, 1, wxALL | wxEXPAND, Border);
  auto* files = new wxBoxSizer(wxHORIZONTAL);
  m_import = new wxButton(this, wxID_ANY, _("Import"));
  files->Add(m_import, 1, wxALL, Border);
  m_export = new wxButton(this, wxID_ANY, _("Export"));
  files->Add(m_export, 1, wxALL, Border);
  left->Add(files, 0, wxEXPAND, 0);
  row->Add(left, 1, wxEXPAND, 0);

  auto* right = new wxBoxSizer(wxVERTICAL);
  m_layout_bar = new tool::LayoutToolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxAUI_TB_HORZ_LAYOUT);
  m_layout_bar->Realize();
  right->Add(m_layout_bar, 0, wxALL, Border);
  m_preview = new editor::glyph::GlyphPreview(this);
  right->Add(m_preview, 1, wxALL | wxEXPAND, Border);
  row->Add(right, 1, wxEXPAND, 0);
  top->Add(row, 1, wxEXPAND, 0);

  m_line = add_button_foot(*this, *top);
  set_form_sizer(*this, top, FormSize::Keep);

  m_import->Bind(wxEVT_BUTTON, &EmfDialogTemplate::on_import, this);
  m_export->Bind(wxEVT_BUTTON, &EmfDialogTemplate::on_export, this);
  // Button events travel up from a child to the dialog, so the stock buttons are told apart by id
  // here. Import and Export have no fixed id and are bound on the buttons themselves.
  for (const int button : {wxID_HELP, wxID_OK, wxID_CANCEL, wxID_APPLY})
    Bind(wxEVT_BUTTON, &EmfDialogTemplate::on_button, this, button);
}

EmfDialog::EmfDialog(krb::rock::EmfGlyph* glyph) : GlyphCopyDialog(glyph, _("Emf image"))
{
  m_name->ChangeValue(m_glyph->name());
  m_code->ChangeValue(m_glyph->code());
  // The preview holds a pointer to the copy, so a later change of the copy needs a redraw but no
  // new assignment.
  m_preview->glyph = &m_copy;
  m_preview->invalidate();
  m_layout_bar->set_preview(m_preview, nullptr);
  fit_to_display(*this, 1, 2);
}

// Child windows are destroyed by the wxDialog base, after m_copy is gone. The tool bar and the
// preview must let go of it first.
EmfDialog::~EmfDialog()
{
  m_layout_bar->set_preview(nullptr, nullptr);
  m_preview->glyph = nullptr;
}

void EmfDialog::import_file(const std::wstring& path)
{
  const std::vector<unsigned char> bytes = io::File::read(path);
  // The glyph would keep damaged bytes silently and draw nothing: refuse them here, with the
  // player's reason, before the copy changes.
  const gx::fmt::Emf checked(bytes);
  m_copy.set_metafile(checked.bytes().data(), checked.size());
  m_preview->invalidate();
  m_preview->Refresh();
}

void EmfDialog::export_file(const std::wstring& path) const
{
  // Taken from the copy, so a picture imported but not yet applied is exported too.
  m_copy.save(path);
}

void EmfDialog::on_import(wxCommandEvent&)
{
  guarded([this] {
    FileChooser chooser{{dialog::emf}, {std::wstring()}, _("Open picture")};
    if (!chooser.show(true, false)) return;
    import_file(chooser.path());
  });
}

void EmfDialog::on_export(wxCommandEvent&)
{
  guarded([this] {
    FileChooser chooser{{dialog::emf}, {std::wstring()}, _("Save picture as")};
    if (!chooser.show_save()) return;
    export_file(chooser.path());
  });
}

void EmfDialog::on_button(wxCommandEvent& event)
{
  on_glyph_button(*this, event.GetId(), L"rock/emf.html", [this] { apply(); });
}

void EmfDialog::apply()
{
  const action::Change change(_("changing glyph"));
  // Read before set_name, since rename_uses needs the old name. With "A" changed to "B", it gets
  // "A" here and reads "B" from the glyph.
  const std::wstring previous = m_glyph->name();
  m_glyph->set_name(m_name->GetValue().ToStdWstring());
  // The copy still bears its earlier name, and the assignment below would bring that back.
  m_copy.set_name(m_glyph->name());
  *m_glyph = m_copy;
  // Set after the assignment, because the copy does not follow the code field and would overwrite
  // the typed code.
  m_glyph->set_code(m_code->GetValue().ToStdWstring());
  rename_uses(*m_glyph, previous);
}

}  // namespace dialog::rock
