/*
 * Builds a tool bar over a glyph list and switches both on or off with the catalogue shown in
 * them. The catalogue pointer is held in the list itself: set_rocks() writes it there, and rocks()
 * and the tool handler read it back. A press on a tool arrives in on_tool_dropdown(), which runs
 * the import or export action on that catalogue inside guarded().
 */
#include "pane/rock_pane.h"

#include <wx/aui/auibar.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <krb/rock/rock.h>

#include "action/catalog.h"
#include "ctrl/rock/list_box.h"
#include "entry_point.h"
#include "res/resources.h"

namespace pane {

namespace {

// The tool pictures, decoded on first use and kept until the program ends.
const wxBitmap& import_picture()
{
  static const wxBitmap picture(res::load_image(res::find("ROCK_IMPORT")));
  return picture;
}

const wxBitmap& export_picture()
{
  static const wxBitmap picture(res::load_image(res::find("ROCK_EXPORT")));
  return picture;
}

}  // namespace

RockPanelTemplate::RockPanelTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, const long style)
    : wxPanel(parent, id, pos, size, style, wxEmptyString)
{
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_toolbar =
      new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  m_toolbar->AddTool(RockPane::ID_IMPORT_ROCKS, _("Import rocks"), import_picture(),
                     _("Import rocks"), wxITEM_NORMAL);
  m_toolbar->AddTool(RockPane::ID_EXPORT_ROCKS, _("Export rocks"), export_picture(),
                     _("Export rocks"), wxITEM_NORMAL);
  m_toolbar->Realize();
  sizer->Add(m_toolbar, 0, wxALL, 1);
  m_list = new ctrl::rock::ListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  m_list->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                         wxEmptyString));
  sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
  Layout();
}

// wxID_ANY takes the event from every tool in the bar. The handler tells the tools apart by the
// event's id, so a new tool needs a case there.
wxBEGIN_EVENT_TABLE(RockPane, RockPanelTemplate)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, RockPane::on_tool_dropdown)
wxEND_EVENT_TABLE()

RockPane::RockPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const long style)
    : RockPanelTemplate(parent, id, pos, size, style)
{
  Enable(false);
}

krb::rock::Rock* RockPane::rocks() const
{
  return m_list->rock;
}

void RockPane::set_rocks(krb::rock::Rock* rocks)
{
  // Holds back painting until the function returns, so the list and the tools change on screen
  // together.
  const wxWindowUpdateLocker frozen(this);
  // The pointer goes in before update_items(), which builds the entries from it.
  m_list->rock = rocks;
  m_list->update_items();
  m_toolbar->EnableTool(ID_IMPORT_ROCKS, rocks != nullptr);
  m_toolbar->EnableTool(ID_EXPORT_ROCKS, rocks != nullptr);
  m_toolbar->Realize();
  Enable(rocks != nullptr);
}

void RockPane::on_tool_dropdown(wxAuiToolBarEvent& event)
{
  krb::rock::Rock* rock = m_list->rock;
  // Both actions take a reference, so a null catalogue has to stop here.
  if (!rock) return;
  guarded([&] {
    switch (event.GetId()) {
      case ID_IMPORT_ROCKS:
        // The import deletes glyphs that rows point to: the list is rebuilt at once.
        m_list->run_command([rock] { action::import_rocks(*rock); });
        break;
      case ID_EXPORT_ROCKS:
        // Called without run_command(), so an export does not rebuild the list.
        action::export_rocks(*rock);
        break;
      default:
        break;
    }
  });
}

}  // namespace pane
