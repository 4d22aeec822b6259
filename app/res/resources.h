#pragma once
// The pictures embedded in the program (PNG bytes, named as the resources of the icons and
// cursors: "ICON_FILE_OPEN", "CURSOR_NODE" ...; the about box's "LOGO_ABOUT" is a GIF). They
// are drawn by res/draw_pictures.py at build time.

#include <cstddef>
#include <string_view>

#include <wx/image.h>

namespace res {

struct Resource {
  const unsigned char* data = nullptr;  // not owned; lives as long as the program
  std::size_t size = 0;

  bool empty() const { return size == 0; }
};

// The embedded resource of that name; empty when there is none.
Resource find(std::string_view name);

// The resource's PNG bytes as an image; an empty image when they are missing or do not
// decode. Quiet: a damaged picture raises no log box.
wxImage load_image(const Resource& picture);

// Where the icon registry and the cursors take their pictures from: find, or a stand-in of
// a test.
using Lookup = Resource (*)(std::string_view name);

namespace detail {
struct Entry {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
// Defined by the generated source, sorted by name.
extern const Entry Entries[];
extern const std::size_t EntryCount;
}  // namespace detail

}  // namespace res
