/*
 * Stops an unimplemented command with an Error that carries its name.
 */
#include "action/not_built.h"

#include <wx/intl.h>

#include "error.h"

namespace action {

void not_built(const wxString& command)
{
  throw Error(_("The command \"%s\" is not built yet"), command);
}

}  // namespace action
