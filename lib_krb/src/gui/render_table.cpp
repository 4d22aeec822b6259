// The rows of a table track.

#include <krb/block/body_table.h>
#include <krb/gui/render.h>
#include <krb/range/payloads.h>

#include "render_detail.h"

namespace krb::gui {

// Outlines one cell in millimetres from the bottom left up, across and down the right side, so the
// points form a closed ring. An inner side is a straight line between the shown borders. A side
// within edge_width of the track's edge is bent: it joins the range's own depths at the edge to
// the borders edge_width further in. With x 0, width 100, edge width 5 and cells 0-40 and 40-100,
// the first cell has four points on its left and two on its right, the second the reverse.
gx::Points2 Render::get_cell_polygon(const BodyRanges& track, const gx::floating::Range& range,
                                     const Sizes& columns, unsigned index) const
{
  const DepthScaler& s = track.scaler();
  const gx::Range shown = range.borders();
  const double a_top = s.to_mm(range.min());
  const double a_bottom = s.to_mm(range.max());
  const double b_top = s.to_mm(shown.min);
  const double b_bottom = s.to_mm(shown.max);
  const gx::Rect& b = track.bounds();
  const double dx = track.edge_width();
  const double left = b.x + columns.get_cell_start(index);
  const double right = b.x + columns.get_cell_end(index);
  gx::Points2 points;
  if (left > b.x + dx)
    points = {{left, b_bottom}, {left, b_top}};
  else
    points = {{left + dx, b_bottom}, {left, a_bottom}, {left, a_top}, {left + dx, b_top}};
  if (right < b.x + b.w - dx)
    points.insert(points.end(), {{right, b_top}, {right, b_bottom}});
  else
    points.insert(points.end(),
                  {{right - dx, b_top}, {right, a_top}, {right, a_bottom}, {right - dx, b_bottom}});
  return points;
}

void Render::table_range(const BodyTable& track, const TableRowRange& row)
{
  const gx::floating::Range* range = row.range();
  if (!range) return;
  const gx::Range shown = range->borders();
  const double top = track.scaler().to_mm(shown.min);
  const double height = track.scaler().to_mm(shown.max) - top;
  const Sizes& columns = track.cols();
  const gx::Font& font = track.font();
  // A row edited since the last layout may be short: its missing cells show blank.
  static const ColorCell blank;
  double x = track.bounds().x;
  for (unsigned i = 0; i < columns.sizes.size(); ++i) {
    const double w = columns.sizes[i];
    const ColorCell& cell = i < row.cells().size() ? row.cells()[i] : blank;
    m_graphics->set_font_color(cell.color);
    // White counts as no fill, so whatever was drawn beneath stays visible. The text comes after
    // the polygon, which would otherwise cover it.
    if (cell.back_color != gx::Color::WHITE) {
      m_graphics->set_pen(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent));
      m_graphics->set_brush(gx::Brush(cell.back_color, 0));
      m_graphics->draw_polygon(get_cell_polygon(track, *range, columns, i), false);
    }
    m_graphics->draw_text(cell.text, font.align.to_rect({x, top, w, height}, font.angle));
    x += w;
  }
}

// The filter accepts only ranges whose data is a TableRowRange, which is what makes the
// static_cast in the drawing callback valid.
void Render::table_ranges(const BodyTable& track)
{
  detail::walk_ranges(
      m_visible_range, track.ranges(),
      [](const gx::floating::Range& r) {
        return dynamic_cast<const TableRowRange*>(r.data()) != nullptr;
      },
      [&](const gx::floating::Range& r) {
        table_range(track, static_cast<const TableRowRange&>(*r.data()));
      });
}

}  // namespace krb::gui
