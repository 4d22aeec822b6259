#include "launcher.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "installed_service.h"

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

using Installed = InstalledService<Launcher, DesktopLauncher>;

}  // namespace

Launcher& launcher()
{
  return Installed::get();
}

void set_launcher(Launcher* launcher)
{
  Installed::install(launcher);
}
