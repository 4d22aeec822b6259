#pragma once
// The program's pictures by number: tool bar and menu icons, the rock lists' check boxes,
// the logos and the document-format pictures. Each is decoded on its first request; the
// icons (ids 2 to 72) are brought to one icon size, 20 pixels at 96 dpi converted to the
// screen's resolution, the logos and format pictures keep their own sizes.

#include <array>

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

#include "res/resources.h"

enum IconId {
  LOGO_BIG = 0,
  LOGO_SMALL = 1,
  ICON_KERRIN2 = 2,
  ICON_CHECKBOX_0 = 3,
  ICON_CHECKBOX_1 = 4,
  ICON_FILE_CREATE = 5,
  ICON_FILE_OPEN = 6,
  ICON_FILE_SAVE = 7,
  ICON_FILE_PDF = 8,
  ICON_FILE_UNDO = 9,
  ICON_FILE_REDO = 10,
  ICON_FILE_HELP = 11,
  ICON_FILE_IMPORT = 12,
  ICON_FILE_COPY = 13,
  ICON_FILE_PASTE = 14,
  ICON_FILE_VALUES = 15,
  ICON_FILE_PRINT = 16,
  ICON_FILE_PANE_STRUCT = 17,
  ICON_FILE_PANE_ROCK = 18,
  ICON_FILE_PANE_STATS = 19,
  ICON_FILE_OPTIONS = 20,
  ICON_TEMPLATE_OPEN = 21,
  ICON_TEMPLATE_SAVE = 22,
  ICON_TEMPLATE_REMOVE = 23,
  ICON_PEN_COLOR = 24,
  ICON_PEN_WIDTH = 25,
  ICON_PEN_STYLE = 26,
  ICON_BRUSH = 27,
  ICON_CURVE_RULLER = 28,
  ICON_CURVE_FILL = 29,
  ICON_FONT_DIALOG = 30,
  ICON_FONT_LEFT = 31,
  ICON_FONT_HCENTER = 32,
  ICON_FONT_RIGHT = 33,
  ICON_FONT_FILL = 34,
  ICON_FONT_TOP = 35,
  ICON_FONT_VCENTER = 36,
  ICON_FONT_BOTTOM = 37,
  ICON_FONT_ROTATE = 38,
  ICON_FONT_BOLD = 39,
  ICON_FONT_ITALIC = 40,
  ICON_FONT_UNDERLINE = 41,
  ICON_FONT_STRIKE = 42,
  ICON_FONT_SUBSCRIPT = 43,
  ICON_FONT_SUPERSCRIPT = 44,
  ICON_FONT_COLOR = 45,
  ICON_EDIT_MODE_EDIT = 46,
  ICON_EDIT_MODE_EDGE = 47,
  ICON_EDIT_MODE_STRUCT = 48,
  ICON_EDIT_MODE_PAINT = 49,
  ICON_EDIT_MODE_HAND = 50,
  ICON_EDIT_MODE_LINE = 51,
  ICON_EDIT_MODE_RECT = 52,
  ICON_EDIT_MODE_ELLIPSE = 53,
  ICON_EDIT_MODE_TEXT = 54,
  ICON_EDIT_ZOOM = 55,
  ICON_EDIT_ZOOM_IN = 56,
  ICON_EDIT_ZOOM_OUT = 57,
  ICON_EDIT_VIEW_GRID = 58,
  ICON_EDIT_SNAP = 59,
  ICON_ROCK_CLOSED = 60,
  ICON_ROCK_OPENED = 61,
  ICON_ROCK_WIDTH = 62,
  ICON_ROCK_STYLE_SINGLE = 63,
  ICON_ROCK_STYLE_RANDOM = 64,
  ICON_ROCK_STYLE_CHESS0 = 65,
  ICON_ROCK_STYLE_CHESS1 = 66,
  ICON_ROCK_STYLE_CHESS2 = 67,
  ICON_ROCK_STYLE_CHESS0_YMIRROR = 68,
  ICON_ROCK_STYLE_CHESS1_YMIRROR = 69,
  ICON_ROCK_STYLE_CHESS2_YMIRROR = 70,
  ICON_ROCK_STYLE_GRID = 71,
  ICON_ROCK_STYLE_COUNT = 72,
  ICON_FORMAT_KRX = 76,
  ICON_FORMAT_KRD = 77,
  ICON_FORMAT_KVX = 78,
};

// The resource name of an id ("ICON_FILE_OPEN"); null for a number outside the enumeration.
const char* icon_name(int id);

class Icons {
 public:
  static constexpr int SlotCount = ICON_FORMAT_KVX + 1;

  // Empty slots; the icon size is fixed here from the screen's resolution.
  explicit Icons(res::Lookup lookup = res::find);
  Icons(const Icons&) = delete;
  Icons& operator=(const Icons&) = delete;

  // The id's slot, decoded first when it holds no valid bitmap; an empty bitmap for a
  // number outside the enumeration, or while the picture cannot be decoded (the next
  // request tries again). Copies share the slot's pixels.
  const wxBitmap& get(IconId id);
  // Decodes (again) the id's picture into its slot.
  void load(IconId id);

  int icon_size() const { return m_icon_size; }
  // How many pictures were decoded so far.
  int decodes() const { return m_decodes; }

 private:
  res::Lookup m_lookup;
  int m_icon_size;
  int m_decodes = 0;
  std::array<wxBitmap, SlotCount> m_slots;
};

// The process's registry, built on first use.
Icons& icons();

// Puts the start page's pictures into the memory file system ("memory:create.png" ...);
// the memory file system handler must be installed. Once, at start-up.
void register_memory_images();

// The frame's icon ("ICON1"): the program's icon at the sizes window managers ask for.
wxIconBundle frame_icons();
