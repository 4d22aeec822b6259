#include <filesystem>
#include <string>

#include <wx/window.h>

#include "harness/gui_test.h"

namespace gui_test {

wxImage screenshot(wxWindow& window, const std::string& name)
{
  const std::filesystem::path folder = std::filesystem::path(KERRIN_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  const wxRect rect = window.GetScreenRect();
  const Run shot = run("import -window root -crop " + std::to_string(rect.width) + "x" +
                       std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                       std::to_string(rect.y) + " '" + path + "'");
  wxImage image;
  if (shot.status != 0 || !image.LoadFile(path, wxBITMAP_TYPE_PNG))
    ADD_FAILURE() << "no screenshot of " << name << ": " << shot.err;
  return image;
}

}  // namespace gui_test
