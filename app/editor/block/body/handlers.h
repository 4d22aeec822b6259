#pragma once
// What the editing modes' selectors ask of the body tracks: the hit tests that only read the
// block model, and the makers of the tracks' handlers. The handlers belong to the tracks'
// own editing code, whose Handlers the program installs at its start with set_handlers. The
// default offers nothing (every maker gives null, every track-specific hit test false): with
// it a body is shown but not edited. Every maker returns a new handler that the caller owns.

#include <memory>

#include <gx/core/geometry.h>

#include "editor/block/body/curves/makers.h"
#include "editor/block/body/frame/makers.h"
#include "editor/block/body/graphics/makers.h"
#include "editor/block/body/maker_types.h"
#include "editor/block/body/rock/makers.h"
#include "editor/block/body/ruller/makers.h"
#include "editor/block/body/table/makers.h"
#include "editor/block/body/text/makers.h"

namespace krb {
class Block;
class BodyRanges;
}  // namespace krb

namespace editor::block::body {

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

// The tracks' handler makers and their own hit tests, one class for each kind in the kind's
// folder (its Makers offers nothing, its TrackMakers makes its handlers); the program installs
// the makers of every kind together (track_handlers.h).
class Handlers : public virtual frame::Makers,
                 public virtual curves::Makers,
                 public virtual graphics::Makers,
                 public virtual rock::Makers,
                 public virtual ruller::Makers,
                 public virtual table::Makers,
                 public virtual text::Makers {};

// The installed makers; the default offers nothing.
Handlers& handlers();
// Installs h (null: the default again) and gives back the one it replaces.
std::unique_ptr<Handlers> set_handlers(std::unique_ptr<Handlers> h);

// Installs makers for a scope (tests) and puts the previous ones back at its end.
class ScopedHandlers {
 public:
  explicit ScopedHandlers(std::unique_ptr<Handlers> h) : m_previous(set_handlers(std::move(h))) {}
  ~ScopedHandlers() { set_handlers(std::move(m_previous)); }
  ScopedHandlers(const ScopedHandlers&) = delete;
  ScopedHandlers& operator=(const ScopedHandlers&) = delete;

 private:
  std::unique_ptr<Handlers> m_previous;
};

}  // namespace editor::block::body
