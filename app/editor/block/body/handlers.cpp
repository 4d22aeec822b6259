/*
 * Tells which part of a body track lies under the pointer: its top edge, one of its depth edges,
 * or the interval between two of them. The tests in ranges first refuse points outside the block.
 * Both edge searches walk the edges in list order and stop early, so they rely on that order
 * running down the page; one goes by where an edge is shown, the other by its own depth.
 */
#include "editor/block/body/handlers.h"

#include <cmath>

#include <gx/floating/ranges.h>
#include <krb/block/body.h>
#include <krb/options/options.h>

#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body {
bool near_top_edge(const DocumentEditor& editor, const krb::Block& block, const gx::Point2& point)
{
  const gx::Rect& b = block.bounds();
  const double tolerance = 2 * editor.canvas->pick_tolerance();
  return std::abs(point.y - b.y) <= tolerance && point.x >= b.x && point.x <= b.x + b.w;
}

namespace ranges {

Edge* find_edge(const DocumentEditor& editor, krb::BodyRanges& block, const gx::Point2& point)
{
  if (!block.bounds().contains(point)) return nullptr;
  const double tolerance = editor.canvas->pick_tolerance();
  for (Edge* e = block.ranges().first_edge(); e; e = e->next_edge()) {
    const double y = block.scaler().to_mm(e->value() + e->delta());
    // The first edge in reach wins, not the nearest: with a tolerance of 1 and edges shown at 10
    // and 11, a pointer at 10.9 gets the edge at 10.
    if (std::abs(y - point.y) <= tolerance) return e;
    if (y - point.y > tolerance) return nullptr;
  }
  return nullptr;
}

Edge* find_edge_by_depth(const DocumentEditor& editor, krb::BodyRanges& block,
                         const gx::Point2& point)
{
  if (!block.bounds().contains(point)) return nullptr;
  double step = krb::options().gui.depth_tolerance;
  // Half of a NaN, zero or negative step would match no depth, and half of an infinite one every
  // finite depth, so the default step replaces it.
  if (!std::isfinite(step) || step <= 0) step = krb::GuiOptions().depth_tolerance;
  const krb::DepthScaler& scaler = block.scaler();
  const double depth = scaler.from_mm(point.y);
  // Half a step alone is about a pixel at 1:200: the pointer's own tolerance reaches further
  // whenever the zoom makes it the wider of the two. Of the edges in reach the nearest wins.
  const double tolerance = editor.canvas->pick_tolerance();
  Edge* nearest = nullptr;
  double nearest_distance = 0;
  for (Edge* e = block.ranges().first_edge(); e; e = e->next_edge()) {
    const double v = e->value();
    if (std::isnan(v) && std::isnan(depth)) return e;
    const double y = scaler.to_mm(v);
    const double distance = std::abs(y - point.y);
    if ((std::abs(v - depth) < step / 2 || distance <= tolerance) &&
        (!nearest || distance < nearest_distance)) {
      nearest = e;
      nearest_distance = distance;
    }
    // An edge without a depth does not end the walk: v - depth is NaN then and the comparison
    // fails.
    if (y - point.y > tolerance && v - depth >= step / 2) break;
  }
  return nearest;
}

Range* range_border_at(krb::BodyRanges& block, const gx::Point2& point)
{
  if (!block.bounds().contains(point)) return nullptr;
  return block.ranges().find_range_border(block.scaler().from_mm(point.y));
}

}  // namespace ranges

}  // namespace editor::block::body
