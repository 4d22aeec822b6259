#pragma once
// The single-instance link: a copy started while another one runs hands its request to the
// running copy and ends. The service is a Unix socket in the user's private runtime folder,
// so no other user can reach it. One poke per start: "activate" without a document, "open:"
// followed by the absolute, normalised path with one.

#include <memory>

#include <wx/ipc.h>

namespace dde {

// Topic and service name of the link.
extern const wchar_t* const Topic;

// The user's private folder for the socket and its lock: $XDG_RUNTIME_DIR, or a folder
// /tmp/kerrin2-<uid> made with mode 0700. Raises Error when that folder is not a folder
// owned by the user with mode 0700.
wxString runtime_folder();
// runtime_folder() + "/kerrin2.sock"; raises Error when it is too long for a socket address.
wxString service_path();

// The path made absolute against the working folder and normalised, so that it names the same
// file from another process or folder.
wxString absolute_path(const wxString& path);

class Client : public wxClient {
 public:
  Client() = default;
  ~Client() override;

  // True when a running copy accepted the conversation; logs nothing when none runs.
  bool connect();
  void activate();
  // path: made absolute and normalised against the working folder before it is sent.
  void open(const wxString& path);

 private:
  void poke(const wxString& item);

  wxConnectionBase* m_connection = nullptr;
};

}  // namespace dde
