#pragma once
// The hit tests of the body tracks that only read the block model, shared by the kinds' rows.

#include <gx/core/geometry.h>

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating

namespace krb {
class Block;
class BodyRanges;
}  // namespace krb

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::body {

using Edge = gx::floating::Edge;
using Range = gx::floating::Range;

// The point's y within twice the tolerance of the block's top edge and its x within the
// block's horizontal extent (all bounds inclusive).
bool near_top_edge(const DocumentEditor& editor, const krb::Block& block, const gx::Point2& point);

namespace ranges {
// Null outside the block; else the first edge, in order, whose shown page position lies within
// the tolerance of the point's y; the walk stops at the first edge more than the tolerance
// below.
Edge* find_edge(const DocumentEditor& editor, krb::BodyRanges& block, const gx::Point2& point);
// Null outside the block; else, of the edges whose depth differs from the depth at the point
// by less than half the options' depth step or whose page position lies within the pick
// tolerance of the point's y, the nearest (an edge and a point both without a depth match
// at once); the walk stops at the first edge beyond both.
Edge* find_edge_by_depth(const DocumentEditor& editor, krb::BodyRanges& block,
                         const gx::Point2& point);
// Null outside the block; else the range whose shown borders hold the depth at the point.
Range* range_border_at(krb::BodyRanges& block, const gx::Point2& point);
}  // namespace ranges

}  // namespace editor::block::body
