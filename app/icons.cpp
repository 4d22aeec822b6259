/*
 * Decodes picture resources on demand and keeps each bitmap in a slot numbered by its id.
 * Icons::get validates the id through icon_name and calls load while the slot holds no valid
 * bitmap; load finds the resource by its name in Names, decodes it and scales the ids of the icon
 * range. register_memory_images takes scaled pictures from the shared registry and the others
 * straight from the resources. frame_icons bypasses the registry, because it needs the picture
 * before it is reduced to icon size.
 */
#include "icons.h"

#include <wx/fs_mem.h>
#include <wx/image.h>

#include "screen_dpi.h"

namespace {

// At 144 dpi, for example, this becomes 20 * 144 / 96 = 30 pixels.
constexpr int IconSizeAt96Dpi = 20;
// Both ends belong to the range. The logos (0 and 1) lie below it and the format pictures (76 to
// 78) above, so neither are scaled.
constexpr int FirstScaled = ICON_KERRIN2;
constexpr int LastScaled = ICON_ROCK_STYLE_COUNT;

// Indexed by IconId, so the order must match the enumeration exactly: a swapped pair compiles and
// shows the wrong pictures. The three nulls fill the unused numbers 73 to 75. A list that is too
// short also compiles, with nulls at its end.
constexpr const char* Names[Icons::SlotCount] = {"LOGO_BIG",
                                                 "LOGO_SMALL",
                                                 "ICON_KERRIN2",
                                                 "ICON_CHECKBOX_0",
                                                 "ICON_CHECKBOX_1",
                                                 "ICON_FILE_CREATE",
                                                 "ICON_FILE_OPEN",
                                                 "ICON_FILE_SAVE",
                                                 "ICON_FILE_PDF",
                                                 "ICON_FILE_UNDO",
                                                 "ICON_FILE_REDO",
                                                 "ICON_FILE_HELP",
                                                 "ICON_FILE_IMPORT",
                                                 "ICON_FILE_COPY",
                                                 "ICON_FILE_PASTE",
                                                 "ICON_FILE_VALUES",
                                                 "ICON_FILE_PRINT",
                                                 "ICON_FILE_PANE_STRUCT",
                                                 "ICON_FILE_PANE_ROCK",
                                                 "ICON_FILE_PANE_STATS",
                                                 "ICON_FILE_OPTIONS",
                                                 "ICON_TEMPLATE_OPEN",
                                                 "ICON_TEMPLATE_SAVE",
                                                 "ICON_TEMPLATE_REMOVE",
                                                 "ICON_PEN_COLOR",
                                                 "ICON_PEN_WIDTH",
                                                 "ICON_PEN_STYLE",
                                                 "ICON_BRUSH",
                                                 "ICON_CURVE_RULLER",
                                                 "ICON_CURVE_FILL",
                                                 "ICON_FONT_DIALOG",
                                                 "ICON_FONT_LEFT",
                                                 "ICON_FONT_HCENTER",
                                                 "ICON_FONT_RIGHT",
                                                 "ICON_FONT_FILL",
                                                 "ICON_FONT_TOP",
                                                 "ICON_FONT_VCENTER",
                                                 "ICON_FONT_BOTTOM",
                                                 "ICON_FONT_ROTATE",
                                                 "ICON_FONT_BOLD",
                                                 "ICON_FONT_ITALIC",
                                                 "ICON_FONT_UNDERLINE",
                                                 "ICON_FONT_STRIKE",
                                                 "ICON_FONT_SUBSCRIPT",
                                                 "ICON_FONT_SUPERSCRIPT",
                                                 "ICON_FONT_COLOR",
                                                 "ICON_EDIT_MODE_EDIT",
                                                 "ICON_EDIT_MODE_EDGE",
                                                 "ICON_EDIT_MODE_STRUCT",
                                                 "ICON_EDIT_MODE_PAINT",
                                                 "ICON_EDIT_MODE_HAND",
                                                 "ICON_EDIT_MODE_LINE",
                                                 "ICON_EDIT_MODE_RECT",
                                                 "ICON_EDIT_MODE_ELLIPSE",
                                                 "ICON_EDIT_MODE_TEXT",
                                                 "ICON_EDIT_ZOOM",
                                                 "ICON_EDIT_ZOOM_IN",
                                                 "ICON_EDIT_ZOOM_OUT",
                                                 "ICON_EDIT_VIEW_GRID",
                                                 "ICON_EDIT_SNAP",
                                                 "ICON_ROCK_CLOSED",
                                                 "ICON_ROCK_OPENED",
                                                 "ICON_ROCK_WIDTH",
                                                 "ICON_ROCK_STYLE_SINGLE",
                                                 "ICON_ROCK_STYLE_RANDOM",
                                                 "ICON_ROCK_STYLE_CHESS0",
                                                 "ICON_ROCK_STYLE_CHESS1",
                                                 "ICON_ROCK_STYLE_CHESS2",
                                                 "ICON_ROCK_STYLE_CHESS0_YMIRROR",
                                                 "ICON_ROCK_STYLE_CHESS1_YMIRROR",
                                                 "ICON_ROCK_STYLE_CHESS2_YMIRROR",
                                                 "ICON_ROCK_STYLE_GRID",
                                                 "ICON_ROCK_STYLE_COUNT",
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 "ICON_FORMAT_KRX",
                                                 "ICON_FORMAT_KRD",
                                                 "ICON_FORMAT_KVX"};

// An empty bitmap when the picture does not decode.
wxBitmap decode_png(const res::Resource& picture)
{
  const wxImage image = res::load_image(picture);
  // The test comes first because a wxBitmap must not be made from an invalid image.
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// Needs a valid bitmap, which the callers check beforehand. The result is always square, so a
// picture of other proportions would be stretched.
wxBitmap scaled(const wxBitmap& bitmap, int size)
{
  return wxBitmap(bitmap.ConvertToImage().Scale(size, size, wxIMAGE_QUALITY_NORMAL));
}

}  // namespace

const char* icon_name(int id)
{
  // The range test must come before the index. Number 79 fails it, while 74 passes and gets its
  // null from the table, so a caller needs only one null check for both cases.
  return id >= 0 && id < Icons::SlotCount ? Names[id] : nullptr;
}

Icons::Icons(res::Lookup lookup) : m_lookup(lookup), m_icon_size(from_96_dpi(IconSizeAt96Dpi)) {}

const wxBitmap& Icons::get(IconId id)
{
  // Also keeps the index into m_slots within bounds. wxNullBitmap is a global object, so returning
  // a reference to it is valid.
  if (!icon_name(id)) return wxNullBitmap;
  if (!m_slots[id].IsOk()) load(id);
  // The reference is to the slot itself: a later load of the same id changes what it shows. Copy
  // the bitmap to keep the present picture.
  return m_slots[id];
}

void Icons::load(IconId id)
{
  const char* name = icon_name(id);
  // load is public and can be called without get, so it checks the id itself.
  if (!name) return;
  // Counted before decoding, so an attempt that fails counts too.
  ++m_decodes;
  wxBitmap bitmap = decode_png(m_lookup(name));
  // Only the width is compared, and a picture that already fits is not resampled. At 96 dpi the 48
  // pixel ICON_KERRIN2 becomes 20 by 20. The IsOk test comes first because an invalid bitmap has
  // no width to ask for.
  if (bitmap.IsOk() && id >= FirstScaled && id <= LastScaled && bitmap.GetWidth() != m_icon_size)
    bitmap = scaled(bitmap, m_icon_size);
  // Stored even when decoding failed, so a failed reload empties a slot that was filled before.
  m_slots[id] = bitmap;
}

Icons& icons()
{
  // Local to the function so that the screen's resolution is read on the first request and not
  // during static initialisation, before the toolkit is up.
  static Icons instance;
  return instance;
}

// A second call would add names that are already there, which wxMemoryFSHandler reports as an
// error.
void register_memory_images()
{
  struct Entry {
    const char* file;
    IconId id;
  };
  static constexpr Entry Entries[] = {{"logo_small.png", LOGO_SMALL},
                                      {"create.png", ICON_FILE_CREATE},
                                      {"icon_kr2.png", ICON_KERRIN2},
                                      {"open.png", ICON_FILE_OPEN},
                                      {"help.png", ICON_FILE_HELP}};
  for (const Entry& entry : Entries) {
    // A picture shown at its own size goes in as its own PNG: decoding and encoding the logo
    // again took the start several milliseconds for the same picture.
    if (entry.id < FirstScaled || entry.id > LastScaled) {
      const res::Resource picture = res::find(Names[entry.id]);
      // A missing resource is skipped, and the remaining entries are still added.
      if (!picture.empty()) wxMemoryFSHandler::AddFile(entry.file, picture.data, picture.size);
      continue;
    }
    // Goes through the registry, so the page shows the picture at the screen's icon size and the
    // decoded bitmap is already in its slot for later requests. Writing it as PNG needs wxWidgets'
    // PNG image handler.
    const wxBitmap& bitmap = icons().get(entry.id);
    if (bitmap.IsOk()) wxMemoryFSHandler::AddFile(entry.file, bitmap, wxBITMAP_TYPE_PNG);
  }
}

wxIconBundle frame_icons()
{
  // From the resource itself (48 pixels), not from the tool bars' icon size.
  const wxBitmap picture = decode_png(res::find(Names[ICON_KERRIN2]));
  wxIconBundle bundle;
  // An empty bundle when the picture cannot be decoded; scaling an invalid bitmap would fail.
  if (!picture.IsOk()) return bundle;
  for (const int size : {16, 24, 32, 48}) {
    wxIcon icon;
    // With a 48 pixel picture, the last size uses it unchanged, and 16, 24 and 32 are each scaled
    // from it rather than from one another, so losses do not add up.
    icon.CopyFromBitmap(size == picture.GetWidth() ? picture : scaled(picture, size));
    bundle.AddIcon(icon);
  }
  return bundle;
}
