#pragma once
// The running copy's side of the single-instance link. A request ("activate", or "open:" and
// an absolute path) makes the frame ask for the user's attention and, for "open", opens the
// document. Requests are run from the frame's event queue once no modal dialog runs, so a
// command waiting on its dialog never sees the current page change under it.

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/timer.h>

class wxFrame;

namespace dde {

// The item split at its first ":" into command and argument (later ":" kept); an item
// without ":" is a command with an empty argument.
std::pair<wxString, wxString> split_item(const wxString& item);

// Whether command is one of the link's commands, compared exactly.
bool known_command(const wxString& command);

class Server : public wxServer {
 public:
  // Registers the service in the user's private folder; owner asks for attention and gets
  // the documents.
  explicit Server(wxFrame* owner);
  ~Server() override;

  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

  // Queues a request and runs the queue when no modal dialog runs; false for an unknown
  // command.
  bool run_command(const wxString& command, const wxString& argument);

 private:
  void run_pending();

  wxFrame* m_owner;
  std::deque<std::pair<wxString, wxString>> m_pending;
  bool m_scheduled = false;
  wxTimer m_retry;  // while a modal loop runs
};

class ServerConnection : public wxConnection {
 public:
  explicit ServerConnection(Server& server) : m_server(server) {}

  bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;
  bool OnPoke(const wxString& topic, const wxString& item, const void* data, size_t size,
              wxIPCFormat format) override;

 private:
  Server& m_server;
};

// The lock that makes one copy the first: held for the life of the process by the copy that
// took it.
class InstanceLock {
 public:
  InstanceLock();
  // Another copy holds the lock (it runs, or is starting).
  bool another_running() const;

 private:
  std::unique_ptr<wxSingleInstanceChecker> m_checker;
};

}  // namespace dde
