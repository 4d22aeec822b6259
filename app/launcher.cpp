#include "launcher.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

class DesktopLauncher : public Launcher {
 public:
  // wx logs its own failure: the callers report it once, as "Error".
  bool browse(const wxString& url) override
  {
    const wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
  }
  bool open_file(const wxString& path) override
  {
    const wxLogNull quiet;
    return wxLaunchDefaultApplication(path);
  }
};

Launcher* g_launcher = nullptr;

}  // namespace

Launcher& launcher()
{
  static DesktopLauncher desktop;
  return g_launcher ? *g_launcher : desktop;
}

void set_launcher(Launcher* launcher)
{
  g_launcher = launcher;
}
