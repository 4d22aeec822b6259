#include "editor/block/body/handlers.h"

#include <cmath>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/options/options.h>

#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body {
namespace {

std::unique_ptr<Handlers>& installed()
{
  static std::unique_ptr<Handlers> h = std::make_unique<Handlers>();
  return h;
}

// Walks the edges in order until one matches or one lies more than the tolerance below the
// point (at its shown position when shown, else at its depth); null outside the block.
template <class Match>
Edge* walk_edges(const DocumentEditor& editor, krb::BodyRanges& block, const gx::Point2& point,
                 const bool shown, Match&& match)
{
  if (!block.bounds().contains(point)) return nullptr;
  const double tolerance = editor.canvas->pick_tolerance();
  for (Edge* e = block.ranges().first_edge(); e; e = e->next_edge()) {
    const double y = block.scaler().to_mm(shown ? e->value() + e->delta() : e->value());
    if (match(*e, y)) return e;
    if (y - point.y > tolerance) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool near_top_edge(const DocumentEditor& editor, const krb::Block& block, const gx::Point2& point)
{
  const gx::Rect& b = block.bounds();
  const double tolerance = 2 * editor.canvas->pick_tolerance();
  return std::abs(point.y - b.y) <= tolerance && point.x >= b.x && point.x <= b.x + b.w;
}

namespace ranges {

Edge* find_edge(const DocumentEditor& editor, krb::BodyRanges& block, const gx::Point2& point)
{
  const double tolerance = editor.canvas->pick_tolerance();
  return walk_edges(editor, block, point, true, [&](const Edge&, const double y) {
    return std::abs(y - point.y) <= tolerance;
  });
}

Edge* find_edge_by_depth(const DocumentEditor& editor, krb::BodyRanges& block,
                         const gx::Point2& point)
{
  double step = krb::options().gui.depth_tolerance;
  if (!std::isfinite(step) || step <= 0) step = krb::GuiOptions().depth_tolerance;
  const double depth = block.scaler().from_mm(point.y);
  return walk_edges(editor, block, point, false,
                    [&](const Edge& e, double) { return gx::same(e.value(), depth, step / 2); });
}

Range* range_border_at(krb::BodyRanges& block, const gx::Point2& point)
{
  if (!block.bounds().contains(point)) return nullptr;
  return block.ranges().find_range_border(block.scaler().from_mm(point.y));
}

}  // namespace ranges

Handlers& handlers()
{
  return *installed();
}

std::unique_ptr<Handlers> set_handlers(std::unique_ptr<Handlers> h)
{
  if (!h) h = std::make_unique<Handlers>();
  installed().swap(h);
  return h;
}

}  // namespace editor::block::body
