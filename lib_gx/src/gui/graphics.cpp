/*
 * Maps the window back to page coordinates, turns point lists into straight or smooth paths, and
 * holds the screen resolution shared by the whole process. The path functions only issue move_to,
 * line_to and bezier_to calls, so the surface and its caller decide how the path is painted.
 */
#include <gx/gui/graphics.h>

#include <cstddef>

namespace gx::gui {

Transform::Transform(const gx::Point2& size)
    : window{0, 0, size.x, size.y},
      view{0, 0, size.x, size.y},
      ppm{1.0, 1.0},
      zoom(1.0),
      zoom_range{0.1, 10.0}
{
}

gx::Rect Transform::page_bounds(const gx::Point2& translation) const
{
  const double kx = zoom * ppm.x;
  const double ky = zoom * ppm.y;
  // Undoes the view offset, then the scale, then the translation: window.x 0, view.x 100, kx 2 and
  // translation.x 10 give -60. Zoom and ppm must not be zero.
  return {(window.x - view.x) / kx - translation.x, (window.y - view.y) / ky - translation.y,
          window.w / kx, window.h / ky};
}

Graphics::~Graphics() = default;

void add_straight_path(Graphics& g, const gx::Points2& points, bool closed)
{
  const std::size_t n = points.size();
  if (n < 2) return;
  g.move_to(points[0]);
  for (std::size_t i = 1; i < n; ++i) g.line_to(points[i]);
  if (closed && n >= 3) g.line_to(points[0]);
}

namespace {

gx::Point2 mid(const gx::Point2& a, const gx::Point2& b)
{
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// One corner of the spline: from the current point s to e, pulled towards the corner p.
void corner(Graphics& g, const gx::Point2& s, const gx::Point2& p, const gx::Point2& e)
{
  // The quadratic curve with control point p, written as a cubic: from s.x = 0 with p.x = 3 the
  // first control is at 2.
  g.bezier_to({(s.x + 2 * p.x) / 3, (s.y + 2 * p.y) / 3},
              {(e.x + 2 * p.x) / 3, (e.y + 2 * p.y) / 3}, e);
}

}  // namespace

void add_smooth_path(Graphics& g, const gx::Points2& points, bool closed)
{
  const std::size_t n = points.size();
  if (n < 3) return;
  if (closed) {
    // Starting halfway along the closing edge lets the first point be rounded like the others.
    const gx::Point2 start = mid(points[n - 1], points[0]);
    g.move_to(start);
    gx::Point2 s = start;
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const gx::Point2 e = mid(points[k], points[k + 1]);
      corner(g, s, points[k], e);
      s = e;
    }
    corner(g, s, points[n - 1], start);
    return;
  }
  g.move_to(points[0]);
  gx::Point2 s = mid(points[0], points[1]);
  // With its controls on its ends this curve is a straight line, so an open path starts exactly at
  // its first point.
  g.bezier_to(points[0], s, s);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const gx::Point2 e = mid(points[k], points[k + 1]);
    corner(g, s, points[k], e);
    s = e;
  }
  g.bezier_to(s, points[n - 1], points[n - 1]);
}

namespace {
gx::Point2 g_screen_dpi{96.0, 96.0};
}

gx::Point2 get_screen_dpi()
{
  return g_screen_dpi;
}
void set_screen_dpi(const gx::Point2& dpi)
{
  g_screen_dpi = dpi;
}
gx::Point2 get_screen_ppm()
{
  return {g_screen_dpi.x / 25.4, g_screen_dpi.y / 25.4};
}

}  // namespace gx::gui
