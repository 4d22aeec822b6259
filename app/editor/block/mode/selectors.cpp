// The decision tables of the three selectors; inside a body track the track's row decides.
// Inside a method the rules run in order and the first that applies makes the method's only
// offer; a maker that gives null does not apply. Across the visit the last offer wins, so later
// blocks beat earlier ones.

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>

#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/kinds.h"
#include "editor/block/document_editor.h"
#include "editor/block/guide/guide_handler.h"
#include "editor/block/header/block_resizer.h"
#include "editor/block/header/glyph_handler.h"
#include "editor/block/header/struct_handler.h"
#include "editor/block/header/table_handler.h"
#include "editor/block/mode/mode.h"

namespace editor::block::mode {
namespace {

namespace body = editor::block::body;
namespace header = editor::block::header;

// Gives the guide near the pointer its handler; true when there was one.
bool offer_guide(Selector& s, krb::Document& document)
{
  guide::GuideHandler* h = guide::find_guide_handler(s.editor, document.guides(), s.point);
  if (!h) return false;
  // Read before the offer, which gives h away to the selector.
  const Cursor cursor = h->cursor_kind();
  s.offer(h, cursor);
  return true;
}

}  // namespace

// Data mode.

void DataSelector::document(krb::Document& b)
{
  // A guide hit skips the visit of the children, so no later block can replace the guide's offer.
  if (!offer_guide(*this, b)) krb::SimpleVisitor::document(b);
}

void DataSelector::header(krb::Header& b)
{
  // Offered before the children are visited, so this handler is only a fallback: an offer from a
  // child replaces it.
  if (inside(b)) offer(new header::DataHandler(editor, &b), Cursor::Arrow);
  krb::SimpleVisitor::header(b);
}

void DataSelector::body(krb::Body& b)
{
  if (b.bounds().h < gx::LengthTolerance) {  // no depth to edit
    // A track without depth leaves no area to hit, so nearness to its top edge stands in for the
    // bounds test. With several top edges in reach, the last child that yields a handler wins, and
    // the visit below may still replace it.
    for (krb::Block& child : b) {
      const body::TableKind* kind = body::table_kind_of(child);
      if (kind && body::near_top_edge(*editor, child, point))
        offer(kind->no_data_handler(editor, static_cast<krb::BodyBlock&>(child)), Cursor::Arrow);
    }
  }
  krb::SimpleVisitor::body(b);
}

void DataSelector::header_table(krb::HeaderTable& b)
{
  // Outside the table neither resizer is tried, even close to an edge. Inside, columns come before
  // rows, so where both makers would answer, the column resizer wins; the data handler gets the
  // point only when both gave null.
  if (!inside(b)) return;
  if (Handler* h = header::table::make_col_resizer(editor, &b, point))
    offer(h, Cursor::SizeWE);
  else if (Handler* r = header::table::make_row_resizer(editor, &b, point))
    offer(r, Cursor::SizeNS);
  else
    offer(new header::table::DataHandler(editor, &b), Cursor::Arrow);
}

void DataSelector::header_legend(krb::HeaderLegend& b)
{
  // There is no bounds test here because the maker judges the point itself. When it gives null, an
  // earlier offer such as the header's stays in place.
  if (Handler* h = header::legend::make_glyph_handler(editor, &b, point)) offer(h, Cursor::Arrow);
}

void DataSelector::header_glyph(krb::HeaderGlyph& b)
{
  if (inside(b)) offer(new header::glyph::MoveHandler(editor, &b), Cursor::Arrow);
}

void DataSelector::body_block(krb::BodyBlock& b)
{
  body::row_of(b).offer_data(*this, b);
}

// Edge mode.

void EdgeSelector::document(krb::Document& b)
{
  // Header blocks have no override in this selector, so in edge mode only guides and body tracks
  // can make an offer.
  if (!offer_guide(*this, b)) krb::SimpleVisitor::document(b);
}

void EdgeSelector::body_block(krb::BodyBlock& b)
{
  body::row_of(b).offer_edge(*this, b);
}

// Structure mode.

void StructSelector::document(krb::Document& b)
{
  if (offer_guide(*this, b)) return;
  // Inside the page a visit may end without a candidate, and a press there then clears the active
  // handler.
  if (inside(b))
    krb::SimpleVisitor::document(b);
  else
    offer(new document::StructHandler(editor, &b), Cursor::Arrow);
}

void StructSelector::header(krb::Header& b)
{
  // The reverse of data mode: children go first and the header fills in only when there is no
  // candidate. The candidate belongs to the whole visit, so an offer made before this header was
  // reached also keeps the header's handler out.
  krb::SimpleVisitor::header(b);
  if (!candidate && inside(b)) offer(new header::StructHandler(editor, &b), Cursor::Arrow);
}

void StructSelector::body(krb::Body& b)
{
  krb::SimpleVisitor::body(b);
  if (!candidate && inside(b)) offer(new body::frame::StructBaseHandler(editor, &b), Cursor::Arrow);
}

template <class Resizer, class B>
void StructSelector::offer_resizer(B& b)
{
  // Zero means that no zone of the block is under the pointer. The block then offers nothing,
  // which leaves the point to the header's own handler. Otherwise the same side value picks the
  // cursor, so the cursor matches the zone that was hit.
  const int side = header::resize_side(editor, b, point);
  if (side != 0) offer(new Resizer(editor, &b), zone_cursor(static_cast<unsigned>(side)));
}

void StructSelector::header_text(krb::HeaderText& b)
{
  offer_resizer<header::text::ResizeHandler>(b);
}

void StructSelector::header_table(krb::HeaderTable& b)
{
  offer_resizer<header::table::ResizeHandler>(b);
}

void StructSelector::header_bitmap(krb::HeaderBitmap& b)
{
  offer_resizer<header::bitmap::ResizeHandler>(b);
}

void StructSelector::header_glyph(krb::HeaderGlyph& b)
{
  // No resize zones are tried for a glyph: a hit anywhere in its bounds moves it.
  if (inside(b)) offer(new header::glyph::MoveHandler(editor, &b), Cursor::Moving);
}

void StructSelector::header_legend(krb::HeaderLegend& b)
{
  if (inside(b)) offer(new header::legend::MoveHandler(editor, &b), Cursor::Moving);
}

void StructSelector::body_block(krb::BodyBlock& b)
{
  body::row_of(b).offer_structure(*this, b);
}

}  // namespace editor::block::mode
