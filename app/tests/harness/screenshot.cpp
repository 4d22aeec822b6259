#include <filesystem>
#include <string>

#include <wx/window.h>

#include "harness/gui_test.h"

namespace gui_test {

namespace {

wxImage take(wxWindow& window, const std::string& kind, const std::string& name)
{
  const std::filesystem::path folder = std::filesystem::path(KERRIN_BINARY_DIR) / kind;
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  const wxRect rect = window.GetScreenRect();
  const Run taken = run("import -window root -crop " + std::to_string(rect.width) + "x" +
                        std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                        std::to_string(rect.y) + " '" + path + "'");
  wxImage image;
  if (taken.status != 0 || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
    ADD_FAILURE() << "no screenshot of " << name << ": " << taken.err;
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
