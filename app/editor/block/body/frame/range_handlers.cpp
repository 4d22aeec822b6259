/*
 * Adds, drags and removes the edges of an interval track, and extends the track's move popup. The
 * drag handlers keep a pending depth or offset that draw previews, and LEFT_UP writes it to the
 * edge inside a Change. EdgeAppender works on the press instead: it inserts the edge and hands
 * over to the edge handler of the track's row, so the same button hold goes on as a drag.
 */
#include "editor/block/body/frame/range_handlers.h"

#include <cmath>

#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/gui/render.h>
#include <krb/gui/render_overlay.h>
#include <krb/range/rock_range.h>

#include "action/undo.h"
#include "editor/block/body/frame/steps.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/kinds.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::frame {
namespace {

enum Id { ID_SHOW_EDGES = 7011 };

// The depth at y on the depth step, NaN where the axis gives none.
double depth_at(const krb::BodyRanges& track, const double y)
{
  // Infinities become NaN as well, so callers need only test isnan.
  const double d = round_depth(track.scaler().from_mm(y));
  return std::isfinite(d) ? d : std::nan("");
}

// Does nothing for a missing neighbour or for a range whose payload is not a RockRange.
void update_rock(krb::BodyRock& rock, gx::floating::Range* range)
{
  if (!range) return;
  if (auto* payload = dynamic_cast<krb::RockRange*>(range->data())) {
    payload->update(rock);
    payload->layers().spread();
  }
}

}  // namespace

// Adding an edge.

EdgeAppender::EdgeAppender(DocumentEditor* editor, krb::BodyRanges* block, const gx::Point2& point)
    : BlockHandler(editor, block),
      m_track(block),
      m_point(point),
      m_depth(depth_at(*block, point.y))
{
}

void EdgeAppender::draw(gx::gui::Graphics& g) const
{
  draw_bounds(g);
  auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g);
  if (!screen) return;
  krb::gui::RenderOverlay overlay(*screen);
  const gx::Rect& b = m_track->bounds();
  for (const gx::floating::Edge* e = m_track->ranges().first_edge(); e; e = e->next_edge())
    overlay.depth(*m_track, gx::Color::BLUE, e->value(), b.x + b.w);
  if (!std::isnan(m_depth)) overlay.depth(*m_track, gx::Color::RED, m_depth, m_point.x);
}

bool EdgeAppender::mouse(const Mouse& m)
{
  // The depth added is the one computed in the constructor; the press point is only passed on to
  // the edge handler.
  if (m.kind != Mouse::LEFT_DOWN) return false;
  // Where the axis gives no depth there is nothing to add.
  gx::floating::Edge* edge = std::isnan(m_depth) ? nullptr : add_edge(m_depth);
  // The new edge shows at once, highlighted with its depth, and the held button drags it on.
  return set_handler(edge ? row_of(*m_track).edge_handler(editor, *m_track, *edge, m.point)
                          : nullptr);
}

gx::floating::Edge* EdgeAppender::add_edge(const double depth)
{
  krb::BodyRanges& track = *m_track;
  gx::floating::Ranges& chain = track.ranges();
  const gx::Range extent = track.scaler().range();
  // Opened before the first insertion, so the chain's ends and the new edge form one step.
  const action::Change change(_("adding edge"));
  // An empty chain first gets an interval over the whole extent, because the code below
  // dereferences first_edge and last_edge.
  if (!chain.first_edge()) chain.insert(extent, gx::Range::EMPTY, nullptr);
  // The chain's ends reach out to the pressed depth; an end already there stays.
  if (chain.first_edge()->value() > depth &&
      !chain.find_edge_value(extent.min, gx::LengthTolerance))
    chain.insert(extent.min, nullptr);
  // With extent 0 to 100 and a chain from 20 to 60, a press at 80 first inserts an edge at 100,
  // then the one at 80 below.
  if (depth > chain.last_edge()->value() && !chain.find_edge_value(extent.max, gx::LengthTolerance))
    chain.insert(extent.max, nullptr);
  // A press on an edge's own depth adds nothing more.
  if (gx::floating::Edge* there = chain.find_edge_value(depth, gx::LengthTolerance)) return there;
  gx::floating::Edge* edge = chain.insert(depth, nullptr);
  // The new edge changes the intervals on both of its sides, so both rock payloads are brought up
  // to date within the same change.
  if (auto* rock = dynamic_cast<krb::BodyRock*>(&track)) {
    update_rock(*rock, edge->prev_range());
    update_rock(*rock, edge->next_range());
  }
  return edge;
}

// Dragging an edge's depth.

EdgeHandler::EdgeHandler(DocumentEditor* editor, krb::BodyRanges* block, gx::floating::Edge* edge,
                         const gx::Point2& press)
    : BlockHandler(editor, block),
      m_track(block),
      m_edge(edge),
      m_depth(edge->value()),
      m_last(press)
{
}

void EdgeHandler::draw(gx::gui::Graphics& g) const
{
  if (auto* screen = dynamic_cast<gx::gui::ScreenGraphics*>(&g))
    krb::gui::RenderOverlay(*screen).depth(*m_track, editor->canvas->selection_pen.color, m_depth,
                                           m_last.x);
}

bool EdgeHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG: {
      m_last = m.point;
      const double d = depth_at(*m_track, m.point.y);
      // Without a depth here the last pending one is kept.
      if (std::isnan(d)) return true;
      m_depth = between_neighbours(*m_edge, d, depth_step());
      refresh();
      return true;
    }
    case Mouse::LEFT_UP:
      // An unmoved edge records no step. m_depth starts as the edge's own value, so a non-finite
      // one could get here without a drag.
      if (!gx::same(m_depth, m_edge->value()) && std::isfinite(m_depth)) {
        const action::Change change(_("moving"));
        m_edge->set_value(m_depth);
      }
      return true;
    default:
      return false;
  }
}

bool EdgeHandler::remove()
{
  const action::Change change(_("removing"));
  // m_edge must not be used after this, yet the handler stays installed; the caller has to drop
  // it.
  m_track->ranges().remove(m_edge);
  return true;
}

// Dragging an edge's shown position.

VisibleEdgeHandler::VisibleEdgeHandler(DocumentEditor* editor, krb::BodyRanges* block,
                                       gx::floating::Edge* edge)
    : BlockHandler(editor, block), m_track(block), m_edge(edge)
{
}

// Turns the shown depth (value plus delta) into a page y, adds the drag, snaps there and converts
// back. On an axis of 1 mm per metre, value 100, delta 2 and a drag of 5 give y 107; if the grid
// leaves that alone, LEFT_UP stores a delta of 7.
double VisibleEdgeHandler::drag_depth() const
{
  const double y = m_track->scaler().to_mm(m_edge->value() + m_edge->delta()) + m_offset;
  return m_track->scaler().from_mm(snap(y));
}

void VisibleEdgeHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).edge(*m_track, m_edge->value(), drag_depth());
}

bool VisibleEdgeHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      // Measured from the press, not the previous event, so repeated DRAG events do not add up.
      m_offset = m.point.y - m.press.y;
      if (!std::isfinite(m_offset)) m_offset = 0.0;
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      const action::Change change(_("moving"));
      // Must come before m_offset is cleared, because drag_depth reads it.
      const double delta = drag_depth() - m_edge->value();
      m_offset = 0.0;
      // A depth axis without a scale gives no position to keep.
      if (std::isfinite(delta)) m_edge->set_delta(delta, true);
      return true;
    }
    default:
      return false;
  }
}

bool VisibleEdgeHandler::remove()
{
  // set_handler(nullptr) ends this handler, so the members are copied first. It is dropped before
  // the removal so that no active handler points at a removed edge.
  krb::BodyRanges* const track = m_track;
  gx::floating::Edge* const edge = m_edge;
  const action::Change change(_("removing"));
  set_handler(nullptr);
  track->ranges().remove(edge);
  return true;
}

// Moving an interval track.

RangesMoveHandler::RangesMoveHandler(DocumentEditor* editor, krb::BodyRanges* block,
                                     const gx::Point2& press)
    : MoveBlockHandler(editor, block, press), m_ranges(block)
{
}

bool RangesMoveHandler::menu(Menu& m)
{
  // "Remove" ran: this handler is gone.
  if (MoveBlockHandler::menu(m)) return true;
  // The item is checked while edges are shown, and choosing it stores the opposite state.
  if (m.item(ID_SHOW_EDGES, _("Show edges"), m_ranges->show_edges())) {
    const action::Change change(_("edges visibility"));
    m_ranges->set_show_edges(!m_ranges->show_edges());
  }
  return true;
}

}  // namespace editor::block::body::frame
