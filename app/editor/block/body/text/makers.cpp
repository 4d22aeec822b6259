/*
 * Builds a new handler at each call for a text track, one of its intervals or one of its edges,
 * and passes it the addresses of the objects, which must outlive it.
 */
#include "editor/block/body/text/makers.h"

#include <krb/block/body_text.h>

#include "editor/block/body/text/text_handlers.h"

namespace editor::block::body::text {

Handler* TrackMakers::text_range_handler(Editor e, krb::BodyText& b, Range& r)
{
  return new RangeHandler(e, &b, &r);
}

Handler* TrackMakers::text_data_handler(Editor e, krb::BodyText& b)
{
  return new DataHandler(e, &b);
}

Handler* TrackMakers::text_edge_handler(Editor e, krb::BodyText& b, Edge& edge)
{
  return new EdgeHandler(e, &b, &edge);
}

}  // namespace editor::block::body::text
