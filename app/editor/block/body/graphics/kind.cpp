/*
 * Chooses what the pointer gets over a graphics track: the handler of a shape under it or, inside
 * the track but off its shapes, a new EditHandler. The constructor sets the add entry and ties
 * table import to BodyGraphicsPanel.
 */
#include "editor/block/body/graphics/kind.h"

#include <wx/intl.h>

#include <krb/block/body_graphics.h>

#include "action/graphics.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/body/graphics/import_panel.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body::graphics {

Handler* Kind::shape_handler(Editor e, krb::BodyGraphics& track, P p) const
{
  return find_shape_handler(e, track, p);
}

Kind::Kind()
{
  // wxTRANSLATE only marks the text for the catalogue; it is not translated here.
  add = {7004, wxTRANSLATE("Add graphics")};
  takes_table<krb::BodyGraphics, BodyGraphicsPanel, action::import_graphics_data>();
}

void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  // Asked first, since the track would otherwise win over a shape inside it.
  if (Handler* h = shape_handler(s.editor, track_of<krb::BodyGraphics>(track), s.point))
    s.offer(h, mode::Cursor::Moving);
  else if (s.inside(track))
    s.offer(data_handler(s.editor, track), mode::Cursor::Arrow);
}

// The shapes are edited alike in Data and Edge mode.
void Kind::offer_edge(mode::Selector& s, krb::BodyBlock& track) const
{
  offer_data(s, track);
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  return new EditHandler(e, &track_of<krb::BodyGraphics>(track));
}

}  // namespace editor::block::body::graphics
