#pragma once
// The program's application object: the command line and the start-up sequence.

#include <memory>
#include <optional>
#include <string>

#include <wx/app.h>
#include <wx/intl.h>

#include "dde/client.h"

namespace dde {
class InstanceLock;
}

class App : public wxApp {
 public:
  App();
  ~App() override;

  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;

 private:
  // Steps after the command line; may throw, OnInit reports.
  bool start();
  // True when a running copy read the request (this process then ends); m_handing says how
  // it answered.
  bool notify_running_instance();

  wxLocale m_locale;
  // The document given on the command line; empty when none was given.
  std::wstring m_path;
  std::unique_ptr<dde::InstanceLock> m_lock;
  // What the running copy answered; Accepted while none was asked.
  dde::Answer m_handing = dde::Answer::Accepted;
  // Set when this copy ends without running its loop.
  std::optional<int> m_exit_code;
};

wxDECLARE_APP(App);
