#pragma once
// The program's own mouse cursors, filled once at start-up by load_cursors, and the choice
// of cursor for the handle under the mouse. Before load_cursors (or when a picture cannot be
// decoded) a cursor is empty, and a window given it shows the default cursor.

#include <wx/cursor.h>

#include "res/resources.h"

extern wxCursor cursor_node;
extern wxCursor cursor_moving;
extern wxCursor cursor_open_hand;
extern wxCursor cursor_close_hand;
// The rotation cursors; callers take them through rotate_cursor.
extern wxCursor cursor_rotate_l;
extern wxCursor cursor_rotate_t;
extern wxCursor cursor_rotate_r;
extern wxCursor cursor_rotate_b;
extern wxCursor cursor_rotate_lt;
extern wxCursor cursor_rotate_rt;
extern wxCursor cursor_rotate_lb;
extern wxCursor cursor_rotate_rb;

// Fills the twelve cursors from their pictures with their hot spots.
void load_cursors(res::Lookup lookup = res::find);

// For a rectangle handle's side mask (1 left, 2 top, 4 right, 8 bottom, corners as sums,
// 15 inside): the sizing arrows, the moving cursor inside, the arrow for anything else.
wxCursor resize_cursor(unsigned mask);
// The rotation cursor of a side or corner; the arrow for anything else.
wxCursor rotate_cursor(unsigned mask);
