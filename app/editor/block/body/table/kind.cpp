/*
 * Ranks the handlers that compete for the pointer over a table track, with one ranking for each
 * mode. Each offer method tries its candidates in a fixed order and hands the first match to the
 * selector, so a later candidate counts only where the earlier ones found nothing. The handlers
 * are made through virtual methods, so a derived kind can swap one without repeating the order.
 */
#include "editor/block/body/table/kind.h"

#include <wx/intl.h>

#include <krb/block/body_table.h>

#include "action/table.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/table/import_panel.h"
#include "editor/block/body/table/table_handlers.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body::table {

Kind::Kind()
{
  // wxTRANSLATE only marks the text for the message catalogue; it is stored untranslated and still
  // has to be translated where it is shown.
  add = {7000, wxTRANSLATE("Add table")};
  takes_table<krb::BodyTable, BodyTablePanel, action::import_table_data>();
}

Handler* Kind::cell_handler(Editor e, krb::BodyTable& b, P point) const
{
  return make_cell_handler(e, b, point);
}

Handler* Kind::sub_block_handler(Editor e, krb::BodyTable& b, P point) const
{
  return frame::make_move_sub_block_handler(e, b, point);
}

Handler* Kind::col_resizer(Editor e, krb::BodyTable& b, P point) const
{
  return make_col_resizer(e, b, point);
}

Handler* Kind::visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge) const
{
  return new frame::VisibleEdgeHandler(e, &b, &edge);
}

// A sub-block before the column borders; the track moves with its edges.
void Kind::offer_structure(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyTable>(track);
  // The finders return null for a miss, so each call both tests the point and builds the handler
  // that is offered.
  if (Handler* h = sub_block_handler(s.editor, b, s.point))
    s.offer(h, mode::Cursor::Arrow);
  else if (Handler* r = col_resizer(s.editor, b, s.point))
    s.offer(r, mode::Cursor::SizeWE);
  else if (s.inside(b))
    s.offer(ranges_move_handler(s.editor, b, s.point), mode::Cursor::Arrow);
}

// The cells take the place of the intervals.
void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyTable>(track);
  // Edges bound the rows, so a cell search made first could claim the same point and leave the
  // edge out of reach.
  if (Edge* edge = ranges::find_edge(*s.editor, b, s.point))
    s.offer(visible_edge_handler(s.editor, b, *edge), mode::Cursor::SizeNS);
  else if (Handler* h = cell_handler(s.editor, b, s.point))
    s.offer(h, mode::Cursor::Arrow);
  else if (s.inside(b))
    s.offer(data_handler(s.editor, b), mode::Cursor::Arrow);
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  return new DataHandler(e, &track_of<krb::BodyTable>(track));
}

}  // namespace editor::block::body::table
