#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <wx/window.h>

#include "harness/gui_test.h"

namespace gui_test {

namespace {

wxImage take(wxWindow& window, const std::string& kind, const std::string& name)
{
  const std::filesystem::path folder = std::filesystem::path(KERRIN_BINARY_DIR) / kind;
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / (name + ".png");
  // Taken under a name of this process and read from it, then put in place whole: another
  // run of the same test may be writing the same picture meanwhile.
  const std::filesystem::path taking = folder / (name + "." + std::to_string(::getpid()) + ".png");
  const wxRect rect = window.GetScreenRect();
  const Run taken = run("import -window root -crop " + std::to_string(rect.width) + "x" +
                        std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                        std::to_string(rect.y) + " '" + taking.string() + "'");
  wxImage image;
  if (taken.status != 0 || !image.LoadFile(taking.string(), wxBITMAP_TYPE_PNG))
    ADD_FAILURE() << "no screenshot of " << name << ": " << taken.err;
  std::error_code ignored;
  std::filesystem::rename(taking, path, ignored);
  std::filesystem::remove(taking, ignored);
  return image;
}

}  // namespace

wxImage screenshot(wxWindow& window, const std::string& name)
{
  return take(window, "screenshots", name);
}

wxImage guide_shot(wxWindow& window, const std::string& name)
{
  return take(window, "guide", name);
}

}  // namespace gui_test
