#include "dde/server.h"

#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wx/frame.h>

#include <io/error.h>
#include <io/translator.h>

#include "action/document.h"
#include "dde/client.h"
#include "entry_point.h"

namespace dde {
namespace {

constexpr int ExpiryTickMs = 500;
constexpr int Backlog = 16;

gboolean listener_ready(gint, GIOCondition, gpointer server)
{
  static_cast<Server*>(server)->on_listener_ready();
  return G_SOURCE_CONTINUE;
}

gboolean connection_input(gint, GIOCondition, gpointer data)
{
  auto* connection = static_cast<ServerConnection*>(data);
  return connection->on_input() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

bool same_user(int fd)
{
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

std::pair<wxString, wxString> split_item(const wxString& item)
{
  const int colon = item.Find(':');
  if (colon == wxNOT_FOUND) return {item, wxString()};
  return {item.Left(colon), item.Mid(colon + 1)};
}

bool known_command(const wxString& command)
{
  return command == wxS("activate") || command == wxS("open");
}

Server::Server(wxFrame* owner) : m_owner(owner)
{
  m_expiry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { sweep_connections(); });
  m_socket = service_path().utf8_string();
  // A copy that reaches this point either holds the lock or found the holder not answering:
  // a socket file left here belongs to a copy that was killed or does not answer.
  ::unlink(m_socket.c_str());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, m_socket.c_str(), m_socket.size() + 1);
  io::Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  struct stat st {};
  // Later copies start on their own where this fails.
  if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), Backlog) != 0 || ::stat(m_socket.c_str(), &st) != 0)
    return;
  m_fd = std::move(fd);
  m_inode = static_cast<unsigned long>(st.st_ino);
  m_watch = g_unix_fd_add(m_fd.get(), G_IO_IN, listener_ready, this);
}

Server::~Server()
{
  m_connections.clear();
  if (m_watch) g_source_remove(m_watch);
  if (!m_fd) return;
  m_fd.reset();
  // Only our own: a later copy may have put its socket here while this one did not answer.
  struct stat st {};
  if (::stat(m_socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
      static_cast<unsigned long>(st.st_ino) == m_inode)
    ::unlink(m_socket.c_str());
}

void Server::on_listener_ready()
{
  while (true) {
    io::Fd fd(::accept4(m_fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (!same_user(fd.get())) continue;
    // The oldest gives way: connections held open without a request cannot lock the link.
    if (m_connections.size() >= MaxConnections) m_connections.erase(m_connections.begin());
    m_connections.push_back(std::make_unique<ServerConnection>(*this, std::move(fd)));
    if (!m_expiry.IsRunning()) m_expiry.Start(ExpiryTickMs);
  }
}

void Server::sweep_connections()
{
  const long long now = now_ms();
  m_connections.erase(
      std::remove_if(
          m_connections.begin(), m_connections.end(),
          [&](const auto& c) { return c->done() || now - c->started_ms() >= RequestTimeoutMs; }),
      m_connections.end());
  if (m_connections.empty()) m_expiry.Stop();
}

bool Server::run_command(const wxString& command, const wxString& argument)
{
  if (!known_command(command)) return false;
  // Asked from the frame's queue, not from inside the link's own callback.
  CallAfter([owner = m_owner] { owner->RequestUserAttention(wxUSER_ATTENTION_INFO); });
  if (command == wxS("open")) action::open_handed_files({argument.ToStdWstring()});
  return true;
}

ServerConnection::ServerConnection(Server& server, io::Fd fd)
    : m_server(server), m_fd(std::move(fd)), m_started_ms(now_ms())
{
  m_watch = g_unix_fd_add(m_fd.get(), G_IO_IN, connection_input, this);
}

ServerConnection::~ServerConnection()
{
  if (m_watch) g_source_remove(m_watch);
}

bool ServerConnection::on_input()
{
  char buffer[4096];
  while (m_reader.state() == RequestReader::State::More) {
    const ssize_t n = ::recv(m_fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) break;  // closed before the request was whole
    m_reader.take(std::string_view(buffer, std::size_t(n)));
  }
  if (m_reader.state() == RequestReader::State::Done) answer(m_reader.item());
  if (m_reader.state() == RequestReader::State::Malformed)
    ::send(m_fd.get(), &Refused, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  // glib removes the watch as this returns false; the object goes after that.
  m_watch = 0;
  m_server.CallAfter([server = &m_server] { server->sweep_connections(); });
  return false;
}

void ServerConnection::answer(const std::string& item)
{
  const wxString text = wxString::FromUTF8(item.data(), item.size());
  // FromUTF8 gives an empty text for bytes that are not UTF-8; our client never sends "". A NUL
  // would cut the path short where it becomes a file name: such a request names no file.
  const bool readable = !text.empty() && item.find('\0') == std::string::npos;
  const auto [command, argument] = split_item(text);
  const bool accepted = readable && known_command(command);
  const char reply = accepted ? Accepted : Refused;
  // The later copy stopped waiting and opens the file itself: nothing to do here.
  if (::send(m_fd.get(), &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return;
  if (accepted) {
    m_server.run_command(command, argument);
  } else if (!readable) {
    // Shown from the frame's queue, not from inside the link's own callback.
    m_server.CallAfter([] {
      guarded([] { throw io::Error(io::Translator::tr("Can't read a request of another copy")); });
    });
  }
}

InstanceLock::InstanceLock()
    : m_checker(std::make_unique<wxSingleInstanceChecker>(wxS("kerrin2.lock"), runtime_folder()))
{
}

bool InstanceLock::another_running() const
{
  return m_checker->IsAnotherRunning();
}

}  // namespace dde
