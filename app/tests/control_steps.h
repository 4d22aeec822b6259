#pragma once
// Finding a dialog's controls and choosing in them as the user does, for the tests and the
// benchmarks of dialogs (which handle the queued events themselves afterwards).

#include <wx/event.h>
#include <wx/window.h>

namespace control_steps {

// The n-th child window of type T under window, depth first; null when there is none.
template <class T>
T* find_child(wxWindow* window, int n = 0)
{
  for (wxWindow* child : window->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child))
      if (n-- == 0) return found;
    if (auto* deeper = find_child<T>(child, n)) return deeper;
  }
  return nullptr;
}

// Selects item of a choice or list box and sends the event of type that the user's choice
// sends.
template <class Control>
void select(Control* control, const int item, const wxEventType type)
{
  control->SetSelection(item);
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(item);
  control->GetEventHandler()->ProcessEvent(event);
}

}  // namespace control_steps
