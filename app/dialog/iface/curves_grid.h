#pragma once
// "Grid": the grid lines of a curves track, one row per line.

#include <gx/core/style.h>

namespace dialog {

class CurvesGrid {
 public:
  virtual ~CurvesGrid() = default;

  // Shows grid's lines.
  virtual void set_up(const gx::Grid& grid) = 0;
  // wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // The grid the rows define.
  virtual gx::Grid grid() const = 0;
};

}  // namespace dialog
