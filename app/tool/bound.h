#pragma once
// What every tool bar bound to a canvas handler's mixin needs to stay safe when the canvas
// lets that handler go before the rebinding event arrives.

#include <initializer_list>

#include <wx/aui/auibar.h>

#include "editor/canvas.h"
#include "editor/handler.h"

namespace tool {

// Whether bound is the given handler's part of that mixin (null: never).
template <class Mixin>
bool is_part_of(const Mixin* bound, editor::Handler& handler)
{
  return bound && dynamic_cast<Mixin*>(&handler) == bound;
}

// Disables the tools at once without repainting the bar. A bar letting go of a released
// handler does this: a press before the rebinding then acts on nothing, and the rebinding
// that the canvas queues with every release repaints the bar, once.
inline void disable_tools(wxAuiToolBar& bar, std::initializer_list<int> ids)
{
  for (const int id : ids) bar.EnableTool(id, false);
}

}  // namespace tool
