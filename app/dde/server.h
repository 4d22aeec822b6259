#pragma once
// The running copy's side of the single-instance link. A request ("activate", or "open:" and
// an absolute path) makes the frame ask for the user's attention and, for "open", opens the
// document as every document handed in from outside opens (action::open_handed_files): once
// no modal dialog or closing question runs, so a command waiting on its dialog never sees the
// current page change under it.
//
// The link never blocks the program: connections are read as their bytes arrive, from the
// event loop. A request longer than the link allows or malformed is dropped unread, at most
// MaxConnections requests are read at once (a new one drops the oldest), each has
// RequestTimeoutMs to arrive, and only processes of the same user are heard. A request is run only
// once its answer reached the later copy, so a copy that stopped waiting and opened the file itself
// is not doubled.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/snglinst.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <io/fd.h>

#include "dde/link.h"

class wxFrame;

namespace dde {

constexpr std::size_t MaxConnections = 16;
constexpr int RequestTimeoutMs = 5000;

// The item split at its first ":" into command and argument (later ":" kept); an item
// without ":" is a command with an empty argument.
std::pair<wxString, wxString> split_item(const wxString& item);

// Whether command is one of the link's commands, compared exactly.
bool known_command(const wxString& command);

class ServerConnection;

// Its own event handler: what it queues goes with it.
class Server : public wxEvtHandler {
 public:
  // Listens in the user's private folder; owner asks for attention and gets the documents.
  // A socket that cannot be made leaves the program without the link, as the only copy.
  explicit Server(wxFrame* owner);
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Runs a request (the document of "open" opens once no modal dialog runs); false for an
  // unknown command.
  bool run_command(const wxString& command, const wxString& argument);
  // Requests being read.
  std::size_t open_connections() const { return m_connections.size(); }

  // The event loop's calls.
  void on_listener_ready();
  // Deletes the connections that are done with, outside their own callbacks.
  void sweep_connections();

 private:
  wxFrame* m_owner;
  io::Fd m_fd;  // the listening socket
  unsigned m_watch = 0;
  std::string m_socket;       // its path, removed at the end while it is still ours
  unsigned long m_inode = 0;  // of the socket file we made
  std::vector<std::unique_ptr<ServerConnection>> m_connections;
  wxTimer m_expiry;
};

// One later copy's request.
class ServerConnection {
 public:
  ServerConnection(Server& server, io::Fd fd);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Reads what has arrived; false once the connection is done with (answered, malformed,
  // closed).
  bool on_input();
  long long started_ms() const { return m_started_ms; }
  bool done() const { return m_watch == 0; }

 private:
  // Answers a whole request, then runs it if the later copy got the answer.
  void answer(const std::string& item);

  Server& m_server;
  io::Fd m_fd;
  unsigned m_watch = 0;
  long long m_started_ms;
  RequestReader m_reader;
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
