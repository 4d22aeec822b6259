#pragma once
// Commands that several kinds of block share. Each one that changes the document records one
// undo step (a translated name) before the change and queues the document-changed event after
// it, also when the change fails midway (the step then stays). Commands that ask first record
// nothing when the answer leaves things as they are.

#include <memory>
#include <string>

namespace gx {
struct Point2;
}
namespace gx::floating {
class Range;
}
namespace krb {
class Block;
class Body;
class BodyBlock;
class BodyRanges;
}  // namespace krb

namespace action {

// Pastes the clipboard's table into block through the import dialog in paste mode; true when
// the dialog was confirmed ("pasting").
bool paste_block_data(krb::Block& block);
// Imports a table file into block through the import dialog; any ending but wxID_CANCEL
// records "importing". An unreadable file raises its error before anything changes.
void import_table_file(krb::Block& block, const std::wstring& path);
// "changing border"; always true.
bool toggle_border(krb::Block& block);
// Asks "Enter name"; true when the name changed ("renaming"). An empty answer changes nothing.
bool rename_block(krb::Block& block);
// "distributing": the track's own distribution, or every edge back at its depth.
void distribute_ranges(krb::BodyRanges& track);
void undistribute_ranges(krb::BodyRanges& track);
// "clearing": the interval stays, its payload goes.
void clear_range(gx::floating::Range& range);
// "clearing": every interval and edge of the track goes (also when there are none).
void clear_ranges(krb::BodyRanges& track);
// "adding item": item (not null) is centred on centre (page mm) with its own size and appended
// to parent's children.
void add_item(krb::Block& parent, std::unique_ptr<krb::Block> item, const gx::Point2& centre);
// "adding column": track (not null) goes before the body's child before, or at the end when
// before is null or no child of the body. Always true.
bool add_column(krb::Body& body, std::unique_ptr<krb::BodyBlock> track, const krb::Block* before);
// Asks "Enter max depth" with the explicit end, or the laid-out bottom when that is automatic;
// true when it changed ("Changing max depth"). An answer that is not finite, or not above the
// explicit start, raises Error and records nothing: the layout needs an end below the start.
bool set_max_depth(krb::Body& body);

}  // namespace action
