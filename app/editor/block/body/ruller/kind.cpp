/*
 * Picks the handler for a depth ruler under the pointer. Data mode has one target, the ruler as a
 * whole; Structure mode tells its width, chess strip and body apart. Handlers come from virtual
 * methods, so a derived kind can replace one and keep the order of the tests.
 */
#include "editor/block/body/ruller/kind.h"

#include <wx/intl.h>

#include <krb/block/body_ruller.h>

#include "editor/block/body/ruller/ruller_handlers.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body::ruller {

Kind::Kind()
{
  add = {7003, wxTRANSLATE("Add ruler")};
  make_track = make_track_of<krb::BodyRuller>;
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  return new RullerHandler(e, &track_of<krb::BodyRuller>(track));
}

void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  if (s.inside(track)) s.offer(data_handler(s.editor, track), mode::Cursor::Arrow);
}

void Kind::offer_structure(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyRuller>(track);
  // The order settles overlaps: a chess strip lying against the ruler's border can't block
  // resizing, and the move takes only what the other two leave.
  if (Handler* h = resize_block_handler(s.editor, b, s.point))
    s.offer(h, mode::Cursor::SizeWE);
  else if (hit_chess(b, s.point))
    s.offer(chess_handler(s.editor, b), mode::Cursor::Arrow);
  else if (s.inside(b))
    s.offer(ruller_move_handler(s.editor, b, s.point), mode::Cursor::Arrow);
}

bool Kind::hit_chess(const krb::BodyRuller& b, P point) const
{
  // The namespace must be spelled out: a bare hit_chess would find this method and call itself
  // without end.
  return ruller::hit_chess(b, point);
}

Handler* Kind::chess_handler(Editor e, krb::BodyRuller& b) const
{
  return new ChessHandler(e, &b);
}

Handler* Kind::ruller_move_handler(Editor e, krb::BodyRuller& b, P press) const
{
  return new MoveHandler(e, &b, press);
}

}  // namespace editor::block::body::ruller
