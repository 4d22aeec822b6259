// The program's entry: the toolkit's main function over App.
#include "app.h"

wxIMPLEMENT_APP(App);
