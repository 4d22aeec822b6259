/*
 * Draws the helper graphics laid over a page: depth read-outs, guides, sizing arrows, a grid and
 * vertex handles. Text is measured in its screen font first, then gets a white box of that size
 * beneath it. The line and sizer helpers draw with the pen that is set at the time, so their
 * caller has to choose it beforehand. The white box replaces pen and brush, so a pen needed after
 * a text must be set again.
 */
#include <krb/gui/render_overlay.h>

#include <cmath>

#include <gx/gui/render.h>
#include <io/str.h>
#include <io/translator.h>

#include <krb/block/body.h>
#include <krb/document/document.h>

namespace krb::gui {

namespace {

// The font of depth read-outs: Arial 12 pt in the colour, aligned as given.
gx::Font depth_font(const gx::Color& colour, int align_x, int align_y)
{
  gx::Font font;
  font.name = L"Arial";
  font.size = 12;
  font.color = colour;
  font.align = gx::Align2(align_x, align_y);
  font.angle = 0;
  font.charset = 204;
  return font;
}

// A white box with no outline.
void white_box(gx::gui::Graphics& g, const gx::Rect& r)
{
  g.set_pen(gx::Pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent));
  g.set_brush(gx::Brush(gx::Color::WHITE, 0));
  g.draw_rect(r);
}

}  // namespace

// The font is set before measuring, since the box takes its size from the measured text. The
// negative pen width counts device pixels, so the line does not thicken with the zoom.
void RenderOverlay::depth(const BodyBlock& block, const gx::Color& colour, double depth, double x)
{
  const double y = block.scaler().to_mm(depth);
  const std::wstring text = io::Str::from_double(depth, -1, false);
  m_graphics->set_screen_font(depth_font(colour, 0, 2));
  const gx::Point2 size = m_graphics->measure(text);
  m_graphics->set_pen(gx::Pen(colour, -2, gx::Pen::Dash));
  horz_line(y);
  // The box stands on the line, from y - size.y to y, 2 mm to the right of x. It must come before
  // the text, which it would otherwise cover.
  white_box(*m_graphics, {x + 2, y - size.y, size.x, size.y});
  m_graphics->draw_text(text, {x + 2, y});
}

void RenderOverlay::text(const std::wstring& text, const gx::Point2& pos, const gx::Font& font)
{
  m_graphics->set_screen_font(font);
  const gx::Point2 size = m_graphics->measure(text);
  // The font's alignment turns the anchor point into the rectangle the text will take up.
  white_box(*m_graphics, font.align.to_pos(pos, size));
  m_graphics->draw_text(text, pos);
}

void RenderOverlay::horz_line(double y)
{
  const gx::Rect r = m_graphics->bounds();
  m_graphics->draw_line(r.x, y, r.x + r.w, y);
}

void RenderOverlay::vert_line(double x)
{
  const gx::Rect r = m_graphics->bounds();
  m_graphics->draw_line(x, r.y, x, r.y + r.h);
}

// Heads are 3 mm long and open inwards, so x1 is expected to be the left end. Example: from 10 to
// 50 the heads end at 13 and 47.
void RenderOverlay::horz_sizer(double y, double x1, double x2)
{
  gx::gui::Graphics& g = *m_graphics;
  g.draw_line(x1, y, x2, y);
  g.draw_line(x1, y, x1 + 3, y - 1);
  g.draw_line(x1, y, x1 + 3, y + 1);
  g.draw_line(x2, y, x2 - 3, y - 1);
  g.draw_line(x2, y, x2 - 3, y + 1);
}

void RenderOverlay::vert_sizer(double x, double y1, double y2)
{
  gx::gui::Graphics& g = *m_graphics;
  g.draw_line(x, y1, x, y2);
  g.draw_line(x, y1, x - 1, y1 + 3);
  g.draw_line(x, y1, x + 1, y1 + 3);
  g.draw_line(x, y2, x - 1, y2 - 3);
  g.draw_line(x, y2, x + 1, y2 - 3);
}

// A NaN coordinate means the guide has no line in that direction; with both set it draws a cross.
void RenderOverlay::guide(const Document& document, const gx::Guide& guide)
{
  const gx::Rect r = m_graphics->bounds();
  if (!std::isnan(guide.y)) {
    m_graphics->set_pen(guide.pen);
    horz_line(guide.y);
    for (const Block& child : document) {
      const auto* body = dynamic_cast<const Body*>(&child);
      if (!body) continue;
      const gx::Rect& b = body->bounds();
      // Only a body that spans the guide's height can turn it into a depth. The first one found
      // gives the label and ends the search, so bodies side by side do not write over each other.
      if (!(b.y <= guide.y && guide.y <= b.y + b.h)) continue;
      const double depth = body->scaler().from_mm(guide.y);
      text(io::Str::from_double(depth, -1, false) + io::Translator::get().translate("m"),
           {r.x + r.w, guide.y}, depth_font(guide.pen.color, 2, 1));
      break;
    }
  }
  if (!std::isnan(guide.x)) {
    // Set again because the label's white box has left its own pen behind.
    m_graphics->set_pen(guide.pen);
    m_graphics->draw_line(guide.x, r.y, guide.x, r.y + r.h);
  }
}

void RenderOverlay::guides(const Document& document)
{
  for (const gx::Guide& g : document.guides()) guide(document, g);
}

void RenderOverlay::grid(const gx::Rect& area, double step, const gx::Pen& pen)
{
  const gx::gui::Transform& t = m_graphics->transform();
  // Whole pixels between lines; steps that are no number or not positive give none.
  if (!(std::trunc(step * t.ppm.x * t.zoom) > 9)) return;
  const gx::Rect r = gx::Rect::op_and(m_graphics->bounds(), area);
  // Lines lie on multiples of the step counted from the page's zero, so they stay put as the view
  // moves. Example: r.x = 13 with step 5 starts at 15.
  const double x0 = std::round(r.x / step) * step;
  const double y0 = std::round(r.y / step) * step;
  // A view far out on the page, where a step no longer moves a line, draws no grid.
  const double limit = gx::gui::Render::MaxLines;
  if (!((r.x + r.w - x0) / step <= limit && (r.y + r.h - y0) / step <= limit)) return;
  m_graphics->set_pen(pen);
  // Each position is computed from n rather than by adding steps up, so rounding errors do not
  // build up across the view.
  for (double n = 0; n <= limit && x0 + n * step < r.x + r.w; ++n)
    m_graphics->draw_line(x0 + n * step, r.y, x0 + n * step, r.y + r.h);
  for (double n = 0; n <= limit && y0 + n * step < r.y + r.h; ++n)
    m_graphics->draw_line(r.x, y0 + n * step, r.x + r.w, y0 + n * step);
}

void RenderOverlay::vertex(const gx::Point2& point)
{
  // Dividing by the zoom keeps the handle the same size on screen: at zoom 4 it is 0.5 mm, which
  // shows as 2 again.
  gx::gui::Render::vertex(*m_graphics, point, 2 / m_graphics->transform().zoom,
                          gx::Pen(gx::Color::BLACK, 0, gx::Pen::Solid),
                          gx::Brush(gx::Color::WHITE, 0));
}

}  // namespace krb::gui
