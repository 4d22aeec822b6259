/*
 * Keeps the one pointer to the main frame and checks its real type on each cast.
 */
#include "main_form.h"

#include "main_frame.h"

wxFrame* main_form = nullptr;

MainForm* main_frame()
{
  return dynamic_cast<MainForm*>(main_form);
}
