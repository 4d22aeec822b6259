/*
 * Paints a rock glyph into a rectangle, or into a polygon laid over it, by letting the glyph call
 * back the fill, hatch or picture method that suits it. RenderGlyph::paint() sets the clip and
 * keeps the picture offsets before that call, because the methods it leads to read both. Grids and
 * chess boards first work out through meeting() which rows and columns reach the visible area, and
 * draw nothing when that is still more than MaxTiles. StretchRenderGlyph works on the bare
 * rectangle and fits a single picture into it.
 */
#include <krb/gui/render_glyph.h>

#include <algorithm>
#include <cmath>

namespace krb::gui {

namespace {

using Style = rock::ImageGlyph::Style;

bool finite(const gx::Rect& r)
{
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The pen takes the fill's colour as well, so the outline does not show whatever pen was set
// before.
void set_fill(gx::gui::Graphics& g, const gx::Color& color)
{
  g.set_pen(gx::Pen(color, 0, gx::Pen::Solid));
  g.set_brush(gx::Brush(color, 0));
}

gx::Point2 picture_size(const rock::ImageGlyph& glyph)
{
  return {glyph.bounds().w, glyph.bounds().h};
}

// Whether pictures of this size can be tiled.
bool tileable(const gx::Point2& size)
{
  return std::isfinite(size.x) && std::isfinite(size.y) && size.x >= RenderGlyph::MinPicture &&
         size.y >= RenderGlyph::MinPicture;
}

// The indices first to last (as whole numbers) of the pictures i in [0, n), centred at
// start + i x step and `half` to each side, that meet [lo, hi]; none when first > last.
struct Span {
  // The defaults make an empty span: first lies above last, so loops over it do not run and
  // count() is 0.
  double first = 1;
  double last = 0;
  double count() const { return first > last ? 0 : last - first + 1; }
};

// Example: start 5, step 10, n 4, half 5 against [12, 27] gives first = ceil(0.2) = 1 and last =
// min(3, floor(2.7)) = 2, the pictures centred at 15 and 25.
Span meeting(double start, double step, double n, double half, double lo, double hi)
{
  // Beyond 2^53 pictures indices are no longer whole numbers in a double.
  constexpr double Exact = 9007199254740992.0;
  // Written as a negation so that a NaN count gives no pictures too.
  if (!(n >= 1 && n <= Exact)) return {};
  // With a zero step all pictures lie on one spot, so picture 0 stands for them all. chess() comes
  // here for a rectangle of no height.
  if (!(step > 0)) {
    if (start + half >= lo && start - half <= hi) return {0, 0};
    return {};
  }
  // The order of arguments matters: with a NaN as the second one, max and min return the first, so
  // unset bounds leave the whole range 0 to n - 1.
  return {std::max(0.0, std::ceil((lo - half - start) / step)),
          std::min(n - 1, std::floor((hi + half - start) / step))};
}

}  // namespace

// --- RenderGlyph -------------------------------------------------------------------------------

RenderGlyph::RenderGlyph(gx::gui::Graphics& g, const gx::Rect& rect, const gx::Points2& polygon)
    : m_graphics(&g),
      m_rect(rect),
      m_tiling(rect),
      m_centre(rect.x + rect.w / 2, rect.y + rect.h / 2),
      m_polygon(polygon)
{
  // A polygon may reach beyond the rectangle; only the tiling area grows with it, while the centre
  // and the chess board keep to the rectangle.
  if (!m_polygon.empty()) m_tiling.expand(m_polygon.get_bounds());
}

// With clip_to_rect the rectangle itself is the polygon; otherwise the polygon is empty and
// paint() sets no clip.
RenderGlyph::RenderGlyph(gx::gui::Graphics& g, const gx::Rect& rect, bool clip_to_rect)
    : RenderGlyph(g, rect, clip_to_rect ? gx::Points2(rect) : gx::Points2())
{
}

// The positions are kept by pointer, not copied, so they must live until the glyph has been drawn.
void RenderGlyph::paint(const rock::Glyph& glyph, const gx::Points2* positions)
{
  if (!m_polygon.empty()) m_graphics->clip(m_polygon);
  m_positions = positions;
  glyph.accept(*this);
  if (!m_polygon.empty()) m_graphics->clip({});
}

void RenderGlyph::fill(const rock::FillGlyph& glyph)
{
  set_fill(*m_graphics, glyph.color());
  m_graphics->draw_polygon(m_polygon, false);
}

// Hatches the whole tiling area; the clip set in paint() cuts it to the polygon.
void RenderGlyph::hatch(const rock::HatchGlyph& glyph)
{
  glyph.draw(*m_graphics, m_tiling);
}

void RenderGlyph::picture(const rock::ImageGlyph& glyph)
{
  switch (glyph.style()) {
    case Style::grid:
      grid(glyph);
      break;
    case Style::movable:
    case Style::random:
      placed(glyph);
      break;
    default:
      chess(glyph);
  }
}

void RenderGlyph::grid(const rock::ImageGlyph& glyph)
{
  const gx::Point2 t = picture_size(glyph);
  const gx::Rect& a = m_tiling;
  if (!tileable(t) || !finite(a)) return;
  const double nx = std::ceil(a.w / t.x);
  const double ny = std::ceil(a.h / t.y);
  // The grid is centred, with equal overhang on both sides. Example: width 25 from 0 and pictures
  // 10 wide give nx = 3 and x0 = 12.5 - 10 = 2.5, so the centres are 2.5, 12.5 and 22.5.
  const double x0 = a.x + a.w / 2 - (nx / 2 - 0.5) * t.x;
  const double y0 = a.y + a.h / 2 - (ny / 2 - 0.5) * t.y;
  const gx::Rect seen = m_graphics->bounds();
  const Span columns = meeting(x0, t.x, nx, t.x / 2, seen.x, seen.x + seen.w);
  const Span rows = meeting(y0, t.y, ny, t.y / 2, seen.y, seen.y + seen.h);
  if (!(columns.count() * rows.count() <= MaxTiles)) return;
  for (double i = columns.first; i <= columns.last; ++i)
    for (double j = rows.first; j <= rows.last; ++j)
      glyph.draw_image(*m_graphics, {x0 + i * t.x, y0 + j * t.y}, {1, 1});
}

void RenderGlyph::chess(const rock::ImageGlyph& glyph)
{
  const gx::Point2 t = picture_size(glyph);
  const gx::Rect& r = m_rect;
  if (!tileable(t) || !finite(r)) return;
  // A count below one is taken as one column, which keeps the division below valid.
  const double columns = std::max(1, glyph.count());
  const double half_column = r.w / (2 * columns);
  if (!(half_column > 0)) return;
  // Rows are at least half a column high and fill the height exactly. Example: 40 x 35 with 2
  // columns gives half_column 10, rows = trunc(3.5) = 3 and half_row = 35 / 6.
  double rows = std::trunc(r.h / half_column);
  double half_row = 0;
  if (rows > 0) {
    half_row = r.h / (2 * rows);
  } else {
    rows = 1;
    half_row = r.h / 2;
  }

  const gx::Rect seen = m_graphics->bounds();
  const Span ks =
      meeting(r.x + half_column, 2 * half_column, columns, t.x / 2, seen.x, seen.x + seen.w);
  const Span rs = meeting(r.y + half_row, 2 * half_row, rows, t.y / 2, seen.y, seen.y + seen.h);
  if (!(ks.count() * rs.count() <= MaxTiles)) return;

  const Style style = glyph.style();
  // Cells are even or odd by row + column: the chess0 styles draw the even ones, the chess1 styles
  // the odd ones, and other styles both.
  const bool even = style != Style::chess1 && style != Style::chess1_ymirror;
  const bool odd = style != Style::chess0 && style != Style::chess0_ymirror;
  // This relies on the order of the enum: the mirrored styles must stay at its end, from
  // chess0_ymirror on.
  const bool mirror = style >= Style::chess0_ymirror;
  for (double row = rs.first; row <= rs.last; ++row) {
    const double y = r.y + (2 * row + 1) * half_row;
    const bool odd_row = std::fmod(row, 2) == 1;
    for (double k = ks.first; k <= ks.last; ++k) {
      const bool odd_cell = std::fmod(row + k, 2) == 1;
      if (odd_cell ? !odd : !even) continue;
      glyph.draw_image(*m_graphics, {r.x + (2 * k + 1) * half_column, y},
                       {1, mirror && odd_row ? -1.0 : 1.0});
    }
  }
}

// Offsets count from the rectangle's centre; without any, one picture goes to the centre itself.
void RenderGlyph::placed(const rock::ImageGlyph& glyph)
{
  if (!m_positions || m_positions->empty()) {
    glyph.draw_image(*m_graphics, m_centre, {1, 1});
    return;
  }
  for (const gx::Point2& offset : *m_positions)
    glyph.draw_image(*m_graphics, m_centre + offset, {1, 1});
}

// --- StretchRenderGlyph ------------------------------------------------------------------------

void StretchRenderGlyph::fill(const rock::FillGlyph& glyph)
{
  set_fill(*m_graphics, glyph.color());
  m_graphics->draw_rect(m_rect);
}

void StretchRenderGlyph::hatch(const rock::HatchGlyph& glyph)
{
  glyph.draw(*m_graphics, m_rect);
}

void StretchRenderGlyph::picture(const rock::ImageGlyph& glyph)
{
  const gx::Point2 t = picture_size(glyph);
  // One scale for both directions keeps the picture's proportions. Example: 10 x 10 in 40 x 20
  // gives min(4, 2) = 2, so it is drawn 20 x 20 in the middle.
  const double s = std::min(m_rect.w / t.x, m_rect.h / t.y);
  // A picture with neither width nor height makes the scale infinite or NaN.
  if (!std::isfinite(s)) return;
  glyph.draw_image(*m_graphics, {m_rect.x + m_rect.w / 2, m_rect.y + m_rect.h / 2}, {s, s});
}

}  // namespace krb::gui
