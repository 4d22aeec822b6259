/*
 * Chooses the handler for the pointer over a text track and ties the track type to its import
 * panel and action. The shared offer_edges and offer_intervals do the searching, and this kind
 * supplies the text handlers for what they find.
 */
#include "editor/block/body/text/kind.h"

#include <wx/intl.h>

#include <krb/block/body_text.h>

#include "action/text.h"
#include "editor/block/body/text/import_panel.h"
#include "editor/block/body/text/text_handlers.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body::text {

Kind::Kind()
{
  add = {6999, wxTRANSLATE("Add text")};
  takes_table<krb::BodyText, BodyTextPanel, action::import_text_data>(L"body/text_import.html");
}

Handler* Kind::text_edge_handler(Editor e, krb::BodyText& b, Edge& edge) const
{
  return new EdgeHandler(e, &b, &edge);
}

Handler* Kind::interval_handler(Editor e, krb::BodyText& b, Range& r) const
{
  return new RangeHandler(e, &b, &r);
}

void Kind::offer_edge(mode::Selector& s, krb::BodyBlock& track) const
{
  offer_edges(s, track_of<krb::BodyText>(track));
}

void Kind::offer_data(mode::Selector& s, krb::BodyBlock& track) const
{
  auto& b = track_of<krb::BodyText>(track);
  // The edge callback only returns a handler, while the interval callback makes the offer itself.
  // Both call virtual makers, so a derived kind can replace either handler. They capture locals by
  // reference and must not outlive this call.
  offer_intervals(
      s, b, [&](Edge& edge) { return text_edge_handler(s.editor, b, edge); },
      [&](Range& range) { s.offer(interval_handler(s.editor, b, range), mode::Cursor::Arrow); });
}

Handler* Kind::data_handler(Editor e, krb::BodyBlock& track) const
{
  return new DataHandler(e, &track_of<krb::BodyText>(track));
}

}  // namespace editor::block::body::text
