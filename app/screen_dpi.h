#pragma once

// The screen's resolution in dots per inch, whole. On X11 it comes from the screen's size in
// pixels and millimetres (what Xvfb's -dpi and the X server's configuration set), because
// wx on GTK 3 reports 96 whatever the screen; elsewhere from wx.
int screen_dpi();

// A length of px pixels at 96 dpi, converted to the screen's resolution (rounded).
int from_96_dpi(int px);
