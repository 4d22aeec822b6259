/*
 * Makes the rock column's handlers for callers that work through the Makers interface, each a new
 * object holding plain pointers to the column and its parts.
 */
#include "editor/block/body/rock/makers.h"

#include <krb/block/body_rock.h>

#include "editor/block/body/rock/rock_handlers.h"

namespace editor::block::body::rock {

Handler* TrackMakers::rock_glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point,
                                         double tolerance)
{
  // A miss has to end in null, because GlyphHandler takes over the payload, layer and index as
  // they are.
  const GlyphRef ref(&b, &r, point, tolerance);
  if (!ref.valid()) return nullptr;
  return new GlyphHandler(e, &b, &r, ref.rock_range, ref.layer, ref.index);
}

Handler* TrackMakers::rock_range_handler(Editor e, krb::BodyRock& b, Range& r)
{
  return new RangeHandler(e, &b, &r);
}

Handler* TrackMakers::rock_data_handler(Editor e, krb::BodyRock& b)
{
  return new DataHandler(e, &b);
}

Handler* TrackMakers::rock_visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge)
{
  return new VisibleEdgeHandler(e, &b, &edge);
}

}  // namespace editor::block::body::rock
