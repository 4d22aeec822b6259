#include "launcher.h"

#include <memory>

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "installed_service.h"

namespace {

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Object = std::unique_ptr<T, Unref>;

struct FreeError {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorOwner = std::unique_ptr<GError, FreeError>;

class DesktopLauncher : public Launcher {
 public:
  // wx logs its own failure: the callers report it once, as "Error".
  bool browse(const wxString& url) override
  {
    const wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
  }

  // The application that the desktop's type database names for the file (GIO, as GTK
  // programs open files). Without one, a PDF without a PDF viewer, nothing starts and the
  // caller says so; xdg-open would have been started and then failed unseen.
  bool open_file(const wxString& path) override
  {
    const Object<GFile> file(g_file_new_for_path(path.fn_str()));
    GError* error = nullptr;
    const Object<GAppInfo> application(g_file_query_default_handler(file.get(), nullptr, &error));
    const ErrorOwner no_application(error);
    if (!application) return false;
    // The display's context tells the desktop which screen and start-up notice the
    // application belongs to.
    GdkDisplay* display = gdk_display_get_default();
    const Object<GAppLaunchContext> context(
        display ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr);
    GList files{};
    files.data = file.get();
    GError* launch_error = nullptr;
    const bool started = g_app_info_launch(application.get(), &files, context.get(), &launch_error);
    const ErrorOwner not_started(launch_error);
    return started;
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
