#pragma once
// A side pane of the main frame made when it is first needed. The frame's layout holds a light
// host window from the start; the pane is built inside it, filling it, the first time it is
// shown or asked for, so that a start builds none of the panes the user keeps hidden.
//
// host() is the window the layout manager shows and hides; pane() is the pane itself, made
// then if it does not exist yet.

#include <functional>
#include <utility>

#include <wx/panel.h>
#include <wx/sizer.h>

namespace pane {

// The host: it tells the pane inside when it is shown or hidden, which the toolkit tells only
// the window shown itself.
class SidePaneHost : public wxPanel {
 public:
  explicit SidePaneHost(wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
  {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_SHOW, &SidePaneHost::on_show, this);
  }

 private:
  void on_show(wxShowEvent& event)
  {
    event.Skip();
    for (wxWindow* child : GetChildren()) {
      wxShowEvent passed(child->GetId(), event.IsShown());
      passed.SetEventObject(child);
      child->GetEventHandler()->ProcessEvent(passed);
    }
  }
};

template <class Pane>
class SidePane {
 public:
  // The host, a child of parent.
  void create(wxWindow* parent) { m_host = new SidePaneHost(parent); }
  // Runs once the pane exists, before it is shown.
  void on_made(std::function<void(Pane&)> made) { m_made = std::move(made); }

  // The host: the window the frame's layout shows and hides.
  wxWindow* host() const { return m_host; }
  bool made() const { return m_pane != nullptr; }

  // The pane, made now when it does not exist yet.
  Pane& pane()
  {
    if (!m_pane) {
      m_pane = new Pane(m_host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
      m_host->GetSizer()->Add(m_pane, 1, wxEXPAND);
      m_host->Layout();
      if (m_made) m_made(*m_pane);
    }
    return *m_pane;
  }

 private:
  SidePaneHost* m_host = nullptr;
  // Made on first need.
  Pane* m_pane = nullptr;
  std::function<void(Pane&)> m_made;
};

}  // namespace pane
