#pragma once
// The renderer of a document tree: every picture of a document (canvas, printed pages, PDF,
// block pictures) goes through one Render made on the caller's stack over a surface. It keeps
// no state between passes but the visible depth range of the last body drawn, which the track
// operations read to skip what lies outside, and the curve lines drawn ahead. Lengths in page mm.

#include <memory>
#include <utility>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>
#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <gx/gui/graphics_dc.h>
#include <gx/shape2/shape.h>

#include <krb/sizes.h>
#include <krb/visitor/visitor.h>

namespace krb {
class Block;
class BodyBlock;
class BodyCurves;
class BodyRanges;
class CurveRange;
class DepthMark;
class HeaderGlyph;
class HeaderGroup;
class HeaderTable;
class BodyRuller;
struct BodyRullerMark;
class BodyRock;
class BodyTable;
class ColorRange;
class DotsRange;
class RockLevel;
class TableRowRange;
class TextEdge;
class TextRange;
namespace curve {
class ClassicRuller;
class Curve;
class Label;
class NoZeroRuller;
class Polylines;
}  // namespace curve
}  // namespace krb

namespace krb::gui {

class Render {
 public:
  explicit Render(gx::gui::Graphics& g);

  // Whether the rectangle meets the visible area, touching edges included.
  bool visible(const gx::Rect& rect) const;
  bool visible(const Block& b) const;
  gx::Rect visible_bounds() const;

  // Draws the block and its subtree.
  void block(const Block& b);
  // The block's bounds with the current pen and brush, when its flag is set and it is visible.
  void border(const Block& b);
  // Clips to the block's bounds; end_clip removes the clip.
  void begin_clip(const Block& b);
  void end_clip();
  // The separators between the columns (rows) of a size list over rect, current pen; the
  // outer edges are not drawn.
  void sizes_vert(const gx::Rect& rect, const Sizes& sizes);
  void sizes_horz(const gx::Rect& rect, const Sizes& sizes);
  void shape(const gx::shape2::Shape& shape, const gx::Point2& offset, const gx::Point2& scale);

  // A group's name in its font, aligned in a band as high as the font at the group's top;
  // nothing for an unnamed group.
  void header_group(const HeaderGroup& group);
  // A glyph item: its name aligned in the text part, the glyph over the icon and, with the
  // border flag, the icon's frame in the default pen.
  void header_glyph(const HeaderGlyph& item);
  // A header table's inner grid in the document's pen and each cell's text in its colour;
  // back colours are not drawn. Cells a short row lacks are drawn as the default cell.
  void header_table(const HeaderTable& table);

  // No call draws more ticks or chess cells than this; a row or column that would draw more
  // draws nothing.
  static constexpr double MaxItems = 100000;
  // One row of ticks over the depths, current pen and font, numbers when the row asks.
  void marks(const BodyRuller& track, const BodyRullerMark& row, const gx::Range& depths);
  // The chess column's two edges and its black cells, the first whole cell black.
  void ruller_chess(const BodyRuller& track);

  // What a curves track shows of its curves after its ranges, grid and edges: the fills and
  // fill lines of the curves with a fill value, then each curve's line, label and ruler, then
  // the depth marks. Fills and lines are clipped to the track's bounds; labels, rulers and
  // marks are not. A line drawn ahead is laid over the surface in its turn.
  void curves(const BodyCurves& track);
  // On a raster surface, draws the lines of the long curves in the visible curves tracks under
  // root ahead, on every core, each on a layer of its own, before the tree is drawn: a long
  // log's frame is mostly stroking them. Call before anything is drawn.
  void draw_curve_lines_ahead(const Block& root);
  // Fill polygons in the pen and brush; polygons wholly above or below the visible area (by
  // their first and last points) are skipped.
  void curve_fill(const std::vector<gx::Points2>& polygons, const gx::Brush& brush,
                  const gx::Pen& pen);
  // Polylines in the pen, skipping those ending above the visible area and stopping at the
  // first that starts below it: they come in increasing depth.
  void curve_line(const std::vector<gx::Points2>& polylines, const gx::Pen& pen);
  void curve_line(const curve::Polylines& polylines, const gx::Pen& pen);
  void curve_label(const curve::Label& label);
  // The curve's ruler, of whichever kind, over the track's rectangle.
  void curve_ruller(const curve::Curve& curve, const gx::Rect& rect);
  // Base line, ticks and numbers inside the track (0.1 mm tolerance) and the unit label.
  void curve_ruller_classic(const curve::Curve& curve, const curve::ClassicRuller& ruller,
                            const gx::Rect& rect);
  // A double arrow of two steps and the two value texts, drawn whole.
  void curve_ruller_nozero(const curve::Curve& curve, const curve::NoZeroRuller& ruller,
                           const gx::Rect& rect);
  // The mark's line and leader in its pen, when it has a line, and its label.
  void depth_mark(const BodyBlock& block, const DepthMark& mark);

  // Interval tracks. An edge lies at its true depth on both walls and at its shown depth
  // between them, joined by slopes as wide as the track's edge width, kept inside the track's
  // height; it is drawn with the current pen. The walks skip what lies wholly above the
  // visible depths and stop at the first item wholly below them; with the depths unset they
  // draw everything.
  void edge(const BodyRanges& track, double value, double shown);
  // Text edges, pen edges in their pen, and the other edges in the document's pen when the
  // track shows its edges.
  void edges(const BodyRanges& track);
  // A range's outline: its top edge outline, then its bottom one backwards (4 to 8 points).
  gx::Points2 get_range_polygon(const BodyRanges& track, const gx::floating::Range& range) const;
  // The outline with the current pen and brush.
  void range(const BodyRanges& track, const gx::floating::Range& range);
  // Every range by its payload's kind: texts, colours, dots and statistics.
  void ranges(const BodyRanges& track);
  // The payload operations draw nothing for a payload that belongs to no range or edge.
  // The full width between the shown depths, no outline.
  void color_range(const BodyRanges& track, const ColorRange& payload);
  // Black dots 1 mm apart down the track's centre line.
  void dots_range(const BodyRanges& track, const DotsRange& payload);
  // The pale fill unless the brush is hollow, then the title at its offset.
  void stats_range(const BodyRanges& track, const CurveRange& payload);
  // The text between the slope zones.
  void text_range(const BodyRanges& track, const TextRange& payload);
  // The edge (with the track's flag) in the current pen, then the text at the shown depth; a
  // text centred on the edge stands on a white box and leaves the default pen set.
  void text_edge(const BodyRanges& track, const TextEdge& payload);
  // The level's glyph over each of its ranges, clipped to the range's outline.
  void rock_level(const BodyRock& track, const RockLevel& level);

  // A table cell's outline: straight sides, or the edge slopes where the cell reaches into a
  // slope zone of the track.
  gx::Points2 get_cell_polygon(const BodyRanges& track, const gx::floating::Range& range,
                               const Sizes& columns, unsigned index) const;
  // One row: back colours (white is not drawn) and texts of every column; cells a short row
  // lacks are drawn as blank cells.
  void table_range(const BodyTable& track, const TableRowRange& row);
  void table_ranges(const BodyTable& track);

  gx::gui::Graphics& graphics() { return *m_graphics; }
  const gx::Pen& default_pen() const { return m_default_pen; }
  // The depths of the last body visited that lie in the visible area; NaN before any.
  const gx::Range& visible_range() const { return m_visible_range; }
  void set_visible_range(const gx::Range& r) { m_visible_range = r; }

 private:
  gx::gui::Graphics* m_graphics;
  gx::Pen m_default_pen;
  gx::Range m_visible_range;
  // The curves whose lines were drawn ahead, with the layers they were drawn on.
  std::vector<std::pair<const curve::Curve*, std::unique_ptr<gx::gui::GraphicsDC>>> m_drawn_ahead;
};

// Sends each block kind to its drawing operation of the Render that made it.
class RenderVisitor : public ConstTrackVisitor {
 public:
  explicit RenderVisitor(Render& render) : m_render(&render) {}

  void body(const Body& b) override;
  void header_table(const HeaderTable& b) override;
  void header_text(const HeaderText& b) override;
  void header_bitmap(const HeaderBitmap& b) override;
  void header_glyph(const HeaderGlyph& b) override;
  void header_group(const HeaderGroup& b) override;
  void body_colors(const BodyColors& b) override;
  void body_curves(const BodyCurves& b) override;
  void body_graphics(const BodyGraphics& b) override;
  void body_rock(const BodyRock& b) override;
  void body_ruller(const BodyRuller& b) override;
  void body_table(const BodyTable& b) override;
  void body_text(const BodyText& b) override;
  // Border when visible, then the children whether visible or not.
  void block(const Block& b) override;

 private:
  // The frame of a content block drawn only when visible: border, then the children.
  void frame(const Block& b);

  Render* m_render;
};

// The size of a block picture: the scale clamped to the view's zoom range, each side at least
// one pixel, and the scale shrunk alike on both axes when a side would pass cairo's image
// limit or the picture Png::MaxPixels. w and h are pixels before truncation.
struct PictureSize {
  double zoom = 1;
  double w = 1;
  double h = 1;
};
PictureSize picture_size(const gx::Rect& bounds, double scale, const gx::Point2& ppm);
// The block's picture as Block::to_image draws it, with smooth edges or pixel-exact.
gx::Bitmap picture(const Block& b, double scale, bool antialias);

}  // namespace krb::gui
