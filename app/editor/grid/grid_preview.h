#pragma once
// A canvas showing a curves track's grid lines at their true size (zoom 1) as the grid
// dialog edits them.

#include <gx/core/style.h>

#include "editor/canvas.h"

namespace editor::grid {

class GridPreview : public Canvas, public ViewPainter {
 public:
  explicit GridPreview(wxWindow* parent);

  void paint(gx::gui::Graphics& g) override;

  gx::Grid grid;  // the owner assigns it, then invalidates
};

}  // namespace editor::grid
