#include "dde/client.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "error.h"

namespace dde {

const wchar_t* const Topic = L"kerrin2";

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
  // A path that does not fit a socket address would be cut by the toolkit into an empty,
  // abstract name that every user and every copy shares.
  if (std::strlen(path.utf8_str()) >= sizeof(sockaddr_un{}.sun_path))
    throw Error(_("The folder %s is too deep for the program's socket"), folder);
  return path;
}

Client::~Client()
{
  if (m_connection) {
    m_connection->Disconnect();
    delete m_connection;
  }
}

bool Client::connect()
{
  const wxLogNull quiet;
  m_connection = MakeConnection(wxS("localhost"), service_path(), Topic);
  return m_connection != nullptr;
}

void Client::activate()
{
  poke(wxS("activate"));
}

wxString absolute_path(const wxString& path)
{
  wxFileName name(path);
  name.MakeAbsolute();
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return name.GetFullPath();
}

void Client::open(const wxString& path)
{
  poke(wxS("open:") + absolute_path(path));
}

void Client::poke(const wxString& item)
{
  if (m_connection) m_connection->Poke(item, "", 1, wxIPC_TEXT);
}

}  // namespace dde
