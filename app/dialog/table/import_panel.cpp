#include "dialog/table/import_panel.h"

#include <wx/window.h>

wxDEFINE_EVENT(EVT_IMPORT_CHANGED, wxCommandEvent);

namespace dialog::table {

void post_import_changed(wxWindow* panel)
{
  // Queued, so the dialog reads the panel only after the handler that changed it returned.
  panel->GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_IMPORT_CHANGED, panel->GetId()));
}

void post_import_failed(wxWindow* panel)
{
  auto* event = new wxCommandEvent(EVT_IMPORT_CHANGED, panel->GetId());
  event->SetInt(ReloadFailed);
  panel->GetEventHandler()->QueueEvent(event);
}

}  // namespace dialog::table
