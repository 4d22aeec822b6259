#pragma once
// Commands of one curve and of a curves track as a whole. Curve presets (the options under a
// curve's name) are written by some of them and belong to the options: Undo restores the
// curve, not its preset. The scale list is a setting only and records no step.

#include <memory>
#include <string>

namespace gx::floating {
class Range;
}
namespace krb {
class BodyCurves;
class DepthMark;
class Document;
}  // namespace krb
namespace krb::curve {
class Curve;
class Ruller;
}  // namespace krb::curve

namespace action {

// "Edit text" on the dimension; true on OK ("changing dimension"), the preset's too.
bool edit_curve_dimension(krb::curve::Curve& curve);
// Installs ruller (owned; null: none), keeping the old ruler's position ("changing ruler");
// the preset's ruller kind follows.
void set_curve_ruller(krb::curve::Curve& curve, std::unique_ptr<krb::curve::Ruller> ruller);
// "removing": curve (of track) is deleted.
void remove_curve(krb::BodyCurves& track, krb::curve::Curve& curve);
// "Curve fill"; true on OK ("changing brush"). A curve left with a fill gives the preset its
// brushes and separation pen (never the fill value).
bool edit_curve_fill(krb::curve::Curve& curve);
// Asks the start depth; any number records "Shift depth <value>" and moves the data there.
bool shift_curve_depth(krb::curve::Curve& curve);
// Asks the name; true when it changed ("renaming"; letter case counts).
bool rename_curve(krb::curve::Curve& curve);
// Asks the preset's scales as comma-separated numbers; true when the list changed. A part that
// is not a finite number above zero raises an error and keeps the list (a scale divides
// values).
bool edit_curve_scales(krb::curve::Curve& curve);

// "clearing": curves, statistics ranges and marks go; grid and ruller style stay.
void clear_curves(krb::BodyCurves& track);
// Asks for a las, kvx, document or table file and imports it by its type.
void import_curves_data(krb::BodyCurves& track);
// The curves, marks, grid and ruller style of a curves track picked in the document at path.
void import_curves_from_document(krb::BodyCurves& track, const std::wstring& path);
// The same from a loaded document ("importing"); the track's ranges stay.
void import_curves_from(krb::BodyCurves& track, const krb::Document& document);
// One of the track's tables (chosen when there are several) to the clipboard.
void copy_curves_data(const krb::BodyCurves& track);
// Asks for a txt, csv or krx path, then (for a table path) the table and its text options.
// Paths of other types are refused before anything is written.
void export_curves_data(const krb::BodyCurves& track);
// "Grid"; true when the lines changed ("changing grid").
bool edit_curves_grid(krb::BodyCurves& track);
// "Edit text" on the mark's text; true on OK, "renaming" recorded only with record_undo.
bool edit_mark_text(krb::DepthMark& mark, bool record_undo);
// "Edit text" on a statistics range's title, giving the range a title payload when it has
// none; true on OK ("renaming").
bool edit_curve_range(gx::floating::Range& range);

}  // namespace action
