/*
 * Forwards each request for a table track's handler to the constructor or finder that makes it;
 * the cell and column makers return null where the point hits nothing.
 */
#include "editor/block/body/table/makers.h"

#include <krb/block/body_table.h>

#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/table/table_handlers.h"

namespace editor::block::body::table {

Handler* TrackMakers::table_data_handler(Editor e, krb::BodyTable& b)
{
  return new DataHandler(e, &b);
}

Handler* TrackMakers::make_cell_handler(Editor e, krb::BodyTable& b, P point)
{
  // The qualifier is needed: without it the name would find this member, which would call itself
  // without end.
  return table::make_cell_handler(e, b, point);
}

Handler* TrackMakers::visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge)
{
  return new frame::VisibleEdgeHandler(e, &b, &edge);
}

Handler* TrackMakers::make_col_resizer(Editor e, krb::BodyTable& b, P point)
{
  return table::make_col_resizer(e, b, point);
}

}  // namespace editor::block::body::table
