#pragma once
// What every tool bar bound to a canvas handler's mixin needs to stay safe when the canvas
// lets that handler go before the rebinding event arrives.

#include "editor/canvas.h"
#include "editor/handler.h"

namespace tool {

// Whether bound is the given handler's part of that mixin (null: never).
template <class Mixin>
bool is_part_of(const Mixin* bound, editor::Handler& handler)
{
  return bound && dynamic_cast<Mixin*>(&handler) == bound;
}

}  // namespace tool
