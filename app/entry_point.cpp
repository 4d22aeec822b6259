#include "entry_point.h"

#include <wx/intl.h>

#include <io/encoding.h>

#include "ui_service.h"

void report_current_exception() noexcept
{
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      // what() is UTF-8 throughout the system; a stray byte shows as U+FFFD, not as an
      // empty box.
      ui_service().show_error(wxString(io::Encoding::utf8_to_wide(e.what())));
    } catch (...) {
      ui_service().show_error(_("Unexpected error"));
    }
  } catch (...) {
    // Showing failed too (out of memory): nothing is left to tell the user with.
  }
}
