/*
 * Shows a header's minimal size in two text fields and writes typed values back to the model as
 * undoable changes. refresh carries the size from the model to the fields, on_size_changed from
 * the fields to the model, and the updating flag keeps the first from setting off the second.
 * HeaderFoldbar hosts the panel and refreshes it with each update of the bar.
 */
#include "pane/header_panel.h"

#include <wx/intl.h>
#include <wx/scopeguard.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <krb/block/header.h>

#include "action/undo.h"
#include "ctrl/text_value.h"
#include "entry_point.h"

namespace pane {

HeaderPanelTemplate::HeaderPanelTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(new wxStaticText(this, wxID_ANY, _("Minimal size")), 0, wxALL, 5);
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  grid->Add(new wxStaticText(this, wxID_ANY, _("Width")), 0, wxALL, 5);
  width_text = new wxTextCtrl(this, wxID_ANY, wxString());
  grid->Add(width_text, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_ANY, _("Height")), 0, wxALL, 5);
  height_text = new wxTextCtrl(this, wxID_ANY, wxString());
  grid->Add(height_text, 0, wxEXPAND | wxALL, 5);
  outer->Add(grid, 1, wxEXPAND, 5);
  SetSizer(outer);
  Layout();
  outer->Fit(this);
  // Bound last, when both fields exist, because the handler reads both whichever one changed.
  width_text->Bind(wxEVT_TEXT, &HeaderPanelTemplate::size_changed, this);
  height_text->Bind(wxEVT_TEXT, &HeaderPanelTemplate::size_changed, this);
}

HeaderPanelTemplate::~HeaderPanelTemplate()
{
  // The derived part is already destroyed here while the fields still exist, so a later text event
  // would reach a pure virtual on_size_changed.
  width_text->Unbind(wxEVT_TEXT, &HeaderPanelTemplate::size_changed, this);
  height_text->Unbind(wxEVT_TEXT, &HeaderPanelTemplate::size_changed, this);
}

HeaderPanel::HeaderPanel(wxWindow* parent, krb::Header* header_)
    : HeaderPanelTemplate(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL,
                          wxString()),
      header(header_),
      m_width_typing(*width_text),
      m_height_typing(*height_text)
{
}

void HeaderPanel::refresh()
{
  if (!header) return;
  // Setting a field's text sends the same event as typing; without the flag a refresh would be
  // recorded as a change.
  updating = true;
  wxON_BLOCK_EXIT_SET(updating, false);
  if (!m_width_typing.active()) ctrl::set_double(*width_text, header->min_size().x, wxString());
  if (!m_height_typing.active()) ctrl::set_double(*height_text, header->min_size().y, wxString());
}

// Guarded like every entry point: an exception leaving a text event would end the program.
void HeaderPanel::on_size_changed(wxCommandEvent& event)
{
  guarded([&] {
    if (updating || !header) return;
    // The size is set as a whole: width "80" with height "abc" gives {80, 0}.
    const gx::Point2 size{ctrl::get_double(*width_text, 0.0), ctrl::get_double(*height_text, 0.0)};
    action::Typing& typing =
        event.GetEventObject() == height_text ? m_height_typing : m_width_typing;
    krb::Header* const target = header;
    // The undo function keeps the header and the old size by value, not the panel, so it does not
    // depend on this bar still existing. The old size is read while the arguments are built,
    // before the new one is set.
    typing.change(
        _("changing size"), [&] { target->set_min_size(size); },
        [target, was = target->min_size()] { target->set_min_size(was); });
  });
}

HeaderFoldbar::HeaderFoldbar(wxWindow* parent, krb::Header* header)
    : BlockFoldbar(parent, header), panel(new HeaderPanel(this, header))
{
  set_client(panel);
  // The fields start empty; this first update fills them and needs panel to be set.
  update();
}

void HeaderFoldbar::update()
{
  if (block) SetLabel(block->name());
  panel->refresh();
}

}  // namespace pane
