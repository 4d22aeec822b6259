#pragma once
// The menu behind the Open tool's arrow: the recent files that still exist, one item per
// file, built afresh for every pop-up.

#include <map>
#include <string>

#include <wx/menu.h>

namespace tool::file {

class RecentFilesMenu : public wxMenu {
 public:
  static constexpr int FirstId = 6000;

  RecentFilesMenu();
  ~RecentFilesMenu() override;

  // Appends the recent files of the options, newest first, skipping files that are gone and
  // repeats of a path already listed. Ids run from FirstId without gaps.
  void fill();
  bool contains(const std::wstring& path) const;
  // The path of an item; empty for an id that is none.
  std::wstring path(int id) const;

 private:
  void on_command(wxCommandEvent& event);

  std::map<int, std::wstring> m_files;
  int m_last_id = FirstId - 1;

  wxDECLARE_EVENT_TABLE();
};

// Pops the recent files up over window at the pointer and opens the chosen one; nothing for
// a null window.
void show_recent_files(wxWindow* window);

}  // namespace tool::file
