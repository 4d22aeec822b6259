/*
 * Makes the handlers of the body frame and of the range edges, each call returning a new handler
 * bound to the given editor and block. The no-data handler made here looks up the track's kind to
 * run its import, so one class serves the different kinds.
 */
#include "editor/block/body/frame/makers.h"

#include <krb/block/body.h>

#include "editor/block/body/frame/curves_edge_handler.h"
#include "editor/block/body/frame/no_data_handler.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/kinds.h"
#include "editor/block/body/popup.h"

namespace editor::block::body::frame {
namespace {

// The no-data handler of any track kind: Import runs the import of the kind's row.
class TrackNoDataHandler : public NoDataHandler {
 public:
  using NoDataHandler::NoDataHandler;

  bool run_command(const int id) override
  {
    // False for another id, or for a kind without an import, makes the base menu keep this
    // handler; true makes it drop the handler.
    if (id != ID_NO_DATA_IMPORT) return false;
    const TrackKind* kind = kind_of(*block);
    if (!kind || !kind->import) return false;
    kind->import(static_cast<krb::BodyBlock&>(*block));
    return true;
  }
};

}  // namespace

Handler* TrackMakers::make_resize_block_handler(Editor e, krb::BodyBlock& b, P p)
{
  // The frame:: qualifier reaches the free function; the bare name would find this member and call
  // itself without end.
  return frame::make_resize_block_handler(e, b, p);
}

Handler* TrackMakers::make_move_sub_block_handler(Editor e, krb::Block& b, P p)
{
  return frame::make_move_sub_block_handler(e, b, p);
}

Handler* TrackMakers::move_block_handler(Editor e, krb::BodyBlock& b, P p)
{
  return new MoveBlockHandler(e, &b, p);
}

Handler* TrackMakers::struct_base_handler(Editor e, krb::Body& b)
{
  return new StructBaseHandler(e, &b);
}

Handler* TrackMakers::no_data_handler(Editor e, krb::BodyBlock& b)
{
  return new TrackNoDataHandler(e, &b);
}

Handler* TrackMakers::edge_handler(Editor e, krb::BodyRanges& b, Edge& edge, P p)
{
  return new EdgeHandler(e, &b, &edge, p);
}

Handler* TrackMakers::edge_appender(Editor e, krb::BodyRanges& b, P p)
{
  return new EdgeAppender(e, &b, p);
}

Handler* TrackMakers::ranges_move_handler(Editor e, krb::BodyRanges& b, P p)
{
  return new RangesMoveHandler(e, &b, p);
}

}  // namespace editor::block::body::frame
