/*
 * Lists the recent files that still exist in a pop-up menu and opens the one picked. The map from
 * item id to full path links the two steps, since an item's label shows only the file name.
 */
#include "tool/file/recent_files.h"

#include <wx/control.h>

#include <io/file.h>
#include <io/path.h>
#include <krb/options/options.h>

#include "action/document.h"
#include "entry_point.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::file::RecentFilesMenu, wxMenu)
  EVT_MENU(wxID_ANY, tool::file::RecentFilesMenu::on_command)
wxEND_EVENT_TABLE()

namespace tool::file {

RecentFilesMenu::RecentFilesMenu() = default;

RecentFilesMenu::~RecentFilesMenu() = default;

void RecentFilesMenu::fill()
{
  for (const std::wstring& file : krb::options().recent_files.files) {
    // Skipped files must not reach the increment below. The counter starts at 5999, so the first
    // file listed gets id 6000.
    if (contains(file) || !io::File::exists(file)) continue;
    ++m_last_id;
    // A name holding "&" shows as it is, not as a mnemonic.
    Append(m_last_id, wxControl::EscapeMnemonics(io::Path::get_name(file, true)), file);
    m_files[m_last_id] = file;
  }
}

bool RecentFilesMenu::contains(const std::wstring& path) const
{
  for (const auto& [id, file] : m_files)
    if (io::Path::equal(path, file)) return true;
  return false;
}

std::wstring RecentFilesMenu::path(const int id) const
{
  const auto it = m_files.find(id);
  return it == m_files.end() ? std::wstring() : it->second;
}

void RecentFilesMenu::on_command(wxCommandEvent& event)
{
  guarded([&] {
    const std::wstring file = path(event.GetId());
    // An id without a file gives an empty path, which opens nothing.
    if (!file.empty()) action::open_document(file);
  });
}

void show_recent_files(wxWindow* window)
{
  if (!window) return;
  RecentFilesMenu menu;
  menu.fill();
  ui_service().popup_menu(menu, *window, wxDefaultPosition);
}

}  // namespace tool::file
