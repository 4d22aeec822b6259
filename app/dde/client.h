#pragma once
// The single-instance link: a copy started while another one runs hands its request to the
// running copy and ends. The service is a Unix socket in the user's private runtime folder,
// so no other user can reach it, and each side checks that the other is the same user. One
// request per start (dde/link.h): "activate" without a document, "open:" followed by the
// absolute, normalised path with one.

#include <wx/string.h>

#include <io/fd.h>

namespace dde {

// The user's private folder for the socket and its lock: $XDG_RUNTIME_DIR, or a folder
// /tmp/kerrin2-<uid> made with mode 0700. Raises Error when that folder is not a folder
// owned by the user with mode 0700.
wxString runtime_folder();
// runtime_folder() + "/kerrin2.sock"; raises Error when it is too long for a socket address.
wxString service_path();

// The path made absolute against the working folder and normalised, so that it names the same
// file from another process or folder.
wxString absolute_path(const wxString& path);

// What became of a request handed to the running copy.
enum class Answer {
  Accepted,  // the running copy took it over
  Refused,   // it read the request and declined it (unknown, unreadable or too long)
  NoAnswer,  // it did not answer in time (stopped or busy), or closed without answering
};

// How long a later copy waits for the running copy's answer.
constexpr int AnswerTimeoutMs = 3000;

// A later copy's side of the link: one request, then the connection is closed.
class Client {
 public:
  explicit Client(int timeout_ms = AnswerTimeoutMs);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // True when a copy of the user listens on the link; the answer's time starts here.
  bool connect();
  Answer activate();
  // path: made absolute and normalised against the working folder before it is sent.
  Answer open(const wxString& path);

 private:
  Answer poke(const wxString& item);

  int m_timeout_ms;
  io::Fd m_fd;
  long long m_deadline_ms = 0;
};

}  // namespace dde
