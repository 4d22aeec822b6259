/*
 * Finds the row that answers for a track and supplies the behaviour that rows inherit. KindOf
 * visits a block and picks the installed row of its kind; row_of falls back on the frame's row,
 * and table_kind_of narrows the answer to kinds that take a table. The shared offers test the
 * selector's point and then call virtual makers, so a row can change a handler without restating
 * the test. Rows are looked up afresh on each call, which is what lets ScopedRow swap them.
 */
#include "editor/block/body/kinds.h"

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

#include "editor/block/body/curves/kind.h"
#include "editor/block/body/frame/no_data_handler.h"
#include "editor/block/body/frame/range_handlers.h"
#include "editor/block/body/frame/struct_handlers.h"
#include "editor/block/body/graphics/kind.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/popup.h"
#include "editor/block/body/rock/kind.h"
#include "editor/block/body/ruller/kind.h"
#include "editor/block/body/table/kind.h"
#include "editor/block/body/text/kind.h"
#include "editor/block/mode/mode.h"

namespace editor::block::body {
namespace {

// Answers every track kind (krb::TrackVisitor): a new kind is refused here until it says
// whether it has a row. Other blocks give none and are not descended into.
class KindOf final : public krb::TrackVisitor {
 public:
  // Stays null when the visited method does nothing, as for body_colors, so callers must allow for
  // null.
  const TrackKind* kind = nullptr;

  void block(krb::Block&) override {}
  void body_colors(krb::BodyColors&) override {}
  void body_curves(krb::BodyCurves&) override { kind = installed_row<curves::Kind>(); }
  void body_graphics(krb::BodyGraphics&) override { kind = installed_row<graphics::Kind>(); }
  void body_rock(krb::BodyRock&) override { kind = installed_row<rock::Kind>(); }
  void body_ruller(krb::BodyRuller&) override { kind = installed_row<ruller::Kind>(); }
  void body_table(krb::BodyTable&) override { kind = installed_row<table::Kind>(); }
  void body_text(krb::BodyText&) override { kind = installed_row<text::Kind>(); }
};

// The no-data handler of a kind that takes a table: Import runs the import of the kind's row.
class TrackNoDataHandler : public frame::NoDataHandler {
 public:
  using NoDataHandler::NoDataHandler;

  bool run_command(const int id) override
  {
    if (id != ID_NO_DATA_IMPORT) return false;
    const TableKind* kind = table_kind_of(*block);
    if (!kind) return false;
    // The handler is made from a krb::BodyBlock in no_data_handler, so the downcast holds. The
    // import pointer is null until the row's constructor sets it, as takes_table does.
    kind->import(static_cast<krb::BodyBlock&>(*block));
    return true;
  }
};

}  // namespace

void TrackRow::offer_data(mode::Selector&, krb::BodyBlock&) const {}

void TrackRow::offer_edge(mode::Selector&, krb::BodyBlock&) const {}

void TrackRow::offer_structure(mode::Selector& s, krb::BodyBlock& track) const
{
  // Resizing is tried before the inside test, so a point that is both on the right edge and inside
  // the track resizes it instead of moving it.
  if (Handler* h = resize_block_handler(s.editor, track, s.point)) {
    s.offer(h, mode::Cursor::SizeWE);
  } else if (s.inside(track)) {
    if (auto* ranges = dynamic_cast<krb::BodyRanges*>(&track))
      s.offer(ranges_move_handler(s.editor, *ranges, s.point), mode::Cursor::Arrow);
    else
      s.offer(move_block_handler(s.editor, track, s.point), mode::Cursor::Arrow);
  }
}

void TrackRow::offer_edges(mode::Selector& s, krb::BodyRanges& track) const
{
  if (!s.inside(track)) return;
  // This search goes by the edge's own depth, while offer_intervals goes by its shown place. An
  // edge of value 10 and delta 0.5 is sought at 10 here and at 10.5 there.
  if (Edge* edge = ranges::find_edge_by_depth(*s.editor, track, s.point))
    s.offer(edge_handler(s.editor, track, *edge, s.point), mode::Cursor::SizeNS);
  else
    s.offer(edge_appender(s.editor, track, s.point), mode::Cursor::Arrow);
}

Handler* TrackRow::resize_block_handler(Editor e, krb::BodyBlock& track, P p) const
{
  return frame::make_resize_block_handler(e, track, p);
}

Handler* TrackRow::move_block_handler(Editor e, krb::BodyBlock& track, P p) const
{
  return new frame::MoveBlockHandler(e, &track, p);
}

Handler* TrackRow::ranges_move_handler(Editor e, krb::BodyRanges& track, P p) const
{
  return new frame::RangesMoveHandler(e, &track, p);
}

Handler* TrackRow::edge_handler(Editor e, krb::BodyRanges& track, Edge& edge, P p) const
{
  return new frame::EdgeHandler(e, &track, &edge, p);
}

Handler* TrackRow::edge_appender(Editor e, krb::BodyRanges& track, P p) const
{
  return new frame::EdgeAppender(e, &track, p);
}

void TrackKind::offer_intervals(mode::Selector& s, krb::BodyRanges& track,
                                const std::function<Handler*(Edge&)>& on_edge,
                                const std::function<void(Range&)>& on_range) const
{
  // Both searches return null outside the block, so only the last branch needs its own inside
  // test. Once a range is found the whole track is not offered, even if on_range offers nothing.
  if (Edge* edge = ranges::find_edge(*s.editor, track, s.point))
    s.offer(on_edge(*edge), mode::Cursor::SizeNS);
  else if (Range* range = ranges::range_border_at(track, s.point))
    on_range(*range);
  else if (s.inside(track))
    s.offer(data_handler(s.editor, track), mode::Cursor::Arrow);
}

Handler* TableKind::no_data_handler(Editor e, krb::BodyBlock& track) const
{
  return new TrackNoDataHandler(e, &track);
}

std::vector<const TrackKind*> track_kinds()
{
  return {installed_row<text::Kind>(),   installed_row<table::Kind>(),
          installed_row<curves::Kind>(), installed_row<rock::Kind>(),
          installed_row<ruller::Kind>(), installed_row<graphics::Kind>()};
}

const TrackKind* kind_of(krb::Block& block)
{
  KindOf visit;
  block.accept(visit);
  return visit.kind;
}

const TrackRow& row_of(krb::BodyBlock& track)
{
  const TrackKind* kind = kind_of(track);
  // Both branches are lvalues, so the result refers to the installed row itself and no row is
  // copied or sliced.
  return kind ? *kind : *installed_row<TrackRow>();
}

const TableKind* table_kind_of(krb::Block& block)
{
  // A dynamic_cast of null gives null, so blocks without a kind need no test of their own.
  return dynamic_cast<const TableKind*>(kind_of(block));
}

}  // namespace editor::block::body
