#pragma once
// The graphics track commands: clearing the shapes and importing them from another
// document or from a table file. Changes run in a guarded change bracket; errors pass on to
// the caller, which shows them.

#include <string>

namespace krb {
class BodyGraphics;
}

namespace action {

// Deletes every shape of the track ("clearing"), also when it holds none.
void clear_graphics(krb::BodyGraphics& track);
// Imports from the krx, krd or table file the user picks; a file of any other type raises
// io::FormatNotSupported before any step.
void import_graphics_data(krb::BodyGraphics& track);
// The shapes of a graphics track of the document at path (the user picks when there are
// several) replace the track's, in one "importing" step; they keep their distances from the
// left edge (mm) and their depths.
void import_graphics_from_document(krb::BodyGraphics& track, const std::wstring& path);

}  // namespace action
