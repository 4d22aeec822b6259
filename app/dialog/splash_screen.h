#pragma once
// The start-up splash: the big logo, centred, on top, gone by itself at the first processing
// of events after a millisecond. It deletes itself; its creator keeps no pointer.

#include <wx/splash.h>

namespace dialog {

class SplashScreen : public wxSplashScreen {
 public:
  SplashScreen();
};

}  // namespace dialog
