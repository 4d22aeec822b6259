#pragma once
// Helpers of the list and grid tests: a shown frame to hold the control, and mouse and key
// events built and processed in the test as the toolkit would send them.

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "harness/gui_test.h"

namespace list_test {

// A frame, shown and laid out, that destroys itself and its children at the end of the test.
// A frame fills its only child to its client area when it gets its size: laid out before the
// test adds a control, it leaves the control the size the test gives it.
class Frame {
 public:
  Frame() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("test"), wxPoint(0, 0), wxSize(400, 400)))
  {
    m_frame->Show();
    EXPECT_TRUE(gui_test::wait_until_laid_out(*m_frame));
  }
  ~Frame() { m_frame->Destroy(); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  wxFrame* get() const { return m_frame; }

 private:
  wxFrame* m_frame;
};

// Sends a mouse event of type at (x, y) to window; whether it was passed on (skipped).
inline bool mouse(wxWindow& window, const wxEventType type, const int x, const int y)
{
  wxMouseEvent event(type);
  event.m_x = x;
  event.m_y = y;
  event.SetEventObject(&window);
  event.SetId(window.GetId());
  window.GetEventHandler()->ProcessEvent(event);
  return event.GetSkipped();
}

// Sends a key release of code to window; whether it was passed on (skipped).
inline bool key_up(wxWindow& window, const int code)
{
  wxKeyEvent event(wxEVT_KEY_UP);
  event.m_keyCode = code;
  event.SetEventObject(&window);
  window.GetEventHandler()->ProcessEvent(event);
  return event.GetSkipped();
}

// Resizes window's client area and lets the toolkit handle the size event, then waits until
// GTK has given the window that size: the size event that follows from it (with the scroll
// bars as GTK then shows them) comes at GTK's next layout, which load may delay past the
// test's checks.
inline void set_client_size(wxWindow& window, const int width, const int height)
{
  window.SetClientSize(width, height);
  wxSizeEvent event(window.GetSize(), window.GetId());
  event.SetEventObject(&window);
  window.GetEventHandler()->ProcessEvent(event);
  EXPECT_TRUE(gui_test::wait_until_laid_out(window));
  gui_test::process_events();
}

// A white bitmap of the size, for drawing a row or cell into.
inline wxBitmap white_bitmap(const int width, const int height)
{
  wxBitmap bitmap(width, height, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  return bitmap;
}

}  // namespace list_test
