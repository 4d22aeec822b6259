/*
 * Translates a rectangle's side mask into a named cursor, and a named cursor into the toolkit's
 * own.
 */
#include "editor/block/mode/cursor.h"

#include "cursors.h"

namespace editor::block::mode {

wxCursor make_cursor(const Cursor cursor)
{
  switch (cursor) {
    case Cursor::SizeNS:
      return wxCursor(wxCURSOR_SIZENS);
    case Cursor::SizeWE:
      return wxCursor(wxCURSOR_SIZEWE);
    case Cursor::Sizing:
      return wxCursor(wxCURSOR_SIZING);
    case Cursor::SizeNWSE:
      return wxCursor(wxCURSOR_SIZENWSE);
    case Cursor::SizeNESW:
      return wxCursor(wxCURSOR_SIZENESW);
    case Cursor::Moving:
      // The one cursor taken from the application's shared ones; the others are built from stock
      // ids on each call.
      return cursor_moving;
    case Cursor::Arrow:
      break;
  }
  return wxCursor(wxCURSOR_ARROW);
}

Cursor zone_cursor(const unsigned mask)
{
  // Each side has one bit, and a corner is the sum of its two sides: 3 is 1 + 2, and the opposite
  // corner 12 is 4 + 8. All four bits, 15, mean the inside; 0 or an impossible pair such as 5
  // gives the arrow.
  switch (mask) {
    case 1:
    case 4:
      return Cursor::SizeWE;
    case 2:
    case 8:
      return Cursor::SizeNS;
    case 3:
    case 12:
      return Cursor::SizeNWSE;
    case 6:
    case 9:
      return Cursor::SizeNESW;
    case 15:
      return Cursor::Moving;
    default:
      return Cursor::Arrow;
  }
}

}  // namespace editor::block::mode
