/*
 * Passes the logo bitmap to the wxWidgets splash window, with a one millisecond timeout and no
 * parent.
 */
#include "dialog/splash_screen.h"

#include "icons.h"

namespace dialog {

SplashScreen::SplashScreen()
    : wxSplashScreen(icons().get(LOGO_BIG), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 1,
                     nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxSIMPLE_BORDER | wxSTAY_ON_TOP)
{
}

}  // namespace dialog
