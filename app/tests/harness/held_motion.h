#pragma once
// The last motion of the real pointer, which GTK may hold back, a button that a failed test
// must not leave pressed, and the wheel turned as a user turns it.

#include <wx/uiaction.h>
#include <wx/window.h>

namespace gui_test {

// GTK holds the last of a run of pointer motions back until its next frame or until another
// event of the X server follows it; a frame may not come while the toolkit waits on the
// window's geometry. This sends such an event (a property of window's top-level changes), so
// a motion simulated before it reaches the program. Call it after the motion.
void release_held_motion(wxWindow& window);

// Moves the real pointer to the screen point and turns the wheel one notch there: X button 4
// up, 5 down, 6 left, 7 right. The X server's test extension is driven from this process's
// own connection: a helper program run meanwhile would have the toolkit disable every window
// while it waits for it, and a disabled window drops the wheel.
void turn_wheel(const wxPoint& screen, int button);

// Lets the left button go when the scope ends unless release() did: a pointer test that fails
// between its press and its release would otherwise leave the server's button down for
// whatever runs next on the same screen.
class ButtonGuard {
 public:
  explicit ButtonGuard(wxUIActionSimulator& sim) : m_sim(sim) {}
  ~ButtonGuard() { release(); }
  ButtonGuard(const ButtonGuard&) = delete;
  ButtonGuard& operator=(const ButtonGuard&) = delete;

  void release()
  {
    if (!m_down) return;
    m_down = false;
    m_sim.MouseUp();
  }

 private:
  wxUIActionSimulator& m_sim;
  bool m_down = true;
};

}  // namespace gui_test
