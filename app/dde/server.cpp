#include "dde/server.h"

#include <unistd.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <io/error.h>
#include <io/translator.h>

#include "action/document.h"
#include "dde/client.h"
#include "entry_point.h"

namespace dde {
namespace {

constexpr int RetryMs = 100;

// A modal loop runs: a request waits until it has ended.
bool modal_running()
{
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return true;
  }
  return false;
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
  m_retry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { run_pending(); });
  const wxString path = service_path();
  // The lock is ours: a socket file left here belongs to a copy that was killed.
  unlink(path.utf8_str());
  const wxLogNull quiet;
  Create(path);
}

Server::~Server() = default;

wxConnectionBase* Server::OnAcceptConnection(const wxString& topic)
{
  return topic == Topic ? new ServerConnection(*this) : nullptr;
}

bool Server::run_command(const wxString& command, const wxString& argument)
{
  if (!known_command(command)) return false;
  m_pending.emplace_back(command, argument);
  if (!m_scheduled) {
    m_scheduled = true;
    m_owner->CallAfter([this] { run_pending(); });
  }
  return true;
}

void Server::run_pending()
{
  if (modal_running()) {
    m_retry.StartOnce(RetryMs);
    return;
  }
  m_scheduled = false;
  while (!m_pending.empty()) {
    const auto [command, argument] = m_pending.front();
    m_pending.pop_front();
    m_owner->RequestUserAttention(wxUSER_ATTENTION_INFO);
    if (command == wxS("open")) guarded([&] { action::open_document(argument.ToStdWstring()); });
  }
}

bool ServerConnection::OnExecute(const wxString&, const void*, size_t, wxIPCFormat)
{
  return false;
}

bool ServerConnection::OnPoke(const wxString&, const wxString& item, const void*, size_t,
                              wxIPCFormat)
{
  // The toolkit hands an item whose bytes are not UTF-8 over as an empty text, and our client
  // never sends an empty one: a request that could not be read, reported like a failed one.
  if (item.empty()) {
    guarded([] { throw io::Error(io::Translator::tr("Can't read a request of another copy")); });
    return false;
  }
  const auto [command, argument] = split_item(item);
  return m_server.run_command(command, argument);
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
