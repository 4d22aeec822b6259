/*
 * Builds the import form and carries the ticked rows over into the target catalogue. set_up keeps
 * the addresses of both catalogues and fills the list, so it has to come before run, which does
 * nothing until then. The three selection buttons change ticks, and the check box enables or greys
 * the radio box. No copy of the choice is kept: run reads the controls when it is called and hands
 * each ticked glyph to replace or add_new, and replace itself falls back on add_new.
 */
#include "dialog/rock/rock_import_dlg.h"

#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <krb/rock/rock.h>

#include "ctrl/rock/glyph_chooser.h"
#include "dialog/form.h"
#include "ui_service.h"

namespace dialog::rock {

namespace {

// These are positions in the choices array given to the radio box, so a new order there must be
// matched here.
constexpr int Replace = 0;
constexpr int AddNew = 1;

}  // namespace

RockImportTemplate::RockImportTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_caption = new wxStaticText(this, wxID_ANY, _("Select items to append"));
  m_caption->Wrap(-1);
  top->Add(m_caption, 0, wxALL, Border);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  m_list = new ctrl::rock::ListBox2(this, wxID_ANY);
  middle->Add(m_list, 1, wxALL | wxEXPAND, Border);

  auto* side = new wxBoxSizer(wxVERTICAL);
  m_combine = new wxCheckBox(this, wxID_ANY, _("Combine with existing"));
  m_combine->SetValue(true);
  side->Add(m_combine, 0, wxALL, Border);
  const wxString choices[] = {_("Replace"), _("Add new")};
  m_exists = new wxRadioBox(this, wxID_ANY, _("If already exists"), wxDefaultPosition,
                            wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
  m_exists->SetSelection(Replace);
  side->Add(m_exists, 0, wxALL | wxEXPAND, Border);
  m_select_all = new wxButton(this, wxID_ANY, _("Select all"));
  side->Add(m_select_all, 0, wxALL | wxEXPAND, Border);
  m_unselect_all = new wxButton(this, wxID_ANY, _("Unselect all"));
  side->Add(m_unselect_all, 0, wxALL | wxEXPAND, Border);
  m_select_new = new wxButton(this, wxID_ANY, _("Select new only"));
  side->Add(m_select_new, 0, wxALL | wxEXPAND, Border);
  middle->Add(side, 0, wxEXPAND, 0);
  top->Add(middle, 1, wxEXPAND, 0);

  m_line = add_line(*this, *top);
  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *top).parts();
  SetSizer(top);

  m_combine->Bind(wxEVT_CHECKBOX, &RockImportTemplate::on_combine, this);
  m_select_all->Bind(wxEVT_BUTTON, &RockImportTemplate::on_select_all, this);
  m_unselect_all->Bind(wxEVT_BUTTON, &RockImportTemplate::on_unselect_all, this);
  m_select_new->Bind(wxEVT_BUTTON, &RockImportTemplate::on_select_new, this);
}

// Unbinds while the controls still exist, since wxWidgets destroys child windows later, in the
// base class destructor. The derived part is already gone here and the handlers are pure virtual
// in this class, so no later event may reach them.
RockImportTemplate::~RockImportTemplate()
{
  m_combine->Unbind(wxEVT_CHECKBOX, &RockImportTemplate::on_combine, this);
  m_select_all->Unbind(wxEVT_BUTTON, &RockImportTemplate::on_select_all, this);
  m_unselect_all->Unbind(wxEVT_BUTTON, &RockImportTemplate::on_unselect_all, this);
  m_select_new->Unbind(wxEVT_BUTTON, &RockImportTemplate::on_select_new, this);
}

RockImportDlg::RockImportDlg(wxWindow* parent)
    : RockImportTemplate(parent, wxID_ANY, _("Rock import"))
{
  // Sizes made for other desktops' fonts would clip controls here.
  fit_dialog(*this, wxSize(466, 469));
}

RockImportDlg::RockImportDlg(const krb::rock::Rock& source, krb::rock::Rock& target,
                             wxWindow* parent)
    : RockImportDlg(parent)
{
  set_up(source, target);
}

// The rows must be in the list before check_new, which walks them. The ticks compare names with
// the target as it is now, and clearing first keeps a second call from adding to the old rows.
void RockImportDlg::set_up(const krb::rock::Rock& source, krb::rock::Rock& target)
{
  m_source = &source;
  m_target = &target;
  m_list->clear_rows();
  m_list->add_checkable(source);
  check_new(target);
}

int RockImportDlg::show_modal(const krb::rock::Rock& source, krb::rock::Rock& target)
{
  set_up(source, target);
  return ui_service().show_modal(*this);
}

// Take a ticked glyph whose name the target holds. With combine on, Replace sends it to replace
// and Add new sends it to add_new. With combine off it goes to add_new whatever the greyed radio
// box says.
void RockImportDlg::run()
{
  if (!m_source || !m_target) return;
  krb::rock::Rock& target = *m_target;
  const bool combine = combine_checked();
  // Takes the first glyph until none is left, so no index goes stale as the catalogue shrinks.
  // This happens before the ticks are looked at, so with no row ticked the target ends up empty.
  if (!combine)
    while (target.count() > 0) target.remove(target[0]);
  for (std::size_t n = 0; n < m_list->row_count(); ++n) {
    const krb::rock::Glyph* glyph = m_list->glyph(n);
    if (!glyph || !m_list->checked(n)) continue;
    // Each glyph sees the target as the glyphs before it left it.
    if (target.find_glyph(glyph->name()) && combine && replace_selected())
      replace(*glyph);
    else
      add_new(*glyph);
  }
}

// Looks the name up again, because callers can use this method without run. A held glyph that
// belongs to no group has no place to hand over, so the new one is added instead.
void RockImportDlg::replace(const krb::rock::Glyph& glyph)
{
  krb::rock::Glyph* held = m_target->find_glyph(glyph.name());
  if (!held || !held->group()) {
    add_new(glyph);
    return;
  }
  std::unique_ptr<krb::rock::Glyph> copy(glyph.clone());
  held->group()->replace(copy);
}

void RockImportDlg::add_new(const krb::rock::Glyph& glyph)
{
  std::wstring group_name = glyph.group_name();
  if (group_name.empty()) group_name = _("Added").ToStdWstring();
  // The copy is named before any group is made, so a refused name leaves no empty group.
  std::unique_ptr<krb::rock::Glyph> copy(glyph.clone());
  copy->set_name(m_target->unique_name(copy->name()));
  krb::rock::Group* group = m_target->find_group(group_name);
  // Remembers whether this call created the group. If insert throws, only such a group is taken
  // out again; one that was there before stays with its glyphs.
  const bool made = !group;
  if (made) group = &m_target->insert(group_name);
  try {
    group->insert(copy, nullptr);
  } catch (...) {
    if (made) m_target->remove(*group);
    throw;
  }
}

void RockImportDlg::check_all(const bool value)
{
  for (std::size_t n = 0; n < m_list->row_count(); ++n) m_list->set_checked(n, value);
  m_list->Refresh();
}

// With source glyphs A, B and C and a rock that holds B, the ticks become on, off, on, whatever
// they were before. A row without a glyph keeps its tick.
void RockImportDlg::check_new(const krb::rock::Rock& rock)
{
  for (std::size_t n = 0; n < m_list->row_count(); ++n)
    if (const krb::rock::Glyph* glyph = m_list->glyph(n))
      m_list->set_checked(n, !rock.find_glyph(glyph->name()));
  m_list->Refresh();
}

bool RockImportDlg::combine_checked() const
{
  return m_combine->GetValue();
}

bool RockImportDlg::replace_selected() const
{
  return m_exists->GetSelection() == Replace;
}

bool RockImportDlg::add_new_selected() const
{
  return m_exists->GetSelection() == AddNew;
}

// run looks at the radio box only when combining. Disabling it leaves its selection alone, so
// ticking the check box again brings back the earlier choice.
void RockImportDlg::on_combine(wxCommandEvent&)
{
  m_exists->Enable(combine_checked());
}

void RockImportDlg::on_select_all(wxCommandEvent&)
{
  check_all(true);
}

void RockImportDlg::on_unselect_all(wxCommandEvent&)
{
  check_all(false);
}

void RockImportDlg::on_select_new(wxCommandEvent&)
{
  if (m_target) check_new(*m_target);
}

}  // namespace dialog::rock
