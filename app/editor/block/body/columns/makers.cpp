/*
 * Decides which concrete handler class serves each kind of hit on a rock, text, table or ruler
 * track. Callers ask through the Handlers interface, so they need not know the handler classes,
 * and the overrides keep no state. Nothing is installed on a canvas here: a handler returned from
 * a maker still has to be made active by the caller.
 */
#include "editor/block/body/columns/makers.h"

#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>

#include "editor/block/body/rock/rock_handlers.h"
#include "editor/block/body/ruller/ruller_handlers.h"
#include "editor/block/body/table/table_handlers.h"
#include "editor/block/body/text/text_handlers.h"

namespace editor::block::body::columns {

Handler* Makers::rock_glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point, double tolerance)
{
  // Looks for a glyph around the point first; without one the result is null and no handler is
  // made. The range, layer and index it found tell the handler which glyph it edits.
  const rock::GlyphRef ref(&b, &r, point, tolerance);
  if (!ref.valid()) return nullptr;
  return new rock::GlyphHandler(e, &b, &r, ref.rock_range, ref.layer, ref.index);
}

// The handler is given the address of r, so the caller must pass the track's own range, not a
// temporary copy.
Handler* Makers::rock_range_handler(Editor e, krb::BodyRock& b, Range& r)
{
  return new rock::RangeHandler(e, &b, &r);
}

Handler* Makers::rock_data_handler(Editor e, krb::BodyRock& b)
{
  return new rock::DataHandler(e, &b);
}

Handler* Makers::text_range_handler(Editor e, krb::BodyText& b, Range& r)
{
  return new text::RangeHandler(e, &b, &r);
}

Handler* Makers::text_data_handler(Editor e, krb::BodyText& b)
{
  return new text::DataHandler(e, &b);
}

Handler* Makers::table_data_handler(Editor e, krb::BodyTable& b)
{
  return new table::DataHandler(e, &b);
}

// The table:: qualifier matters: the bare name would find this method itself instead of the free
// function.
Handler* Makers::make_cell_handler(Editor e, krb::BodyTable& b, P point)
{
  return table::make_cell_handler(e, b, point);
}

Handler* Makers::ruller_handler(Editor e, krb::BodyRuller& b)
{
  return new ruller::RullerHandler(e, &b);
}

// A pure test on a const track; chess_handler takes no point, so the caller has to ask here first.
bool Makers::hit_chess(const krb::BodyRuller& b, P point)
{
  return ruller::hit_chess(b, point);
}

Handler* Makers::chess_handler(Editor e, krb::BodyRuller& b)
{
  return new ruller::ChessHandler(e, &b);
}

Handler* Makers::rock_visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge)
{
  return new rock::VisibleEdgeHandler(e, &b, &edge);
}

Handler* Makers::text_edge_handler(Editor e, krb::BodyText& b, Edge& edge)
{
  return new text::EdgeHandler(e, &b, &edge);
}

// Table tracks use the edge handler of the frame namespace, whereas rock and text tracks have
// their own.
Handler* Makers::visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge)
{
  return new frame::VisibleEdgeHandler(e, &b, &edge);
}

Handler* Makers::make_col_resizer(Editor e, krb::BodyTable& b, P point)
{
  return table::make_col_resizer(e, b, point);
}

Handler* Makers::ruller_move_handler(Editor e, krb::BodyRuller& b, P press)
{
  return new ruller::MoveHandler(e, &b, press);
}

}  // namespace editor::block::body::columns
