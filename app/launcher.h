#pragma once
// The one way the program hands an address to the web browser or a file to the desktop's
// application for its type. Tests install a launcher that records.

#include <wx/string.h>

class Launcher {
 public:
  virtual ~Launcher() = default;

  // Each returns false when nothing could be started; what the started program then does is
  // not followed.
  virtual bool browse(const wxString& url) = 0;
  virtual bool open_file(const wxString& path) = 0;
};

// The installed launcher: the desktop one unless another is installed.
Launcher& launcher();
// Installs launcher (not owned; it must outlive its use); null brings back the desktop one.
void set_launcher(Launcher* launcher);
