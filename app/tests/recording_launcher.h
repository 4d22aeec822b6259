#pragma once
// A launcher that records the addresses and files handed to the desktop instead of starting
// anything; installed for its lifetime.

#include <vector>

#include <wx/string.h>

#include "launcher.h"

namespace gui_test {

class RecordingLauncher : public Launcher {
 public:
  RecordingLauncher() { set_launcher(this); }
  ~RecordingLauncher() override { set_launcher(nullptr); }

  bool browse(const wxString& url) override
  {
    urls.push_back(url);
    return starts;
  }
  bool open_file(const wxString& path) override
  {
    files.push_back(path);
    return starts;
  }

  std::vector<wxString> urls;
  std::vector<wxString> files;
  bool starts = true;
};

}  // namespace gui_test
