#pragma once
// The cursors the editing modes show, by name, so that what a hit test chose can be compared
// (two toolkit cursors made alike are not equal).

#include <wx/cursor.h>

namespace editor::block::mode {

enum class Cursor { Arrow, SizeNS, SizeWE, Sizing, SizeNWSE, SizeNESW, Moving };

wxCursor make_cursor(Cursor cursor);
// The cursor of a rectangle zone (gx::gui::RectHandler side mask): the sizing arrows on the
// sides and corners, moving inside, the arrow for no zone.
Cursor zone_cursor(unsigned mask);

}  // namespace editor::block::mode
