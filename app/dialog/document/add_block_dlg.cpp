/*
 * Makes one new block from what the user picks in the form. block runs the dialog and then follows
 * the chosen radio button: it creates an empty header or body itself, or leaves the work to
 * load_block, which clones a block out of another document. The result belongs to the caller, and
 * a null one means that the user backed out at some step. update_controls ties the check box to
 * the radio buttons, at the start and after each change.
 */
#include "dialog/document/add_block_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "dialog/file_chooser.h"
#include "dialog/form.h"
#include "dialog/select_item_dlg.h"
#include "error.h"
#include "ui_service.h"

namespace dialog::document {

AddBlockDlgTemplate::AddBlockDlgTemplate(wxWindow* parent, const wxWindowID id,
                                         const wxString& title, const wxPoint& pos,
                                         const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* name_row = new wxBoxSizer(wxHORIZONTAL);
  m_name_label = new wxStaticText(this, wxID_ANY, _("Name"));
  m_name_label->Wrap(-1);
  name_row->Add(m_name_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
  m_name = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  name_row->Add(m_name, 1, wxALL | wxEXPAND, Border);
  top->Add(name_row, 0, wxEXPAND, Border);

  // wxRB_GROUP opens a group that the next two buttons join because they are created right after
  // it. Another button with this flag between them would split the choice in two.
  m_header = new wxRadioButton(this, wxID_ANY, _("Add empty header"), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
  top->Add(m_header, 0, wxALL, Border);
  m_body = new wxRadioButton(this, wxID_ANY, _("Add empty body"));
  top->Add(m_body, 0, wxALL, Border);
  m_file = new wxRadioButton(this, wxID_ANY, _("Load from file"));
  m_file->SetValue(true);
  top->Add(m_file, 0, wxALL, Border);
  m_load_data = new wxCheckBox(this, wxID_ANY, _("Load data"));
  top->Add(m_load_data, 0, wxALL, Border);

  m_line = add_line(*this, *top);
  std::tie(std::ignore, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();

  set_form_sizer(*this, top);

  // The event comes from the button that was switched on, so all three are bound: otherwise
  // leaving "Load from file" would not disable the check box.
  for (wxRadioButton* radio : {m_header, m_body, m_file})
    radio->Bind(wxEVT_RADIOBUTTON, &AddBlockDlgTemplate::on_changed, this);
  m_load_data->Bind(wxEVT_CHECKBOX, &AddBlockDlgTemplate::on_changed, this);
}

AddBlockDlgTemplate::~AddBlockDlgTemplate()
{
  // This mirrors the binding in the constructor and runs while the child controls still exist; the
  // window base class destroys them afterwards.
  for (wxRadioButton* radio : {m_header, m_body, m_file})
    radio->Unbind(wxEVT_RADIOBUTTON, &AddBlockDlgTemplate::on_changed, this);
  m_load_data->Unbind(wxEVT_CHECKBOX, &AddBlockDlgTemplate::on_changed, this);
}

AddBlockDlg::AddBlockDlg() : AddBlockDlgTemplate(nullptr, wxID_ANY, _("Add block"))
{
  update_controls();
}

std::unique_ptr<krb::Block> AddBlockDlg::block()
{
  // Ending the modal loop hides the dialog but doesn't destroy it, so the controls can still be
  // read below.
  if (ui_service().show_modal(*this) != wxID_OK) return nullptr;
  std::unique_ptr<krb::Block> made;
  if (m_header->GetValue())
    made = std::make_unique<krb::Header>();
  else if (m_body->GetValue())
    made = std::make_unique<krb::Body>();
  else if (m_file->GetValue())
    made = load_block(m_load_data->GetValue());
  // Only the file branch can come back empty, after a cancelled file or block choice; an exception
  // thrown there passes through to the caller.
  if (!made) return nullptr;
  const wxString name = m_name->GetValue();
  // With an empty field the block keeps the name it has, which for a copied block is whatever its
  // clone carries.
  if (!name.empty()) made->set_name(name.ToStdWstring());
  return made;
}

std::unique_ptr<krb::Block> AddBlockDlg::load_block(const bool load_data)
{
  FileChooser chooser;
  chooser.types = {dialog::krx, dialog::krd};
  if (!chooser.show(true, false)) return nullptr;
  // The source lives only in this scope: whatever throws below, it is freed, and the copy
  // made from it owns all it holds.
  const krb::Document source(chooser.path(), load_data);
  // A file without blocks is told, not taken as a silent Cancel.
  if (source.count() == 0) throw Error(_("The document '%s' has no blocks"), chooser.path());
  const auto picked = SelectItemDlg::select(source.begin(), source.end(), _("Select block"));
  // The end iterator is the list's answer for no choice, so it must be tested before picked is
  // dereferenced.
  if (picked == source.end()) return nullptr;
  // picked points into source, so the clone has to be taken before this scope ends. clone returns
  // a raw pointer, which the unique_ptr takes over at once.
  return std::unique_ptr<krb::Block>(picked->clone());
}

void AddBlockDlg::update_controls()
{
  m_load_data->Enable(m_file->GetValue());
}

void AddBlockDlg::on_changed(wxCommandEvent&)
{
  update_controls();
}

}  // namespace dialog::document
