#pragma once
// The raster back-end: draws on a cairo context in device pixels by the integer rules of a
// GDI device context. Page millimetres map through a copy of the view transform, truncated
// toward zero to whole pixels. Pixel convention: device pixel (x, y) is the square from
// (x, y) to (x + 1, y + 1); a one-pixel line at device y lights row y; a rectangle between
// device corners (l, t) and (r, b) covers columns l .. r - 1 and rows t .. b - 1.
// Text is drawn glyph by glyph where the text measuring of the layout places the glyphs,
// scaled to the device and rounded to whole pixels; measure() gives that width.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gx/gui/cairo_ptr.h>
#include <gx/gui/graphics.h>

namespace gx::gui {

class GraphicsDC : public ScreenGraphics {
 public:
  // A pen as the device draws it.
  struct DevicePen {
    gx::Color color;
    bool none = false;      // a style without lengths: draws nothing
    int width_px = 1;       // at least 1
    int dash_count = 0;     // 0: solid
    double dashes[6] = {};  // whole pixels, each at least 1
  };
  // A font as the device realises it (the fields of a GDI logical font).
  struct DeviceFont {
    std::wstring face;   // at most 31 characters
    int height = 0;      // negative: character (em) height in pixels
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;    // 700 when bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 204;
  };
  struct DevicePoint {
    std::int32_t x;
    std::int32_t y;
  };

  // Draws on cr, which the surface destroys when it owns it. dpi is the device's logical
  // resolution, which sets font heights (as LOGPIXELSY does). The context's state is saved
  // here and restored by the destructor; the clip it has bounds every clip of the surface.
  GraphicsDC(cairo_t* cr, const Transform& transform, bool owns);
  GraphicsDC(cairo_t* cr, const Transform& transform, bool owns, const gx::Point2& dpi);
  ~GraphicsDC() override;
  GraphicsDC(const GraphicsDC&) = delete;
  GraphicsDC& operator=(const GraphicsDC&) = delete;

  gx::Rect bounds() const override;
  void translate(const gx::Point2& offset) override;
  // An empty list clips to the visible area; it does not remove clipping.
  void clip(const gx::Points2& polygon) override;
  void set_pen(const gx::Pen& pen) override;
  void set_brush(const gx::Brush& brush) override;
  void set_font(const gx::Font& font) override;
  void set_font_color(const gx::Color& color) override;
  void draw_polyline(const gx::Points2& points, bool smooth) override;
  void draw_line(double x1, double y1, double x2, double y2) override;
  void draw_rect(const gx::Rect& rect) override;
  void draw_polygon(const gx::Points2& points, bool smooth) override;
  void draw_ellipse(const gx::Rect& rect) override;
  void draw_text(const std::wstring& text, const gx::Point2& anchor) override;
  void draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect) override;
  void draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect) override;
  void move_to(const gx::Point2& point) override;
  void line_to(const gx::Point2& point) override;
  void bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end) override;

  void set_screen_font(const gx::Font& font) override;
  gx::Point2 measure(const std::wstring& text) const override;
  Transform& transform() override { return m_transform; }

  // The device forms of gx values.
  DevicePen wpen(const gx::Pen& pen) const;
  DeviceFont wfont(const gx::Font& font, double factor) const;
  // Inline: a long curve passes millions of points through it, and a call each (through the
  // library's symbol table) took a quarter of drawing one.
  DevicePoint device(const gx::Point2& p) const
  {
    return {m_transform.to_device_x(p.x + m_translation.x),
            m_transform.to_device_y(p.y + m_translation.y)};
  }

  // Fills the buffer shared by every surface with the device positions of the points.
  void set_points(const gx::Points2& points);
  void add_point(const gx::Point2& point);
  // Leaves out of the buffer the points a solid stroke or a fill does not need for the same
  // pixels: repeats along one device row and runs beyond the drawable rows. Polylines and
  // polygons drawn straight with a solid or no pen are reduced so.
  void reduce_points();
  // The buffer as the last operation left it: the points a path was drawn through.
  static const std::vector<DevicePoint>& device_points() { return m_points; }

  // Smooth edges for the screen (the default); pixel-exact output with it off.
  void set_antialias(bool on);

  // A surface apart from this one for what this one would draw in its device columns
  // [left, right): drawn on a thread of its own, then laid over this one by draw_layer. It
  // covers those columns at this surface's whole height, cleared, with this surface's
  // transform, resolution and smoothing, so its edges cut a clip or a stroke where this one's
  // edges cut it. Where no two strokes drawn on it meet, what it lays over gives the pixels
  // drawing here would have; where they meet, the blending of the two may round apart by one
  // level. Null where this surface takes no layers: it is no image, or its owner moved, scaled
  // or clipped it; ask before clipping it here. Made, laid over and destroyed on this
  // surface's thread; its pixels' memory is kept for the next layer.
  std::unique_ptr<GraphicsDC> layer(int left, int right) const;
  // Lays what a layer of this surface drew over it, and leaves it clipped as it was given.
  void draw_layer(const GraphicsDC& layer);

  const gx::Font& font() const { return m_font; }
  const DevicePen& device_pen() const { return m_pen; }

 protected:
  cairo_t* cairo() const { return m_cr; }

 private:
  void select_font(const gx::Font& font, double factor);
  // Where the centre line of a stroke of the current pen lies for device coordinate v.
  double stroke_at(std::int32_t v) const;
  void stroke();
  void fill_and_stroke(bool even_odd);
  void path_from_points(bool close);
  void path_from_points(std::size_t first, std::size_t end);
  using AddShape = void (*)(cairo_t*, double x, double y, double w, double h);
  // Fills and frames the shape inscribed in the device box of rect.
  void draw_box(const gx::Rect& rect, AddShape add_shape);
  void begin_path();
  void end_path();

  cairo_t* m_cr;
  bool m_owns;
  Transform m_transform;
  gx::Point2 m_dpi;
  gx::Point2 m_translation{0, 0};
  gx::Font m_font;
  DeviceFont m_device_font;
  double m_text_ppm = 0;  // device pixels per mm of text in the current font, at its zoom
  DevicePen m_pen;
  gx::Brush m_brush;
  gx::Color m_text_color;
  DevicePoint m_current{0, 0};
  bool m_in_path = false;
  bool m_antialias = true;

  // One buffer for every surface of a thread: converting point lists allocates nothing once it
  // is large enough, and layers draw on other threads.
  static thread_local std::vector<DevicePoint> m_points;
};

// A surface over its own RGB24 image of width x height pixels, at the screen's resolution.
// Its content is undefined until painted.
class GraphicsBitmap : public GraphicsDC {
 public:
  GraphicsBitmap(const Transform& transform, unsigned width, unsigned height);
  ~GraphicsBitmap() override;  // out of line: callers need not link cairo

  // The pixels, rows from the top, each blue, green, red and 0.
  gx::Bitmap get_bitmap() const;
  unsigned width() const { return m_width; }
  unsigned height() const { return m_height; }

 private:
  GraphicsBitmap(detail::CairoSurfacePtr surface, const Transform& transform, unsigned width,
                 unsigned height);

  detail::CairoSurfacePtr m_surface;
  unsigned m_width;
  unsigned m_height;
};

}  // namespace gx::gui
