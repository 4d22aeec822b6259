/*
 * Loads the program's own cursors from picture resources and picks the cursor for a handle from a
 * bit mask of sides. One table ties each global cursor to its resource name, hot spot and rotation
 * mask; load_cursors fills the globals through it and rotate_cursor searches it. The globals are
 * empty until load_cursors has run, so it must come before any use of them.
 */
#include "cursors.h"

wxCursor cursor_node;
wxCursor cursor_moving;
wxCursor cursor_open_hand;
wxCursor cursor_close_hand;
wxCursor cursor_rotate_l;
wxCursor cursor_rotate_t;
wxCursor cursor_rotate_r;
wxCursor cursor_rotate_b;
wxCursor cursor_rotate_lt;
wxCursor cursor_rotate_rt;
wxCursor cursor_rotate_lb;
wxCursor cursor_rotate_rb;

namespace {

struct CursorPicture {
  wxCursor* cursor;
  const char* name;
  int hot_x;
  int hot_y;
  unsigned rotate_mask;  // the handle side whose rotation it shows; 0 for none
};

// In the masks 1 is left, 2 top, 4 right and 8 bottom, and a corner is the sum of its two sides:
// right and top give 4 + 2 = 6.
const CursorPicture Pictures[] = {
    {&cursor_node, "CURSOR_NODE", 1, 1, 0},
    {&cursor_moving, "CURSOR_MOVING", 1, 1, 0},
    {&cursor_open_hand, "CURSOR_OPEN_HAND", 6, 0, 0},
    {&cursor_close_hand, "CURSOR_CLOSE_HAND", 6, 0, 0},
    {&cursor_rotate_l, "CURSOR_ROTATE_L", 1, 10, 1},
    {&cursor_rotate_t, "CURSOR_ROTATE_T", 10, 1, 2},
    {&cursor_rotate_r, "CURSOR_ROTATE_R", 1, 10, 4},
    {&cursor_rotate_b, "CURSOR_ROTATE_B", 10, 1, 8},
    {&cursor_rotate_lt, "CURSOR_ROTATE_LT", 6, 6, 3},
    {&cursor_rotate_rt, "CURSOR_ROTATE_RT", 12, 7, 6},
    {&cursor_rotate_lb, "CURSOR_ROTATE_LB", 6, 13, 9},
    {&cursor_rotate_rb, "CURSOR_ROTATE_RB", 12, 13, 12},
};

// An empty cursor when the picture does not decode.
wxCursor make_cursor(const res::Resource& picture, int hot_x, int hot_y)
{
  wxImage image = res::load_image(picture);
  if (!image.IsOk()) return wxCursor();
  // The hot spot travels as image options, so it must be set before the cursor is built from the
  // image.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hot_x);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hot_y);
  return wxCursor(image);
}

}  // namespace

void load_cursors(res::Lookup lookup)
{
  for (const CursorPicture& picture : Pictures)
    *picture.cursor = make_cursor(lookup(picture.name), picture.hot_x, picture.hot_y);
}

wxCursor resize_cursor(unsigned mask)
{
  struct Sizing {
    unsigned side;   // a side or corner
    unsigned other;  // its opposite
    wxStockCursor cursor;
  };
  static constexpr Sizing Sizings[] = {{1, 4, wxCURSOR_SIZEWE},
                                       {2, 8, wxCURSOR_SIZENS},
                                       {3, 12, wxCURSOR_SIZENWSE},
                                       {6, 9, wxCURSOR_SIZENESW}};
  // 15 is all four sides together, which means moving rather than sizing.
  if (mask == 15) return cursor_moving;
  for (const Sizing& sizing : Sizings)
    if (mask == sizing.side || mask == sizing.other) return wxCursor(sizing.cursor);
  return wxCursor(wxCURSOR_ARROW);
}

wxCursor rotate_cursor(unsigned mask)
{
  // Mask 0 is excluded because the pictures without a rotation also hold 0 and the first of them
  // would match.
  for (const CursorPicture& picture : Pictures)
    if (mask != 0 && picture.rotate_mask == mask) return *picture.cursor;
  return wxCursor(wxCURSOR_ARROW);
}
