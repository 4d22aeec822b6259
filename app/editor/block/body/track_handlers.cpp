#include "editor/block/body/track_handlers.h"

namespace editor::block::body {
namespace {

// Each kind's makers override its own interface, a virtual base shared with Handlers.
class TrackHandlers final : public Handlers,
                            public frame::TrackMakers,
                            public curves::TrackMakers,
                            public graphics::TrackMakers,
                            public rock::TrackMakers,
                            public ruller::TrackMakers,
                            public table::TrackMakers,
                            public text::TrackMakers {};

}  // namespace

std::unique_ptr<Handlers> make_track_handlers()
{
  return std::make_unique<TrackHandlers>();
}

}  // namespace editor::block::body
