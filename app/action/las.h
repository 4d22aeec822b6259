#pragma once
// Filling a curves track from a LAS well-log file or a kvx layout. Each file is read whole
// before anything changes, so a file that cannot be read records no step.

#include <string>

namespace krb {
class BodyCurves;
}

namespace action {

// "Import LAS file" (code page; replace or add), then one curve per column after the depth,
// each arranged by its preset ("importing"). Replacing clears the curves, ranges and marks.
// Depths in feet are converted to metres, which the status bar says; a depth unit that is
// neither metres nor feet is read as metres after a box that names it.
// An entry without a data column stops the import with "LAS file is corrupted" after the
// step: the curves added before it stay, and Undo returns to the state before the import.
void import_las(krb::BodyCurves& track, const std::wstring& path);
// A page of the layout ("Select page" when it has several; its curves track picked in "Select
// block"), or, for a layout without pages, its "Print" curves in place of the track's.
void import_curves_kvx(krb::BodyCurves& track, const std::wstring& path);

}  // namespace action
