/*
 * Decides which handler a rock column offers for the pointer. In Data mode edges and intervals go
 * through virtual factory methods, so a derived kind can swap one handler and keep the picking
 * order. Each handler is a new object holding plain pointers into the column, so the column, edge
 * or interval it was made for has to outlive it.
 */
#include "editor/block/body/rock/kind.h"

#include <wx/intl.h>

#include <krb/block/body_rock.h>

#include "action/rock.h"
#include "editor/block/body/rock/import_panel.h"
#include "editor/block/body/rock/rock_handlers.h"
#include "editor/block/document_editor.h"
#include "editor/block/mode/mode.h"
#include "editor/canvas.h"

namespace editor::block::body::rock {

Kind::Kind()
{
  add = {7002, wxTRANSLATE("Add rock")};
  takes_table<krb::BodyRock, BodyRockPanel, action::import_rock_data>(L"body/rock_import.html");
}

// A picture is picked before its interval.
void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyRock>(track);
  const double tolerance = s.editor->canvas->pick_tolerance();
  offer_intervals(
      s, b, [&](Edge& edge) { return visible_edge_handler(s.editor, b, edge); },
      [&](Range& range) {
        // range_handler gives a handler without a hit test, so asking it first would leave no
        // picture to pick.
        if (Handler* h = glyph_handler(s.editor, b, range, s.point, tolerance))
          s.offer(h, mode::Cursor::Sizing);
        else
          s.offer(range_handler(s.editor, b, range), mode::Cursor::Arrow);
      });
}

Handler* Kind::glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point,
                             const double tolerance) const
{
  // The reference is local to this call; its payload, layer and index are copied into the handler,
  // which need not search again.
  const GlyphRef ref(&b, &r, point, tolerance);
  if (!ref.valid()) return nullptr;
  return new GlyphHandler(e, &b, &r, ref.rock_range, ref.layer, ref.index);
}

Handler* Kind::range_handler(Editor e, krb::BodyRock& b, Range& r) const
{
  return new RangeHandler(e, &b, &r);
}

Handler* Kind::visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge) const
{
  return new VisibleEdgeHandler(e, &b, &edge);
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  return new DataHandler(e, &track_of<krb::BodyRock>(track));
}

void Kind::offer_edge(mode::Selector& s, krb::BodyBlock& track) const
{
  offer_edges(s, track_of<krb::BodyRock>(track));
}

}  // namespace editor::block::body::rock
