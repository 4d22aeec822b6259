#include "dialog/import/import_panel.h"

#include <wx/window.h>

wxDEFINE_EVENT(EVT_IMPORT_CHANGED, wxCommandEvent);

namespace dialog::table {

void post_import_changed(wxWindow* panel)
{
  // Queued, so the dialog reads the panel only after the handler that changed it returned.
  panel->GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_IMPORT_CHANGED, panel->GetId()));
}

}  // namespace dialog::table
