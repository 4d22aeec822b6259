#pragma once
// The side pane "Rocks": the rock catalogue of the current document in the glyph library
// list, under a tool bar with "Import rocks" and "Export rocks". The pane keeps no data of
// its own; it is greyed, empty and without tools while no catalogue is shown.

#include <wx/panel.h>

class wxAuiToolBar;
class wxAuiToolBarEvent;

namespace krb::rock {
class Rock;
}
namespace ctrl::rock {
class ListBox;
}

namespace pane {

// The layout: the tool bar above the list.
class RockPanelTemplate : public wxPanel {
 public:
  RockPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style);

  wxAuiToolBar* toolbar() const { return m_toolbar; }
  ctrl::rock::ListBox* list() const { return m_list; }

 protected:
  wxAuiToolBar* m_toolbar;
  ctrl::rock::ListBox* m_list;
};

class RockPane : public RockPanelTemplate {
 public:
  enum { ID_IMPORT_ROCKS = 2000, ID_EXPORT_ROCKS = 2001 };

  // Disabled until a catalogue is shown.
  RockPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Shows the catalogue (not owned; it must live until the next call) and rebuilds the list
  // from it; null empties the list and disables the pane and its tools. Every call rebuilds.
  void set_rocks(krb::rock::Rock* rocks);
  krb::rock::Rock* rocks() const;

 private:
  // The tools act on the press: the tool bar reports every press on a tool as a drop-down
  // event, and its release changes nothing more. Errors are shown; the pane stays enabled.
  void on_tool_dropdown(wxAuiToolBarEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace pane
