// The peer of the program's start-up time: a minimal wx program that shows a maximised frame
// with a menu bar and a status bar and ends at its first idle event, started the same way.

#include <wx/wx.h>

class PeerApp : public wxApp {
 public:
  bool OnInit() override
  {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Peer"));
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, wxS("File"));
    frame->SetMenuBar(bar);
    frame->CreateStatusBar();
    frame->Maximize();
    frame->Show();
    Bind(wxEVT_IDLE, [this, frame](wxIdleEvent& event) {
      event.Skip();
      if (m_done || !IsMainLoopRunning()) return;
      m_done = true;
      frame->Destroy();
      ExitMainLoop();
    });
    return true;
  }

 private:
  bool m_done = false;
};

wxIMPLEMENT_APP(PeerApp);
