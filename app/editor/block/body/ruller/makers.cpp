/*
 * Makes the depth ruler's handlers for callers that use the Makers interface, and passes the chess
 * hit test on to the shared function.
 */
#include "editor/block/body/ruller/makers.h"

#include "editor/block/body/ruller/ruller_handlers.h"

namespace editor::block::body::ruller {

Handler* TrackMakers::ruller_handler(Editor e, krb::BodyRuller& b)
{
  return new RullerHandler(e, &b);
}

bool TrackMakers::hit_chess(const krb::BodyRuller& b, P point)
{
  // Without the qualifier the name would resolve to this method and recurse.
  return ruller::hit_chess(b, point);
}

Handler* TrackMakers::chess_handler(Editor e, krb::BodyRuller& b)
{
  return new ChessHandler(e, &b);
}

Handler* TrackMakers::ruller_move_handler(Editor e, krb::BodyRuller& b, P press)
{
  return new MoveHandler(e, &b, press);
}

}  // namespace editor::block::body::ruller
