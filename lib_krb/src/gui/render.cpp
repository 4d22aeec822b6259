/*
 * Draws blocks on a Graphics, for a page or for a picture of a single block. Render holds the
 * surface, a default pen and the visible depths, and its block method sends a RenderVisitor into
 * the block, whose methods call back into Render for the drawing itself. Visiting a body works out
 * the visible depths, which the ruler and table tracks then use, so a body has to set them before
 * its tracks are drawn. Pen, brush and font belong to the shared Graphics and stay as the last
 * step left them, so each step sets those it relies on. For a picture, the size is settled first,
 * the bitmap is painted white and the block is drawn over it.
 */
#include <krb/gui/render.h>

#include <algorithm>
#include <cmath>

#include <gx/gui/formated_text.h>
#include <gx/gui/graphics_dc.h>
#include <gx/gui/render.h>
#include <gx/shape2/render_visitor.h>
#include <io/str.h>

#include <krb/block/block.h>
#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>
#include <krb/gui/render_glyph.h>

#include "render_detail.h"

namespace krb::gui {

// A block outside a document is drawn with the documents' default pen.
const gx::Pen& detail::document_pen(const Block& b)
{
  const Document* d = b.document();
  return d ? d->pen() : Document::default_pen;
}

using detail::document_pen;

Render::Render(gx::gui::Graphics& g)
    : m_graphics(&g),
      m_default_pen(gx::Color::BLACK, 0.4, gx::Pen::Solid),
      m_visible_range(gx::Range::EMPTY)
{
}

bool Render::visible(const gx::Rect& rect) const
{
  return rect.is_inside_of(m_graphics->bounds(), false);
}

bool Render::visible(const Block& b) const
{
  return visible(b.bounds());
}

gx::Rect Render::visible_bounds() const
{
  return m_graphics->bounds();
}

void Render::block(const Block& b)
{
  RenderVisitor visitor(*this);
  b.accept(visitor);
}

// Draws with the pen and brush that are set at the moment; RenderVisitor::block chooses them just
// before the call.
void Render::border(const Block& b)
{
  if (b.border() && visible(b)) m_graphics->draw_rect(b.bounds());
}

void Render::begin_clip(const Block& b)
{
  m_graphics->clip(gx::Points2(b.bounds()));
}

void Render::end_clip()
{
  // No earlier clip is kept here, so do not count on an inner pair to bring back the clip of an
  // outer one.
  m_graphics->clip({});
}

// Draws the lines between columns only, as the outer sides belong to the border. Widths 10, 20 and
// 30 from x = 5 give lines at 15 and 35.
void Render::sizes_vert(const gx::Rect& rect, const Sizes& sizes)
{
  const std::size_t n = sizes.sizes.size();
  // body_table works out its rectangle from depths, so it can be flat or have no valid y; there is
  // nothing to separate then.
  if (n < 2 || std::isnan(rect.y) || rect.h < gx::LengthTolerance) return;
  double x = rect.x;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    x += sizes.size(static_cast<unsigned>(i));
    m_graphics->draw_line(x, rect.y, x, rect.y + rect.h);
  }
}

void Render::sizes_horz(const gx::Rect& rect, const Sizes& sizes)
{
  const std::size_t n = sizes.sizes.size();
  double y = rect.y;
  // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    y += sizes.size(static_cast<unsigned>(i));
    m_graphics->draw_line(rect.x, y, rect.x + rect.w, y);
  }
}

void Render::shape(const gx::shape2::Shape& shape, const gx::Point2& offset,
                   const gx::Point2& scale)
{
  gx::gui::Render::shape(*m_graphics, shape, offset, scale);
}

void Render::header_group(const HeaderGroup& group)
{
  if (group.name().empty()) return;
  const gx::Font& font = group.font();
  m_graphics->set_font(font);
  // A band one text line high at the top of the group. Points become millimetres by 25.4 / 72, so
  // a 12 pt font gives about 4.23 mm.
  const gx::Rect band{group.bounds().x, group.bounds().y, group.bounds().w, font.size * 25.4 / 72};
  m_graphics->draw_text(group.name(), font.align.to_rect(band));
}

void Render::header_glyph(const HeaderGlyph& item)
{
  if (!visible(item)) return;
  const gx::Font& font = item.font();
  m_graphics->set_font(font);
  m_graphics->draw_text(item.name(), font.align.to_rect(item.text_bounds(), font.angle));
  const gx::Rect r = item.icon_bounds();
  if (item.glyph()) RenderGlyph(*m_graphics, r, true).paint(*item.glyph(), nullptr);
  if (item.border()) {
    // Set only after the glyph is painted, since that painting uses the same Graphics and may
    // leave its own pen and brush.
    m_graphics->set_pen(m_default_pen);
    m_graphics->set_brush(gx::Brush(gx::Color(0, 0, 0), 1));
    m_graphics->draw_rect(r);
  }
}

void Render::header_table(const HeaderTable& table)
{
  const gx::Rect& b = table.bounds();
  m_graphics->set_pen(document_pen(table));
  sizes_vert(b, table.widths());
  sizes_horz(b, table.heights());
  const gx::Font& font = table.font();
  m_graphics->set_font(font);
  const Table& cells = table.table();
  double y = b.y;
  for (unsigned j = 0; j < cells.row_count(); ++j) {
    const auto& row = cells.rows[j];
    double x = b.x;
    for (unsigned i = 0; i < cells.col_count(); ++i) {
      // A row shorter than the table is filled up with the default cell.
      const ColorCell& cell = i < row.size() ? row[i] : cells.default_cell();
      const gx::Rect r{x, y, table.widths().size(i), table.heights().size(j)};
      m_graphics->set_font_color(cell.color);
      m_graphics->draw_text(cell.text, font.align.to_rect(r, font.angle));
      x += r.w;
    }
    y += table.heights().size(j);
  }
}

void Render::marks(const BodyRuller& track, const BodyRullerMark& row, const gx::Range& depths)
{
  const double step = row.step;
  // Written as a negated test so that NaN is turned away too. With a step of 0 or less the loop
  // below would never reach the end of the range.
  if (!(std::isfinite(step) && step > 0)) return;
  const gx::Rect& b = track.bounds();
  const gx::Font& font = track.marks().font();
  const bool right = font.align.x.mode == 2;
  // Ticks start at one side of the track and run inwards, with the text 1 mm beyond them. For x =
  // 10, w = 20 and a size of 3, the right-hand layout gives x1 = 30, x2 = 27 and tx = 26, the
  // other one 10, 13 and 14.
  const double x1 = right ? b.x + b.w : b.x;
  const double x2 = right ? x1 - row.size : x1 + row.size;
  const double tx = right ? x2 - 1 : x2 + 1;
  // Half the text height in millimetres, about 1.76 for a 10 pt font.
  const double half = font.size * 25.4 / 72 * 0.5;
  if (half > b.h) return;
  // The first multiple of step not below the range. With a step of 5, a minimum of 13 rounds to 15
  // at once, while 12 rounds down to 10 and is moved on to 15.
  double first = std::round(depths.min / step) * step;
  if (depths.min > first) first += step;
  if (!(depths.max >= first)) return;
  // A step that is tiny against the range draws nothing at all, rather than a flood of ticks.
  if ((depths.max - first) / step >= MaxItems) return;
  const DepthScaler& scaler = track.scaler();
  double last_bottom = gx::NaN;
  for (double d = first; depths.max >= d; d += step) {
    const double y = scaler.to_mm(d);
    if (std::isnan(y)) continue;
    m_graphics->draw_line(x1, y, x2, y);
    if (!row.t) continue;
    // On a logarithmic scale the labels crowd together, so one that would run into the last label
    // drawn is dropped and only its tick stays. With half = 1.8, a label at 10 ends at 11.8: one
    // at 13 starts at 11.2 and is dropped, one at 14 starts at 12.2 and is drawn.
    if (scaler.is_log() && !std::isnan(last_bottom) && y - half < last_bottom) continue;
    last_bottom = y + half;
    // Near the ends of the track the label moves just far enough to stay inside, to half a text
    // height from the edge, while its tick keeps the true depth.
    double ty = y;
    if (y - half < b.y)
      ty += b.y - (y - half);
    else if (y + half > b.y + b.h)
      ty -= (y + half) - (b.y + b.h);
    m_graphics->draw_text(io::Str::from_double(d, -1, false), {tx, ty});
  }
}

void Render::ruller_chess(const BodyRuller& track)
{
  const BodyRuller::Chess& chess = track.chess();
  const double step = chess.step;
  if (!(std::isfinite(step) && step > 0)) return;
  const gx::Rect& b = track.bounds();
  const DepthScaler& scaler = track.scaler();
  // The whole range, not only the visible part: the squares are counted from its first multiple of
  // step, so a given depth keeps its colour when the view moves.
  const gx::Range& range = scaler.range();
  const double first = std::ceil(range.min / step) * step;
  const double x = b.x + chess.x;
  m_graphics->draw_line(x, b.y, x, b.y + b.h);
  m_graphics->draw_line(x + chess.w, b.y, x + chess.w, b.y + b.h);
  m_graphics->set_brush(gx::Brush(gx::Color::BLACK, 0));
  // Past this limit the squares are left out, but the two side lines above are already drawn.
  if (!(range.max > first && (range.max - first) / step < MaxItems)) return;
  const gx::Rect area = m_graphics->bounds();
  double start = first;
  double end = first + step;
  for (bool black = true;; black = !black) {
    const double top = scaler.to_mm(start);
    double height = scaler.to_mm(end) - top;
    // Squares that end above the visible area are stepped over rather than started after, so that
    // the colour keeps alternating; the first one below the area ends the loop.
    if (top + height >= area.y) {
      if (top > area.y + area.h) return;
      if (black) {
        if (top + height > b.y + b.h) height = b.y + b.h - top;
        m_graphics->draw_rect({x, top, chess.w, height});
      }
    }
    // Tested after drawing, so the last square may reach past the range. From 15 to 32 with a step
    // of 5, the squares start at 15, 20, 25 and 30, and those at 15 and 25 are black.
    if (range.max <= end) return;
    start = end;
    end += step;
  }
}

// --- RenderVisitor -----------------------------------------------------------------------------

void RenderVisitor::block(const Block& b)
{
  if (m_render->visible(b)) {
    gx::gui::Graphics& g = m_render->graphics();
    g.set_pen(document_pen(b));
    // A brush with 1 as its second argument fills nothing, so the border does not cover the
    // content drawn before it.
    g.set_brush(gx::Brush(gx::Color(0, 0, 0), 1));
    m_render->border(b);
  }
  // Runs even for a block out of sight. Methods that should stop there test visible before they
  // call block.
  ConstSimpleVisitor::block(b);
}

void RenderVisitor::frame(const Block& b)
{
  if (m_render->visible(b)) block(b);
}

void RenderVisitor::body(const Body& b)
{
  const gx::Rect r = m_render->visible_bounds();
  const DepthScaler& scaler = b.scaler();
  const gx::Range shown(scaler.from_mm(r.y), scaler.from_mm(r.y + r.h));
  // Limited to the depths the scaler covers, and set before block so that it is ready when the
  // visit reaches the tracks.
  m_render->set_visible_range(shown & scaler.range());
  block(b);
}

void RenderVisitor::header_table(const HeaderTable& b)
{
  if (!m_render->visible(b)) return;
  m_render->header_table(b);
  block(b);
}

void RenderVisitor::header_text(const HeaderText& b)
{
  if (!m_render->visible(b)) return;
  gx::gui::Render::text(m_render->graphics(), b.formated(), b.bounds());
  block(b);
}

void RenderVisitor::header_bitmap(const HeaderBitmap& b)
{
  if (!m_render->visible(b)) return;
  m_render->graphics().draw_bitmap(b.bitmap(), b.bounds());
  block(b);
}

void RenderVisitor::header_glyph(const HeaderGlyph& b)
{
  // No call to block here: header_glyph tests visibility itself and draws the border round the
  // icon, not round the whole item.
  m_render->header_glyph(b);
}

void RenderVisitor::header_group(const HeaderGroup& b)
{
  if (!m_render->visible(b)) return;
  m_render->header_group(b);
  block(b);
}

void RenderVisitor::body_colors(const BodyColors& b)
{
  if (!m_render->visible(b)) return;
  m_render->graphics().set_pen(m_render->default_pen());
  m_render->ranges(b);
  block(b);
}

void RenderVisitor::body_curves(const BodyCurves& b)
{
  if (!m_render->visible(b)) return;
  // Later steps cover earlier ones: the fills lie at the bottom, then the grid and the edges, and
  // the curves stay readable on top.
  m_render->ranges(b);
  gx::gui::Render::grid(m_render->graphics(), b.grid(), b.bounds());
  m_render->edges(b);
  m_render->curves(b);
  block(b);
}

void RenderVisitor::body_graphics(const BodyGraphics& b)
{
  if (!m_render->visible(b) || b.shapes().empty()) return;
  m_render->begin_clip(b);
  m_render->shape(b.view(), {0, 0}, {1, 1});
  m_render->end_clip();
  block(b);
}

void RenderVisitor::body_rock(const BodyRock& b)
{
  if (!m_render->visible(b)) return;
  for (const RockLevel& level : b.levels()) m_render->rock_level(b, level);
  m_render->edges(b);
  block(b);
}

void RenderVisitor::body_ruller(const BodyRuller& b)
{
  if (!m_render->visible(b)) return;
  m_render->graphics().set_pen(m_render->default_pen());
  m_render->graphics().set_font(b.marks().font());
  for (const BodyRullerMark& row : b.marks().rows)
    m_render->marks(b, row, m_render->visible_range());
  m_render->ruller_chess(b);
  block(b);
}

void RenderVisitor::body_table(const BodyTable& b)
{
  if (!m_render->visible(b)) return;
  gx::gui::Graphics& g = m_render->graphics();
  g.set_font(b.font());
  g.set_pen(document_pen(b));
  m_render->begin_clip(b);
  m_render->table_ranges(b);
  // Separators only over the depths that hold rows and are visible.
  const gx::Range data = b.data_range() & m_render->visible_range();
  const DepthScaler& s = b.scaler();
  const double top = s.to_mm(data.min);
  const gx::Rect span{b.bounds().x, top, b.bounds().w, s.to_mm(data.max) - top};
  if (b.show_edges()) {
    // Set again because drawing the ranges may have left another pen.
    g.set_pen(document_pen(b));
    m_render->sizes_vert(span, b.cols());
    m_render->edges(b);
  }
  block(b);
  // Closes the clip opened above. An early return added in between would leave the clip on for the
  // blocks drawn next.
  m_render->end_clip();
}

void RenderVisitor::body_text(const BodyText& b)
{
  if (!m_render->visible(b)) return;
  gx::gui::Graphics& g = m_render->graphics();
  g.set_pen(document_pen(b));
  g.set_font(b.font());
  m_render->begin_clip(b);
  m_render->ranges(b);
  m_render->edges(b);
  block(b);
  m_render->end_clip();
}

// --- Block pictures ----------------------------------------------------------------------------

namespace {

// cairo's largest image side.
constexpr double MaxSide = 32767;
// What our PNG reader accepts, so that a stored picture reads back.
constexpr double MaxPixels = 100'000'000;

// A picture side in pixels before truncation; at least one pixel.
double side(double v)
{
  // NaN, infinity and anything below 1 become 1, so picture_size never divides by 0 and no side is
  // cut to 0 pixels.
  return std::isfinite(v) && v >= 1 ? v : 1;
}

}  // namespace

PictureSize picture_size(const gx::Rect& bounds, double scale, const gx::Point2& ppm)
{
  PictureSize p;
  // The scale asked for is first brought into the zoom range a Transform allows.
  p.zoom = gx::gui::Transform(gx::Point2{0, 0}).zoom_range.clamp(scale);
  double w = side(p.zoom * ppm.x * bounds.w);
  double h = side(p.zoom * ppm.y * bounds.h);
  const double by_width = MaxSide / w;
  const double by_height = MaxSide / h;
  // One factor for both sides keeps the proportions, and the tightest limit wins. A picture of
  // 65534 x 1000 is held by its width, 0.5, and becomes 32767 x 500. One of 20000 x 20000 is held
  // by its pixel count, sqrt(0.25) = 0.5, and becomes 10000 x 10000. The zoom shrinks by the same
  // factor, so the block still fits.
  const double shrink = std::min({by_width, by_height, std::sqrt(MaxPixels / (w * h))});
  if (shrink < 1) {
    p.zoom *= shrink;
    // The side that sets the limit is exactly at it, whatever the rounding.
    w = shrink == by_width ? MaxSide : side(w * shrink);
    h = shrink == by_height ? MaxSide : side(h * shrink);
  }
  p.w = w;
  p.h = h;
  return p;
}

gx::Bitmap picture(const Block& b, double scale, bool antialias)
{
  const gx::Point2 ppm = gx::gui::get_screen_ppm();
  const PictureSize size = picture_size(b.bounds(), scale, ppm);
  gx::gui::Transform t(gx::Point2{0, 0});
  t.window = t.view = gx::Rect{0, 0, size.w, size.h};
  t.ppm = ppm;
  t.zoom = size.zoom;
  // The casts cut the fraction off, 640.7 to 640, while the transform keeps the exact size.
  gx::gui::GraphicsBitmap g(t, static_cast<unsigned>(size.w), static_cast<unsigned>(size.h));
  g.set_antialias(antialias);
  // The whole picture and a pixel more, not only the block's rectangle: an empty block, one
  // below a pixel or one away from the page origin would otherwise leave pixels unpainted.
  const gx::Point2 mm(1 / (size.zoom * ppm.x), 1 / (size.zoom * ppm.y));
  // A transparent pen, so that the white rectangle gets no outline.
  g.set_pen(gx::Pen(gx::Color::WHITE, 0, gx::Pen::Transparent));
  g.set_brush(gx::Brush(gx::Color::WHITE, 0));
  g.draw_rect({0, 0, (size.w + 1) * mm.x, (size.h + 1) * mm.y});
  Render(g).block(b);
  return g.get_bitmap();
}

}  // namespace krb::gui

namespace krb {

// Always smoothed; code that wants hard edges calls gui::picture itself.
gx::Bitmap Block::to_image(double scale) const
{
  return gui::picture(*this, scale, true);
}

}  // namespace krb
