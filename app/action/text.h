#pragma once
// Commands of a text track: texts and descriptions added at a depth, the texts of intervals
// and edges edited, wrapping and description options set, the track's tables copied and
// exported, and its contents imported. Dialogs come first; each change is one undo step
// whose bracket closes also when the change fails.

#include <string>

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating
namespace krb {
class BodyText;
}

namespace action {

// A new text interval at depth, joined to the chain's nearest end; true when added. A depth
// at or within the chain's ends is refused after the step.
bool add_text(krb::BodyText& track, double depth);
// The same with a description from the description editor.
bool add_description(krb::BodyText& track, double depth);
// Opens the editor that fits the interval's payload; false, with no dialog, without one.
bool edit_range(krb::BodyText& track, gx::floating::Range& range);
// The interval becomes a plain text interval (no payload for an empty text); true after OK.
bool edit_range_text(gx::floating::Range& range);
// The interval becomes a description; true after OK.
bool edit_range_description(krb::BodyText& track, gx::floating::Range& range);
void edit_edge_text(gx::floating::Edge& edge);
// Stores the flag and lays the track's texts out again.
void set_text_wrap(krb::BodyText& track, bool wrap);
void edit_text_options(krb::BodyText& track);
// One of the track's tables as tab-separated text on the clipboard.
void copy_text_data(const krb::BodyText& track);
// One of the track's tables as txt or csv, or the track alone as a krx document; false when
// nothing was written.
bool export_text_data(const krb::BodyText& track);
// From a krx or krd document or through the table import dialog; io::FormatNotSupported
// for a file of another type.
void import_text_data(krb::BodyText& track);
// The chain of a text track picked in the document at path replaces the track's chain.
void import_text_from_document(krb::BodyText& track, const std::wstring& path);

}  // namespace action
