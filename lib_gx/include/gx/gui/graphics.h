#pragma once
// The one abstract drawing surface of the system. Renderers draw in page millimetres
// (x right, y down) with the current pen, brush and font; a back-end maps that onto its
// device. The virtual operations keep one order in every back-end: the program and the
// krb library are compiled against it.

#include <memory>
#include <string>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

namespace gx::fmt {
class Emf;
class PdfGraphics;
}  // namespace gx::fmt

namespace gx::gui {

// A device coordinate truncated toward zero to a whole pixel. NaN gives 0 and values are
// kept inside what a raster device can address, so no conversion is undefined.
inline int to_pixel(double v)
{
  constexpr double limit = 4194304.0;  // 2^22 pixels
  if (!(v == v)) return 0;
  return static_cast<int>(v < -limit ? -limit : v > limit ? limit : v);
}

// The device pixel a coordinate falls in: the whole number at or below it, within what
// to_pixel keeps. Unlike truncation it moves with the view: a view moved by whole pixels puts
// every point, left of the origin too, as many pixels further, so a moved picture is the old
// one moved.
inline int to_device_pixel(double v)
{
  const int i = to_pixel(v);
  return i - (v < i ? 1 : 0);
}

// View transform of a screen-like surface: page millimetres to device pixels.
// device x = view.x + zoom * ppm.x * (x + translation x), rounded down; y likewise.
struct Transform {
  gx::Rect window;       // device rectangle (pixels) the surface shows
  gx::Rect view;         // x, y: device position of page point (0, 0); w, h unused
  gx::Point2 ppm;        // device pixels per millimetre at zoom 1
  double zoom;           // view scale, 1 for true size
  gx::Range zoom_range;  // allowed zoom, {0.1, 10}; callers clamp with it

  // window = view = {0, 0, size}, ppm (1, 1), zoom 1; callers set ppm, window and zoom.
  explicit Transform(const gx::Point2& size);

  // Device pixel of a page coordinate already shifted by the surface's translation.
  int to_device_x(double x) const { return to_device_pixel(view.x + zoom * ppm.x * x); }
  int to_device_y(double y) const { return to_device_pixel(view.y + zoom * ppm.y * y); }
  // The part of the page that `window` shows, given the surface's translation.
  gx::Rect page_bounds(const gx::Point2& translation) const;
};

class Graphics {
 public:
  virtual ~Graphics();
  // Visible area in page millimetres; renderers skip what lies outside.
  virtual gx::Rect bounds() const = 0;
  // Adds the offset to every later coordinate; calls accumulate.
  virtual void translate(const gx::Point2& offset) = 0;
  // Restricts later drawing to the polygon. An empty list ends the restriction (screen
  // surfaces clip to the visible area then).
  virtual void clip(const gx::Points2& polygon) = 0;
  virtual void set_pen(const gx::Pen& pen) = 0;
  virtual void set_brush(const gx::Brush& brush) = 0;
  // Also makes the font's colour the text colour.
  virtual void set_font(const gx::Font& font) = 0;
  virtual void set_font_color(const gx::Color& color) = 0;
  // Always open; `smooth` selects the smooth path (two points are drawn straight).
  virtual void draw_polyline(const gx::Points2& points, bool smooth) = 0;
  virtual void draw_line(double x1, double y1, double x2, double y2) = 0;
  // Filled with the brush and stroked with the pen.
  virtual void draw_rect(const gx::Rect& rect) = 0;
  // Always closed; filled with the brush (even-odd) and stroked with the pen.
  virtual void draw_polygon(const gx::Points2& points, bool smooth) = 0;
  // The ellipse inscribed in the rectangle.
  virtual void draw_ellipse(const gx::Rect& rect) = 0;
  // One line of text; the font's alignment places the anchor on the text's box and its
  // angle (degrees, clockwise) turns the text about the anchor.
  virtual void draw_text(const std::wstring& text, const gx::Point2& anchor) = 0;
  // The picture stretched into the rectangle; a negative height mirrors it. Never throws:
  // the bytes were checked when the gx::fmt::Emf was made.
  virtual void draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect) = 0;
  // The bitmap stretched into the rectangle; the fourth byte of each pixel is ignored.
  virtual void draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect) = 0;
  virtual void move_to(const gx::Point2& point) = 0;
  virtual void line_to(const gx::Point2& point) = 0;
  // Cubic Bezier segment from the current point.
  virtual void bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end) = 0;

  // A new one-page PDF surface of the given page size (mm). The caller draws, then calls its
  // save() (<gx/fmt/pdf_graphics.h>); destroying it without saving writes nothing.
  static std::unique_ptr<gx::fmt::PdfGraphics> write_pdf(const std::wstring& path,
                                                         const gx::Point2& page_size);
};

// Surfaces over a screen-like device: text measuring and the view transform.
class ScreenGraphics : public Graphics {
 public:
  // As set_font, but the font keeps its screen size at every zoom.
  virtual void set_screen_font(const gx::Font& font) = 0;
  // Width and height (mm) of the text in the current font, from whole device pixels.
  virtual gx::Point2 measure(const std::wstring& text) const = 0;
  virtual Transform& transform() = 0;
};

// Owns one surface and forwards every operation to it. Drawing needs the inner surface;
// a handler without one may only be destroyed.
class GraphicsHandler : public Graphics {
 public:
  explicit GraphicsHandler(std::unique_ptr<Graphics> graphics) : m_graphics(std::move(graphics)) {}

  gx::Rect bounds() const override { return m_graphics->bounds(); }
  void translate(const gx::Point2& offset) override { m_graphics->translate(offset); }
  void clip(const gx::Points2& polygon) override { m_graphics->clip(polygon); }
  void set_pen(const gx::Pen& pen) override { m_graphics->set_pen(pen); }
  void set_brush(const gx::Brush& brush) override { m_graphics->set_brush(brush); }
  void set_font(const gx::Font& font) override { m_graphics->set_font(font); }
  void set_font_color(const gx::Color& color) override { m_graphics->set_font_color(color); }
  void draw_polyline(const gx::Points2& points, bool smooth) override
  {
    m_graphics->draw_polyline(points, smooth);
  }
  void draw_line(double x1, double y1, double x2, double y2) override
  {
    m_graphics->draw_line(x1, y1, x2, y2);
  }
  void draw_rect(const gx::Rect& rect) override { m_graphics->draw_rect(rect); }
  void draw_polygon(const gx::Points2& points, bool smooth) override
  {
    m_graphics->draw_polygon(points, smooth);
  }
  void draw_ellipse(const gx::Rect& rect) override { m_graphics->draw_ellipse(rect); }
  void draw_text(const std::wstring& text, const gx::Point2& anchor) override
  {
    m_graphics->draw_text(text, anchor);
  }
  void draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect) override
  {
    m_graphics->draw_metafile(emf, rect);
  }
  void draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect) override
  {
    m_graphics->draw_bitmap(bitmap, rect);
  }
  void move_to(const gx::Point2& point) override { m_graphics->move_to(point); }
  void line_to(const gx::Point2& point) override { m_graphics->line_to(point); }
  void bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end) override
  {
    m_graphics->bezier_to(c1, c2, end);
  }

 private:
  std::unique_ptr<Graphics> m_graphics;
};

// The path emitters that back-ends share: they call move_to, line_to and bezier_to of g.
// Straight: nothing below 2 points; closed lists of 3 or more points return to the first.
void add_straight_path(Graphics& g, const gx::Points2& points, bool closed);
// Smooth: a quadratic B-spline through the edge midpoints as cubic segments; nothing
// below 3 points.
void add_smooth_path(Graphics& g, const gx::Points2& points, bool closed);

// The screen's logical resolution in pixels per millimetre (dpi / 25.4). One settable
// process value, 96 dpi until the program sets it from the toolkit at start.
gx::Point2 get_screen_ppm();
gx::Point2 get_screen_dpi();
void set_screen_dpi(const gx::Point2& dpi);

}  // namespace gx::gui
