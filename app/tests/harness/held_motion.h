#pragma once
// The last motion of the real pointer, which GTK may hold back.

#include <wx/window.h>

namespace gui_test {

// GTK holds the last of a run of pointer motions back until its next frame or until another
// event of the X server follows it; a frame may not come while the toolkit waits on the
// window's geometry. This sends such an event (a property of window's top-level changes), so
// a motion simulated before it reaches the program. Call it after the motion.
void release_held_motion(wxWindow& window);

}  // namespace gui_test
