#include "editor/block/body/track_handlers.h"

#include "editor/block/body/columns/makers.h"
#include "editor/block/body/curves/makers.h"
#include "editor/block/body/frame/makers.h"
#include "editor/block/body/graphics/makers.h"

namespace editor::block::body {
namespace {

// The areas override disjoint methods of the shared virtual base.
class TrackHandlers final : public frame::Makers,
                            public curves::Makers,
                            public graphics::Makers,
                            public columns::Makers {};

}  // namespace

std::unique_ptr<Handlers> make_track_handlers()
{
  return std::make_unique<TrackHandlers>();
}

}  // namespace editor::block::body
