/*
 * Paints white first, then the grid's lines across the bounds of the graphics it is given.
 */
#include "editor/grid/grid_preview.h"

#include <gx/gui/render.h>

namespace editor::grid {

GridPreview::GridPreview(wxWindow* parent) : Canvas(parent, this) {}

void GridPreview::paint(gx::gui::Graphics& g)
{
  gx::gui::Render::empty(g, gx::Color::WHITE);
  gx::gui::Render::grid(g, grid, g.bounds());
}

}  // namespace editor::grid
