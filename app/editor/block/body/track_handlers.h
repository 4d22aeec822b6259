#pragma once
// The body tracks' makers of every kind, as the program installs them at start-up.

#include <memory>

#include "editor/block/body/handlers.h"

namespace editor::block::body {

std::unique_ptr<Handlers> make_track_handlers();

}  // namespace editor::block::body
