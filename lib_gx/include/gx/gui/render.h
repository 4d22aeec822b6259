#pragma once
// Stateless drawing functions that several renderers share: the canvas background and the
// page, the printed page frames, grids, the checkerboard behind edited pictures, handles and
// arrow heads. Each sets the pen, brush or font it needs on the surface and leaves them set.
// Steps and cell sizes that are not positive or not finite draw nothing; grid steps smaller
// than one device pixel draw nothing either, and no call draws more than Render::MaxLines
// lines (or board columns and rows) of one direction.

#include <string>

#include <gx/core/arrow_end.h>
#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/gui/graphics.h>

namespace gx::print {
struct Layout;
}

namespace gx::gui::Render {

inline constexpr int MaxLines = 10000;

// The whole visible area in one colour.
void empty(Graphics& g, const gx::Color& color);
// The background around the page, then the page in paper colour with a one-pixel black frame.
void page(Graphics& g, const gx::Rect& page, const gx::Color& background, const gx::Color& paper);
// Every page frame of the layout with its number, the label made by io::Str::format(format,
// number) in Arial of label_size points, centred in the frame.
void pages(Graphics& g, const gx::print::Layout& layout, const std::wstring& format,
           const gx::Pen& pen, double label_size);
// A square grid over the visible area, lines on multiples of step (mm). The flag does not
// change the drawing.
void grid(Graphics& g, double step, bool flag, const gx::Color& color);
// A curves track's grid lines strictly inside r.
void grid(Graphics& g, const gx::Grid& grid, const gx::Rect& r);
// A checkerboard of cell (mm) squares over the visible area, aligned on multiples of cell.
// Cells below one device pixel, or past the line cap, cover the area in the first colour.
void chess_bg(Graphics& g, double cell, const gx::Color& first, const gx::Color& second);
// A square of side size centred on p.
void vertex(Graphics& g, const gx::Point2& p, double size, const gx::Pen& pen,
            const gx::Brush& brush);
// The rectangle with eight 1 mm handles: corners, then the middles of the edges.
void bounds(Graphics& g, const gx::Rect& r, const gx::Pen& pen);
// A line from a to b with a head at b, in the pen and brush the caller set.
void arrow_end(Graphics& g, const gx::Point2& a, const gx::Point2& b, const gx::ArrowEnd& end);

}  // namespace gx::gui::Render
