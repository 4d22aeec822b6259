#include <gx/gui/render.h>

#include <cmath>

#include <gx/print/printer.h>
#include <io/str.h>

namespace gx::gui::Render {

namespace {

gx::Pen thin(const gx::Color& color)
{
  return gx::Pen(color, 0, gx::Pen::Solid);
}
gx::Brush solid(const gx::Color& color)
{
  return gx::Brush(color, 0);
}
gx::Brush no_brush()
{
  return gx::Brush(gx::Color(0u), 1);
}

// A step shorter than one device pixel of a screen-like surface.
bool below_pixel(Graphics& g, double step)
{
  if (auto* screen = dynamic_cast<ScreenGraphics*>(&g)) {
    const Transform& t = screen->transform();
    const double px = t.zoom * std::fmax(t.ppm.x, t.ppm.y);
    if (std::isfinite(px) && px > 0 && step * px < 1) return true;
  }
  return false;
}

// A step that would loop forever or paint every pixel is no grid at all.
bool usable_step(Graphics& g, double step)
{
  if (!std::isfinite(step) || step <= 0) return false;
  return !below_pixel(g, step);
}

}  // namespace

void empty(Graphics& g, const gx::Color& color)
{
  g.set_pen(gx::Pen(color, 1.0, gx::Pen::Solid));
  g.set_brush(solid(color));
  g.draw_rect(g.bounds());
}

void page(Graphics& g, const gx::Rect& page, const gx::Color& background, const gx::Color& paper)
{
  g.set_pen(thin(background));
  g.set_brush(solid(background));
  const gx::Rect b = g.bounds();
  const double page_right = page.x + page.w, page_bottom = page.y + page.h;
  if (page.y > b.y) g.draw_rect({b.x, b.y, b.w, page.y - b.y});
  if (b.y + b.h > page_bottom) g.draw_rect({b.x, page_bottom, b.w, b.y + b.h - page_bottom});
  if (page.x > b.x) g.draw_rect({b.x, page.y, page.x - b.x, page.h});
  if (b.x + b.w > page_right) g.draw_rect({page_right, page.y, b.x + b.w - page_right, page.h});
  g.set_pen(thin(gx::Color::BLACK));
  g.set_brush(solid(paper));
  g.draw_rect(page);
}

void pages(Graphics& g, const gx::print::Layout& layout, const std::wstring& format,
           const gx::Pen& pen, double label_size)
{
  if (layout.pages.empty()) return;
  gx::Font font;
  font.name = L"Arial";
  font.size = label_size;
  font.color = pen.color;
  font.align = gx::Align2{gx::Align1{1}, gx::Align1{1}};
  g.set_pen(pen);
  g.set_font(font);
  g.set_brush(no_brush());
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const gx::Rect& r = layout.pages[i];
    const std::wstring label = io::Str::format(format, static_cast<long long>(i + 1));
    g.draw_rect(r);
    g.draw_text(label, font.align.to_rect(r));
  }
}

void grid(Graphics& g, double step, bool /*flag*/, const gx::Color& color)
{
  g.set_pen(thin(color));
  if (!usable_step(g, step)) return;
  const gx::Rect b = g.bounds();
  const double x0 = step * std::round(b.x / step);
  for (int k = 0; k < MaxLines; ++k) {
    const double x = x0 + k * step;
    if (!(x < b.x + b.w)) break;
    g.draw_line(x, b.y, x, b.y + b.h);
  }
  const double y0 = step * std::round(b.y / step);
  for (int k = 0; k < MaxLines; ++k) {
    const double y = y0 + k * step;
    if (!(y < b.y + b.h)) break;
    g.draw_line(b.x, y, b.x + b.w, y);
  }
}

void grid(Graphics& g, const gx::Grid& grid, const gx::Rect& r)
{
  if (!r.is_inside_of(g.bounds(), false)) return;
  for (const gx::Gridline& line : grid) {
    g.set_pen(line.pen);
    const double s = line.step;
    if (!usable_step(g, s)) continue;
    for (int k = 1; k <= MaxLines; ++k) {
      const double d = k * s;
      if (line.dir == gx::Gridline::VERTICAL) {
        if (!(d < r.w)) break;
        g.draw_line(r.x + d, r.y, r.x + d, r.y + r.h);
      } else {
        if (!(d < r.h)) break;
        g.draw_line(r.x, r.y + d, r.x + r.w, r.y + d);
      }
    }
  }
}

void chess_bg(Graphics& g, double cell, const gx::Color& first, const gx::Color& second)
{
  if (!std::isfinite(cell) || cell <= 0) return;
  const gx::Rect b = g.bounds();
  // The board is a background: cells too small or too many to draw one by one still cover
  // the area, in the first colour, which their frames would have spread over every pixel.
  auto cover = [&] {
    g.set_pen(thin(first));
    g.set_brush(solid(first));
    g.draw_rect(b);
  };
  if (below_pixel(g, cell)) return cover();
  double x0 = cell * std::round(b.x / cell);
  if (x0 > b.x) x0 -= cell;
  double y0 = cell * std::round(b.y / cell);
  if (y0 > b.y) y0 -= cell;
  double x1 = cell * std::round((b.x + b.w) / cell);
  if (x1 < b.x + b.w) x1 += cell;
  double y1 = cell * std::round((b.y + b.h) / cell);
  if (y1 < b.y + b.h) y1 += cell;
  const double i0 = std::trunc(x0 / cell), i1 = std::trunc(x1 / cell);
  const double j0 = std::trunc(y0 / cell), j1 = std::trunc(y1 / cell);
  if (!(i1 - i0 <= MaxLines) || !(j1 - j0 <= MaxLines)) return cover();
  const long long ci0 = static_cast<long long>(i0), ci1 = static_cast<long long>(i1);
  const long long cj0 = static_cast<long long>(j0), cj1 = static_cast<long long>(j1);

  g.set_pen(thin(first));
  for (int parity = 0; parity < 2; ++parity) {
    g.set_brush(solid(parity == 0 ? first : second));
    for (long long i = ci0; i < ci1; ++i)
      for (long long j = cj0; j < cj1; ++j)
        if (((i + j) % 2 != 0) == (parity == 1)) g.draw_rect({i * cell, j * cell, cell, cell});
  }
}

void vertex(Graphics& g, const gx::Point2& p, double size, const gx::Pen& pen,
            const gx::Brush& brush)
{
  g.set_pen(pen);
  g.set_brush(brush);
  g.draw_rect({p.x - size / 2, p.y - size / 2, size, size});
}

void bounds(Graphics& g, const gx::Rect& r, const gx::Pen& pen)
{
  g.set_pen(pen);
  g.set_brush(no_brush());
  g.draw_rect(r);
  const double right = r.x + r.w, bottom = r.y + r.h;
  const double mid_x = r.x + r.w / 2, mid_y = r.y + r.h / 2;
  const gx::Point2 handles[] = {{r.x, r.y},   {right, r.y},    {r.x, bottom}, {right, bottom},
                                {mid_x, r.y}, {mid_x, bottom}, {r.x, mid_y},  {right, mid_y}};
  for (const auto& p : handles) g.draw_rect({p.x - 0.5, p.y - 0.5, 1.0, 1.0});
}

void arrow_end(Graphics& g, const gx::Point2& a, const gx::Point2& b, const gx::ArrowEnd& end)
{
  g.draw_line(a.x, a.y, b.x, b.y);
  gx::Point2 d = b - a;
  d.normalize();
  const double l = end.length, w = end.width;
  const gx::Points2 head = {{b.x - l * d.x + w * d.y, b.y - l * d.y - w * d.x},
                            b,
                            {b.x - l * d.x - w * d.y, b.y - l * d.y + w * d.x}};
  if (end.closed)
    g.draw_polygon(head, false);
  else
    g.draw_polyline(head, false);
}

}  // namespace gx::gui::Render
