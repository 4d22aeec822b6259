/*
 * Lets the user pick a used glyph name and a replacement, and renames the uses in the block at
 * once. set_up must supply the block before the lists have content; show_modal does so and drops
 * the pointer when the modal run ends. Selection changes only switch the button, while a
 * replacement changes the block and then rebuilds the used list from it, so the list follows the
 * block even after a failure.
 */
#include "dialog/block/rock_rename_dlg.h"

#include <cassert>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <io/str.h>
#include <krb/block/body_rock.h>

#include "action/rock.h"
#include "ctrl/rock/glyph_chooser.h"
#include "dialog/form.h"
#include "entry_point.h"
#include "ui_service.h"

namespace dialog::block {

namespace {

ctrl::rock::ListBox2* glyph_list(wxWindow* parent)
{
  auto* list = new ctrl::rock::ListBox2(parent, wxID_ANY);
  list->SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_DEFAULT)));
  list->SetMinSize(wxSize(300, 400));
  return list;
}

}  // namespace

RockRenameDlgTemplate::RockRenameDlgTemplate(wxWindow* parent, const wxWindowID id,
                                             const wxString& title, const wxPoint& pos,
                                             const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  m_item_caption = new wxStaticText(this, wxID_ANY, wxEmptyString);
  m_item_caption->Wrap(-1);
  left->Add(m_item_caption, 0, wxALL, Border);
  m_used = glyph_list(this);
  left->Add(m_used, 1, wxALL | wxEXPAND, Border);
  columns->Add(left, 1, wxEXPAND, 0);

  m_replace = new wxButton(this, wxID_ANY, _("Replace>>"));
  columns->Add(m_replace, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);

  auto* right = new wxBoxSizer(wxVERTICAL);
  m_replacement_caption = new wxStaticText(this, wxID_ANY, _("Replace with..."));
  m_replacement_caption->Wrap(-1);
  right->Add(m_replacement_caption, 0, wxALL, Border);
  m_replacement = glyph_list(this);
  right->Add(m_replacement, 1, wxALL | wxEXPAND, Border);
  columns->Add(right, 1, wxEXPAND, 0);
  top->Add(columns, 1, wxEXPAND, 0);

  m_line = add_line(*this, *top);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_spacer = new wxPanel(this, wxID_ANY);
  buttons->Add(m_spacer, 1, wxEXPAND | wxALL, Border);
  // The stock cancel id leaves closing to wxDialog's own handling, which also answers Escape.
  m_close = new wxButton(this, wxID_CANCEL, _("Close"));
  buttons->Add(m_close, 0, wxALL, Border);
  top->Add(buttons, 0, wxEXPAND, 0);
  SetSizer(top);

  m_used->Bind(wxEVT_LISTBOX, &RockRenameDlgTemplate::on_list_selected, this);
  m_replacement->Bind(wxEVT_LISTBOX, &RockRenameDlgTemplate::on_list_selected, this);
  m_replace->Bind(wxEVT_BUTTON, &RockRenameDlgTemplate::on_replace, this);
}

// The child controls are destroyed only later, by the base classes, when the overrides are already
// gone. Without unbinding, a late event from them would reach a pure virtual handler.
RockRenameDlgTemplate::~RockRenameDlgTemplate()
{
  m_used->Unbind(wxEVT_LISTBOX, &RockRenameDlgTemplate::on_list_selected, this);
  m_replacement->Unbind(wxEVT_LISTBOX, &RockRenameDlgTemplate::on_list_selected, this);
  m_replace->Unbind(wxEVT_BUTTON, &RockRenameDlgTemplate::on_replace, this);
}

RockRenameDlg::RockRenameDlg(wxWindow* parent)
    : RockRenameDlgTemplate(parent, wxID_ANY, _("Search and replace"))
{
  fit_dialog(*this);
  update_replace_button();
}

void RockRenameDlg::set_up(krb::BodyRock& block)
{
  // rock() is dereferenced below to fill the catalogue, so it must not be null.
  assert(block.rock() && "m_block.rock()");
  m_block = &block;
  // The pattern is translated before the name goes in, so the lookup key stays the same for every
  // block.
  m_item_caption->SetLabel(wxString(io::Str::format(_("Item in %s").ToStdWstring(), block.name())));
  m_replacement->clear_rows();
  m_replacement->add_remove_row();
  m_replacement->add_catalog(*block.rock());
  refresh();
  Layout();
}

int RockRenameDlg::show_modal(krb::BodyRock& column)
{
  set_up(column);
  const int code = ui_service().show_modal(*this);
  // The block is only borrowed for the run; with a null pointer on_replace returns at once and
  // refresh leaves the used list empty.
  m_block = nullptr;
  return code;
}

void RockRenameDlg::refresh()
{
  // Holds back repainting until the function returns, so emptying and refilling the list does not
  // flicker.
  wxWindowUpdateLocker frozen(this);
  m_used->clear_rows();
  m_used->SetSelection(wxNOT_FOUND);
  if (m_block) m_used->fill_used(*m_block);
  // Changing a selection from code sends no list box event, so the button has to be brought up to
  // date here.
  update_replace_button();
}

void RockRenameDlg::update_replace_button()
{
  m_replace->Enable(m_used->GetSelection() != wxNOT_FOUND &&
                    m_replacement->GetSelection() != wxNOT_FOUND);
}

void RockRenameDlg::on_list_selected(wxCommandEvent&)
{
  update_replace_button();
}

void RockRenameDlg::on_replace(wxCommandEvent&)
{
  if (!m_block) return;
  guarded([&] {
    // Both names are copied before the rename, because refresh() clears the used list and its
    // selection.
    const std::wstring new_name = m_replacement->selected_name();
    const std::wstring old_name = m_used->selected_name();
    try {
      action::rename_glyph_uses(*m_block, old_name, new_name, true);
      m_block->update();
    } catch (...) {
      // Shows whatever state the block was left in before the exception travels on.
      refresh();
      throw;
    }
    refresh();
  });
}

}  // namespace dialog::block
