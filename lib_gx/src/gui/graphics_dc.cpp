#include <gx/gui/graphics_dc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <gx/fmt/emf.h>
#include <gx/gui/font_metrics.h>
#include <io/error.h>
#include <io/memory.h>
#include <io/translator.h>

#include "gui/font_face.h"
#include "gui/path_reduction.h"

namespace gx::gui {

thread_local std::vector<GraphicsDC::DevicePoint> GraphicsDC::m_points;

namespace {

// The pixels of layers, kept for the layers of the next frame: fresh memory costs more to map
// than to clear. Taken and given back on the thread of the surfaces the layers are of.
struct LayerPixels {
  std::unique_ptr<unsigned char[]> bytes;
  std::size_t size = 0;
  bool taken = false;
};

std::vector<LayerPixels>& layer_pixels()
{
  static auto* pixels = new std::vector<LayerPixels>;
  return *pixels;
}

// A free buffer of at least size bytes, the smallest that fits. When none fits, a free one
// too small is made anew at the size, so that there are never more buffers than layers at
// once (layers grow as the view is zoomed in); a new one only when none is free.
std::size_t take_layer_pixels(const std::size_t size)
{
  std::vector<LayerPixels>& pixels = layer_pixels();
  std::size_t best = pixels.size(), free = pixels.size();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i].taken) continue;
    free = i;
    if (pixels[i].size >= size && (best == pixels.size() || pixels[i].size < pixels[best].size))
      best = i;
  }
  if (best == pixels.size()) {
    if (free == pixels.size()) pixels.emplace_back();
    best = free;
    pixels[best].bytes.reset();  // given back before the larger one is taken
    pixels[best].bytes.reset(new unsigned char[size]);
    pixels[best].size = size;
    io::map_huge(pixels[best].bytes.get(), size);
  }
  pixels[best].taken = true;
  return best;
}

// A layer: a cleared image over device columns of its surface, drawn in that surface's device
// coordinates.
class GraphicsLayer : public GraphicsDC {
 public:
  GraphicsLayer(cairo_t* cr, const Transform& transform, const gx::Point2& dpi,
                detail::CairoSurfacePtr surface, int left, std::size_t pixels)
      : GraphicsDC(cr, transform, true, dpi),
        surface(std::move(surface)),
        left(left),
        m_pixels(pixels)
  {
  }
  ~GraphicsLayer() override { layer_pixels()[m_pixels].taken = false; }

  const detail::CairoSurfacePtr surface;
  const int left;

 private:
  std::size_t m_pixels;
};

constexpr std::size_t StrokeRun = 256;  // points per stroke of a long solid polyline
// A reduced solid polyline up to this many points is stroked whole: the round ends of runs
// and the round joins they stand for are not drawn with exactly the same pixels.
constexpr std::size_t StrokeWhole = 8192;

void set_source(cairo_t* cr, const gx::Color& c)
{
  cairo_set_source_rgb(cr, c.r() / 255.0, c.g() / 255.0, c.b() / 255.0);
}

// GDI's MulDiv: a * b / c rounded half away from zero.
int mul_div(int a, int b, int c)
{
  const long long p = static_cast<long long>(a) * b;
  const long long q = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
  return static_cast<int>(q);
}

// The cairo font over the same file and face that the measuring uses, so glyph indices
// agree. Kept for the life of the process, as the measuring faces are.
cairo_font_face_t* cairo_face(const detail::Face& face)
{
  static auto* cache = new std::map<std::pair<std::string, int>, cairo_font_face_t*>;
  auto key = std::make_pair(face.file, face.index);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.file.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, face.index);
  cairo_font_face_t* font = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  return cache->emplace(key, font).first->second;
}

const detail::Face& measuring_face(const GraphicsDC::DeviceFont& font)
{
  return detail::find_face(font.face, font.weight >= 700, font.italic);
}

// Where the glyphs of a text start, in device pixels from the start of the text, and last the
// whole width: the layout's measuring (FontMetrics, at its enlarged size) scaled to the device's
// resolution, which sizes its fonts, and rounded to whole pixels. Placed so, a text takes the room
// the layout measured for it; whole-pixel advances at the device's own size add up to more or less
// than that. GUI thread only, like the point buffer.
const std::vector<int>& glyph_positions(const gx::Font& font, const detail::Face& face,
                                        const std::wstring& text, double px_per_mm)
{
  static std::vector<int> positions;
  positions.clear();
  const FontMetrics metrics(font);
  const int ppem = std::abs(metrics.logical_font().height);
  const double scale = px_per_mm / metrics.ppm().x;
  long long sum = 0;
  for (wchar_t c : text) {
    positions.push_back(to_pixel(std::round(sum * scale)));
    sum += face.advance_px(static_cast<char32_t>(c), ppem);
  }
  positions.push_back(to_pixel(std::round(sum * scale)));
  return positions;
}

}  // namespace

GraphicsDC::GraphicsDC(cairo_t* cr, const Transform& transform, bool owns)
    : GraphicsDC(cr, transform, owns, get_screen_dpi())
{
}

GraphicsDC::GraphicsDC(cairo_t* cr, const Transform& transform, bool owns, const gx::Point2& dpi)
    : m_cr(cr), m_owns(owns), m_transform(transform), m_dpi(dpi), m_text_color(gx::Color::BLACK)
{
  cairo_save(m_cr);
  m_pen = wpen(gx::Pen(gx::Color::BLACK, -1, gx::Pen::Solid));
  m_brush = gx::Brush(gx::Color::BLACK, 1);
  select_font(m_font, m_transform.zoom);
}

GraphicsDC::~GraphicsDC()
{
  cairo_restore(m_cr);
  if (m_owns) cairo_destroy(m_cr);
}

GraphicsDC::DevicePen GraphicsDC::wpen(const gx::Pen& pen) const
{
  DevicePen p;
  p.color = pen.color;
  const std::uint32_t n = std::min<std::uint32_t>(pen.style.count, gx::PenStyle::MaxLengths);
  if (n == 0) {
    p.none = true;
    return p;
  }
  const double k = m_transform.zoom * m_transform.ppm.x;
  const int width = pen.width > 0   ? to_pixel(k * pen.width)
                    : pen.width < 0 ? to_pixel(-pen.width)
                                    : 1;
  p.width_px = std::max(width, 1);  // a geometric pen of width 0 still draws one pixel
  if (n >= 2) {
    const double scale = pen.width > 0 ? k : 1.0;
    p.dash_count = static_cast<int>(n);
    for (std::uint32_t i = 0; i < n; ++i)
      p.dashes[i] = std::max(to_pixel(pen.style.lengths[i] * scale), 1);
  }
  return p;
}

GraphicsDC::DeviceFont GraphicsDC::wfont(const gx::Font& font, double factor) const
{
  DeviceFont f;
  f.face = font.name.substr(0, 31);
  const int logpixelsy = to_pixel(std::round(m_dpi.y));
  // Held below what FreeType scales to: a font it refuses puts the shared cairo font face in
  // an error state, and every later text of that face, on any surface, would be lost.
  constexpr int MaxEmPx = 32767;
  f.height = std::clamp(to_pixel(-mul_div(to_pixel(font.size), logpixelsy, 72) * factor), -MaxEmPx,
                        MaxEmPx);
  f.escapement = -font.angle * 10;
  f.weight = font.bold ? 700 : 400;
  f.italic = font.italic;
  f.underline = font.underline;
  f.strikeout = font.strikeout;
  f.charset = font.charset;
  return f;
}

gx::Rect GraphicsDC::bounds() const
{
  return m_transform.page_bounds(m_translation);
}

void GraphicsDC::translate(const gx::Point2& offset)
{
  m_translation += offset;
}

void GraphicsDC::set_pen(const gx::Pen& pen)
{
  m_pen = wpen(pen);
}

void GraphicsDC::set_brush(const gx::Brush& brush)
{
  m_brush = brush;
}

void GraphicsDC::select_font(const gx::Font& font, double factor)
{
  m_font = font;
  m_device_font = wfont(font, factor);
  m_text_ppm = factor * m_dpi.x / 25.4;
}

void GraphicsDC::set_font(const gx::Font& font)
{
  select_font(font, m_transform.zoom);
  set_font_color(font.color);
}

void GraphicsDC::set_screen_font(const gx::Font& font)
{
  select_font(font, 1.0);
  set_font_color(font.color);
}

void GraphicsDC::set_font_color(const gx::Color& color)
{
  m_text_color = gx::Color(color.value);
}

void GraphicsDC::set_antialias(bool on)
{
  m_antialias = on;
  cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

std::unique_ptr<GraphicsDC> GraphicsDC::layer(int left, int right) const
{
  cairo_surface_t* target = cairo_get_target(m_cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return nullptr;
  const int width = cairo_image_surface_get_width(target);
  const int height = cairo_image_surface_get_height(target);
  double dx, dy;
  cairo_surface_get_device_offset(target, &dx, &dy);
  cairo_matrix_t m;
  cairo_get_matrix(m_cr, &m);
  double x1, y1, x2, y2;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  if (dx != 0 || dy != 0 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 ||
      m.y0 != 0 || x1 != 0 || y1 != 0 || x2 != width || y2 != height)
    return nullptr;
  left = std::clamp(left, 0, width);
  right = std::clamp(right, left, width);
  if (right == left || height <= 0) return nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, right - left);
  const std::size_t size = std::size_t(stride) * std::size_t(height);
  const std::size_t pixels = take_layer_pixels(size);
  unsigned char* bytes = layer_pixels()[pixels].bytes.get();
  std::memset(bytes, 0, size);
  detail::CairoSurfacePtr surface(cairo_image_surface_create_for_data(
      bytes, CAIRO_FORMAT_ARGB32, right - left, height, stride));
  cairo_t* cr = cairo_create(surface.get());
  cairo_translate(cr, -left, 0);
  cairo_set_antialias(cr, cairo_get_antialias(m_cr));
  auto layer =
      std::make_unique<GraphicsLayer>(cr, m_transform, m_dpi, std::move(surface), left, pixels);
  layer->m_antialias = m_antialias;
  layer->m_translation = m_translation;
  return layer;
}

void GraphicsDC::draw_layer(const GraphicsDC& layer)
{
  const auto* drawn = dynamic_cast<const GraphicsLayer*>(&layer);
  if (!drawn) return;
  cairo_surface_t* surface = drawn->surface.get();
  cairo_surface_flush(surface);
  const cairo_antialias_t antialias = cairo_get_antialias(m_cr);
  cairo_restore(m_cr);
  cairo_save(m_cr);
  cairo_set_source_surface(m_cr, surface, drawn->left, 0);
  cairo_rectangle(m_cr, drawn->left, 0, cairo_image_surface_get_width(surface),
                  cairo_image_surface_get_height(surface));
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  cairo_save(m_cr);
  cairo_set_antialias(m_cr, antialias);
}

void GraphicsDC::set_points(const gx::Points2& points)
{
  m_points.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) m_points[i] = device(points[i]);
}

void GraphicsDC::add_point(const gx::Point2& point)
{
  m_points.push_back(device(point));
}

void GraphicsDC::reduce_points()
{
  if (m_points.size() <= 4) return;
  // Beyond the drawable rows by more than the pen's width a point lights nothing.
  double x1, y1, x2, y2;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  const double above = std::floor(y1) - m_pen.width_px;
  const double below = std::ceil(y2) + m_pen.width_px;
  DevicePoint* p = m_points.data();
  std::size_t out = 0;
  // Kept indices only grow and never pass the one being read, so the list shrinks in place.
  gx::detail::reduce_path(
      m_points.size(), [p](std::size_t i) { return p[i].y; }, [p](std::size_t i) { return p[i].x; },
      [p, above, below](std::size_t i) { return p[i].y < above   ? -1
                                                : p[i].y > below ? 1
                                                                 : 0; },
      [p, &out](std::size_t i) { p[out++] = p[i]; });
  m_points.resize(out);
}

double GraphicsDC::stroke_at(std::int32_t v) const
{
  // An odd width is centred on the pixel, an even one on its top or left edge.
  return m_pen.width_px % 2 ? v + 0.5 : double(v);
}

void GraphicsDC::stroke()
{
  if (m_pen.none) {
    cairo_new_path(m_cr);
    return;
  }
  const double w = m_pen.width_px;
  cairo_set_line_width(m_cr, w);
  if (m_pen.dash_count) {
    // Square ends of half the width on each side of a dash shortened by the width: a dash
    // lights exactly its length in pixels, starting on the first pixel of the line, and at
    // least the pen's width. A dash shortened to nothing gets a sliver of length, as cairo
    // draws no ends on a dash of none (a dash-dot pattern lost its dots); the gap after it
    // gives the sliver back, so the pattern keeps its period.
    // An odd count repeats with dashes and gaps exchanged, so it is written out twice.
    constexpr double Sliver = 1.0 / 64;  // pixels
    const int n = m_pen.dash_count % 2 ? 2 * m_pen.dash_count : m_pen.dash_count;
    double dashes[2 * gx::PenStyle::MaxLengths];
    double lent = 0;
    for (int i = 0; i < n; ++i) {
      const double length = m_pen.dashes[i % m_pen.dash_count];
      if (i % 2) {
        dashes[i] = length + w - lent;
      } else {
        dashes[i] = std::max(length - w, 0.0);
        lent = dashes[i] > 0 ? 0 : Sliver;
        dashes[i] += lent;
      }
    }
    cairo_set_dash(m_cr, dashes, n, 0);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_SQUARE);
  } else {
    cairo_set_dash(m_cr, nullptr, 0, 0);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);  // the pen's round ends and joins
  }
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
  set_source(m_cr, m_pen.color);
  cairo_stroke(m_cr);
}

void GraphicsDC::fill_and_stroke(bool even_odd)
{
  if (m_brush.style != 1) {
    cairo_set_fill_rule(m_cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    set_source(m_cr, m_brush.color);
    cairo_fill_preserve(m_cr);
  }
  stroke();
}

void GraphicsDC::path_from_points(bool close)
{
  path_from_points(0, m_points.size());
  if (close) cairo_close_path(m_cr);
}

void GraphicsDC::path_from_points(std::size_t first, std::size_t end)
{
  cairo_new_path(m_cr);
  if (first >= end) return;
  DevicePoint last = m_points[first];
  cairo_move_to(m_cr, stroke_at(last.x), stroke_at(last.y));
  for (std::size_t i = first + 1; i < end; ++i) {
    const DevicePoint p = m_points[i];
    // A repeated pixel adds nothing to the figure but work for the stroker.
    if (p.x == last.x && p.y == last.y) continue;
    cairo_line_to(m_cr, stroke_at(p.x), stroke_at(p.y));
    last = p;
  }
}

void GraphicsDC::begin_path()
{
  cairo_new_path(m_cr);
  m_in_path = true;
}

void GraphicsDC::end_path()
{
  m_in_path = false;
}

void GraphicsDC::move_to(const gx::Point2& point)
{
  m_current = device(point);
  if (m_in_path) cairo_move_to(m_cr, stroke_at(m_current.x), stroke_at(m_current.y));
}

void GraphicsDC::line_to(const gx::Point2& point)
{
  const DevicePoint d = device(point);
  if (!m_in_path) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, stroke_at(m_current.x), stroke_at(m_current.y));
  }
  cairo_line_to(m_cr, stroke_at(d.x), stroke_at(d.y));
  if (!m_in_path) stroke();
  m_current = d;
}

void GraphicsDC::bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end)
{
  const DevicePoint a = device(c1), b = device(c2), e = device(end);
  if (!m_in_path) {
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, stroke_at(m_current.x), stroke_at(m_current.y));
  }
  cairo_curve_to(m_cr, stroke_at(a.x), stroke_at(a.y), stroke_at(b.x), stroke_at(b.y),
                 stroke_at(e.x), stroke_at(e.y));
  if (!m_in_path) stroke();
  m_current = e;
}

void GraphicsDC::draw_line(double x1, double y1, double x2, double y2)
{
  move_to({x1, y1});
  line_to({x2, y2});
}

void GraphicsDC::draw_polyline(const gx::Points2& points, bool smooth)
{
  if (smooth && points.size() >= 3) {
    begin_path();
    add_smooth_path(*this, points, false);
    end_path();
    stroke();
    return;
  }
  set_points(points);
  if (m_points.size() < 2) return;
  if (!m_pen.dash_count) reduce_points();
  if (m_pen.dash_count || m_pen.none || m_points.size() <= StrokeWhole) {
    path_from_points(false);
    stroke();
    return;
  }
  // The stroker's cost grows faster than the length of a path: a long solid line is stroked
  // in runs that share their end points, whose round ends join them as a round join would.
  for (std::size_t first = 0; first + 1 < m_points.size(); first += StrokeRun - 1) {
    path_from_points(first, std::min(first + StrokeRun, m_points.size()));
    stroke();
  }
}

void GraphicsDC::draw_polygon(const gx::Points2& points, bool smooth)
{
  set_points(points);
  if (smooth && points.size() >= 3) {
    begin_path();
    add_smooth_path(*this, points, true);
    cairo_close_path(m_cr);
    end_path();
  } else {
    if (m_points.size() < 2) return;
    if (!m_pen.dash_count) reduce_points();
    path_from_points(true);
  }
  fill_and_stroke(true);
}

void GraphicsDC::draw_box(const gx::Rect& rect, AddShape add_shape)
{
  const DevicePoint a = device({rect.x, rect.y});
  const DevicePoint b = device({rect.x + rect.w, rect.y + rect.h});
  const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  const int t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  if (l == r || t == bottom) return;
  if (m_brush.style != 1) {  // the fill covers the box's pixels
    cairo_new_path(m_cr);
    add_shape(m_cr, l, t, r - l, bottom - t);
    set_source(m_cr, m_brush.color);
    cairo_fill(m_cr);
  }
  if (!m_pen.none) {  // the frame runs through its border pixels
    cairo_new_path(m_cr);
    add_shape(m_cr, stroke_at(l), stroke_at(t), r - 1 - l, bottom - 1 - t);
    stroke();
  }
}

void GraphicsDC::draw_rect(const gx::Rect& rect)
{
  draw_box(rect, cairo_rectangle);
}

void GraphicsDC::draw_ellipse(const gx::Rect& rect)
{
  draw_box(rect, [](cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, std::max(w / 2, 0.25), std::max(h / 2, 0.25));
    cairo_arc(cr, 0, 0, 1, 0, 2 * gx::Pi);
    cairo_restore(cr);
  });
}

void GraphicsDC::clip(const gx::Points2& polygon)
{
  // Back to the context as it was given, clip included: like a device's own region, the
  // clip its owner set bounds every clip of the surface.
  const cairo_antialias_t antialias = cairo_get_antialias(m_cr);
  cairo_restore(m_cr);
  cairo_save(m_cr);
  cairo_set_antialias(m_cr, antialias);
  cairo_new_path(m_cr);
  if (polygon.empty()) {
    const gx::Rect b = bounds();
    const DevicePoint a = device({b.x, b.y});
    const DevicePoint c = device({b.x + b.w, b.y + b.h});
    cairo_rectangle(m_cr, std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x),
                    std::abs(c.y - a.y));
  } else {
    set_points(polygon);
    cairo_move_to(m_cr, m_points[0].x + 0.5, m_points[0].y + 0.5);
    for (std::size_t i = 1; i < m_points.size(); ++i)
      cairo_line_to(m_cr, m_points[i].x + 0.5, m_points[i].y + 0.5);
    cairo_close_path(m_cr);
  }
  cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(m_cr);
}

gx::Point2 GraphicsDC::measure(const std::wstring& text) const
{
  const int ppem = std::abs(m_device_font.height);
  if (ppem == 0) return {0, 0};
  const detail::Face& face = measuring_face(m_device_font);
  const double w = glyph_positions(m_font, face, text, m_text_ppm).back();
  const double h = face.cell_px(ppem);
  return {w / (m_transform.zoom * m_transform.ppm.x), h / (m_transform.zoom * m_transform.ppm.y)};
}

void GraphicsDC::draw_text(const std::wstring& text, const gx::Point2& anchor)
{
  const int ppem = std::abs(m_device_font.height);
  if (text.empty() || ppem == 0) return;
  gx::Point2 corner = anchor + m_translation;
  const int h_align = m_font.align.x.mode, v_align = m_font.align.y.mode;
  if (h_align != 0 || v_align != 0) {
    const gx::Point2 size = measure(text);
    if (m_font.angle == 0) {
      if (h_align == 1) corner.x -= size.x / 2;
      if (h_align == 2) corner.x -= size.x;
      if (v_align == 1) corner.y -= size.y / 2;
      if (v_align == 2) corner.y -= size.y;
    } else {
      const double phi = m_font.angle * gx::Pi / 180;
      const gx::Point2 d{std::cos(phi), std::sin(phi)};
      const gx::Point2 q{-d.y, d.x};
      if (v_align == 1) corner -= gx::Point2(q.x * size.y / 2, q.y * size.y / 2);
      if (v_align == 2) corner -= gx::Point2(q.x * size.y, q.y * size.y);
      if (h_align == 1) corner -= gx::Point2(d.x * size.x / 2, d.y * size.x / 2);
      if (h_align == 2) corner -= gx::Point2(d.x * size.x, d.y * size.x);
    }
  }
  // The corner already holds the translation.
  const int x0 = m_transform.to_device_x(corner.x);
  const int y0 = m_transform.to_device_y(corner.y);

  const detail::Face& face = measuring_face(m_device_font);
  const int ascent = face.ascent_px(ppem);
  const std::vector<int>& positions = glyph_positions(m_font, face, text, m_text_ppm);
  static std::vector<cairo_glyph_t> glyphs;
  glyphs.clear();
  for (std::size_t i = 0; i < text.size(); ++i)
    glyphs.push_back(
        {face.glyph(static_cast<char32_t>(text[i])), double(positions[i]), double(ascent)});
  const int x = positions.back();

  cairo_save(m_cr);
  cairo_translate(m_cr, x0, y0);
  if (m_device_font.escapement != 0)
    cairo_rotate(m_cr, -m_device_font.escapement / 1800.0 * gx::Pi);
  cairo_set_font_face(m_cr, cairo_face(face));
  cairo_set_font_size(m_cr, ppem);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options,
                                   m_antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(m_cr, options);
  cairo_font_options_destroy(options);
  set_source(m_cr, m_text_color);
  cairo_show_glyphs(m_cr, glyphs.data(), static_cast<int>(glyphs.size()));

  const FT_Face ft = face.ft;
  if (m_device_font.underline && ft) {
    const int thick = std::max(1, face.scale(ft->underline_thickness, ppem));
    const int below = std::max(1, face.scale(-ft->underline_position, ppem));
    cairo_rectangle(m_cr, 0, ascent + below - thick / 2, x, thick);
    cairo_fill(m_cr);
  }
  if (m_device_font.strikeout && ft) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const int thick = std::max(1, os2 ? face.scale(os2->yStrikeoutSize, ppem) : ppem / 15);
    const int above = os2 ? face.scale(os2->yStrikeoutPosition, ppem) : ascent / 3;
    cairo_rectangle(m_cr, 0, ascent - above, x, thick);
    cairo_fill(m_cr);
  }
  cairo_restore(m_cr);
}

void GraphicsDC::draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect)
{
  const DevicePoint a = device({rect.x, rect.y});
  const DevicePoint b = device({rect.x + rect.w, rect.y + rect.h});
  emf.play(m_cr, a.x, a.y, double(b.x) - a.x, double(b.y) - a.y);
}

void GraphicsDC::draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect)
{
  if (bitmap.width == 0 || bitmap.height == 0 ||
      bitmap.pixels.size() < std::size_t(bitmap.width) * bitmap.height)
    return;
  const DevicePoint a = device({rect.x, rect.y});
  const DevicePoint b = device({rect.x + rect.w, rect.y + rect.h});
  const double dw = double(b.x) - a.x, dh = double(b.y) - a.y;
  if (dw == 0 || dh == 0) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, int(bitmap.width));
  if (stride != int(bitmap.width * gx::Bitmap::BytesPerPixel)) return;
  // RGB24 ignores the fourth byte; cairo only reads a source surface.
  auto* data =
      reinterpret_cast<unsigned char*>(const_cast<gx::Bitmap::Pixel*>(bitmap.pixels.data()));
  const detail::CairoSurfacePtr image(cairo_image_surface_create_for_data(
      data, CAIRO_FORMAT_RGB24, int(bitmap.width), int(bitmap.height), stride));
  if (cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS) {
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_translate(m_cr, a.x, a.y);
    cairo_scale(m_cr, dw / bitmap.width, dh / bitmap.height);
    cairo_set_source_surface(m_cr, image.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(m_cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, m_antialias ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(m_cr, 0, 0, bitmap.width, bitmap.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
  }
}

// --- GraphicsBitmap ----------------------------------------------------------------------

namespace {

const cairo_user_data_key_t PixelsKey{};

// A black image. A large one's pixels are the surface's own, mapped at once, since drawing
// fills them anyway.
detail::CairoSurfacePtr new_image(unsigned width, unsigned height)
{
  constexpr unsigned MaxSide = 32767;  // cairo's limit for image surfaces
  constexpr std::size_t LargeBytes = std::size_t(1) << 20;
  detail::CairoSurfacePtr surface;
  if (width <= MaxSide && height <= MaxSide) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, int(width));
    const std::size_t bytes = stride > 0 ? std::size_t(stride) * height : 0;
    if (bytes < LargeBytes) {
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height)));
    } else if (void* pixels = std::calloc(bytes, 1)) {
      io::prefault(pixels, bytes);
      surface.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                        CAIRO_FORMAT_RGB24, int(width), int(height),
                                                        stride));
      if (cairo_surface_set_user_data(surface.get(), &PixelsKey, pixels, std::free) !=
          CAIRO_STATUS_SUCCESS) {
        surface.reset();  // it must not outlive the pixels
        std::free(pixels);
      }
    }
  }
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw io::Error(io::Translator::tr("Bitmap is too large: %d pixels"),
                    static_cast<long long>(width) * height);
  return surface;
}

}  // namespace

GraphicsBitmap::GraphicsBitmap(const Transform& transform, unsigned width, unsigned height)
    : GraphicsBitmap(new_image(width, height), transform, width, height)
{
}

GraphicsBitmap::GraphicsBitmap(detail::CairoSurfacePtr surface, const Transform& transform,
                               unsigned width, unsigned height)
    : GraphicsDC(cairo_create(surface.get()), transform, true),
      m_surface(std::move(surface)),
      m_width(width),
      m_height(height)
{
}

GraphicsBitmap::~GraphicsBitmap() = default;

gx::Bitmap GraphicsBitmap::get_bitmap() const
{
  cairo_surface_flush(m_surface.get());
  gx::Bitmap bitmap(m_width, m_height);
  if (bitmap.pixels.empty()) return bitmap;  // no rows to copy, and no memory to copy them to
  const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
  const int stride = cairo_image_surface_get_stride(m_surface.get());
  for (unsigned y = 0; y < m_height; ++y) {
    gx::Bitmap::Pixel* row = bitmap.pixels.data() + std::size_t(y) * m_width;
    std::memcpy(row, data + std::size_t(y) * stride, std::size_t(m_width) * 4);
    for (unsigned x = 0; x < m_width; ++x) row[x].reserved = 0;
  }
  return bitmap;
}

}  // namespace gx::gui
