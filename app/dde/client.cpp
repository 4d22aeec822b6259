#include "dde/client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/filename.h>
#include <wx/intl.h>

#include "dde/link.h"
#include "error.h"

namespace dde {

namespace {

// Waits until fd is ready for events or the deadline passes; false on the deadline.
bool wait_for(int fd, short events, long long deadline_ms)
{
  while (true) {
    const long long left = deadline_ms - now_ms();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

wxString runtime_folder()
{
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  if (xdg && *xdg) {
    folder = xdg;
  } else {
    folder = "/tmp/kerrin2-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      throw Error(_("Cannot create the folder %s"), wxString::FromUTF8(folder));
  }
  struct stat st {};
  // lstat: a link planted under that name must not redirect the socket.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0077) != 0)
    throw Error(_("The folder %s is not private to the user"), wxString::FromUTF8(folder));
  return wxString::FromUTF8(folder);
}

wxString service_path()
{
  const wxString folder = runtime_folder();
  const wxString path = folder + wxS("/kerrin2.sock");
  // A path that does not fit a socket address would have to be cut into another name.
  if (std::strlen(path.utf8_str()) >= sizeof(sockaddr_un{}.sun_path))
    throw Error(_("The folder %s is too deep for the program's socket"), folder);
  return path;
}

Client::Client(int timeout_ms) : m_timeout_ms(timeout_ms) {}

Client::~Client() = default;

bool Client::connect()
{
  m_deadline_ms = now_ms() + m_timeout_ms;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = service_path().utf8_string();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  m_fd.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!m_fd) return false;
  // A listener whose queue is full (a stopped copy) refuses at once; it counts as one that
  // does not answer.
  if (::connect(m_fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EAGAIN) {
    m_fd.reset();
    return false;
  }
  return true;
}

Answer Client::activate()
{
  return poke(wxS("activate"));
}

wxString absolute_path(const wxString& path)
{
  wxFileName name(path);
  name.MakeAbsolute();
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return name.GetFullPath();
}

Answer Client::open(const wxString& path)
{
  return poke(wxS("open:") + absolute_path(path));
}

Answer Client::poke(const wxString& item)
{
  const std::string request = encode_request(item.utf8_string());
  if (request.empty()) return Answer::Refused;  // longer than any request the link takes
  if (!m_fd) return Answer::NoAnswer;
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(m_fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
      peer.uid != ::getuid())
    return Answer::NoAnswer;
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(m_fd.get(), request.data() + sent, request.size() - sent,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (!(n < 0 && errno == EAGAIN) || !wait_for(m_fd.get(), POLLOUT, m_deadline_ms)) {
      return Answer::NoAnswer;
    }
  }
  while (wait_for(m_fd.get(), POLLIN, m_deadline_ms)) {
    char answer = 0;
    const ssize_t n = ::recv(m_fd.get(), &answer, 1, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n == 1 && answer == Accepted) return Answer::Accepted;
    if (n == 1 && answer == Refused) return Answer::Refused;
    break;
  }
  return Answer::NoAnswer;
}

}  // namespace dde
