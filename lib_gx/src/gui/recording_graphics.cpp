#include <gx/gui/recording_graphics.h>

#include <charconv>
#include <cstdio>

#include <gx/fmt/emf.h>
#include <io/encoding.h>

namespace gx::gui {

RecordingGraphics::RecordingGraphics(gx::Rect const& visible)
    : m_visible(visible), m_transform(gx::Point2{0, 0})
{
}

std::string RecordingGraphics::str(double v)
{
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string RecordingGraphics::str(gx::Point2 const& p)
{
  return "(" + str(p.x) + ", " + str(p.y) + ")";
}

std::string RecordingGraphics::str(gx::Points2 const& points)
{
  std::string s = "[";
  for (std::size_t i = 0; i < points.size(); ++i) s += (i ? ", " : "") + str(points[i]);
  return s + "]";
}

std::string RecordingGraphics::str(gx::Rect const& r)
{
  return str(r.x) + ", " + str(r.y) + ", " + str(r.w) + ", " + str(r.h);
}

std::string RecordingGraphics::str(gx::Color const& c)
{
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r(), c.g(), c.b());
  return buffer;
}

std::string RecordingGraphics::str(gx::Pen const& pen)
{
  std::string s = str(pen.color) + ", " + str(pen.width) + ", [";
  for (std::uint32_t i = 0; i < pen.style.count && i < gx::PenStyle::MaxLengths; ++i)
    s += (i ? ", " : "") + str(pen.style.lengths[i]);
  return s + "]";
}

std::string RecordingGraphics::str(gx::Font const& f)
{
  auto flag = [](char const* name, bool on) { return std::string(name) + (on ? "1" : "0"); };
  return str(f.name) + ", " + str(f.size) + ", " + flag("b", f.bold) + " " + flag("i", f.italic) +
         " " + flag("u", f.underline) + " " + flag("s", f.strikeout) + ", " + str(f.color) + ", " +
         std::to_string(f.align.x.mode) + "/" + std::to_string(f.align.y.mode) + ", " +
         std::to_string(f.angle) + ", " + std::to_string(f.script) + ", " +
         std::to_string(f.charset);
}

std::string RecordingGraphics::str(std::wstring const& text)
{
  return "\"" + io::Encoding::wide_to_utf8(text) + "\"";
}

gx::Rect RecordingGraphics::bounds() const
{
  log("bounds()");
  return {m_visible.x - m_translation.x, m_visible.y - m_translation.y, m_visible.w, m_visible.h};
}

void RecordingGraphics::translate(gx::Point2 const& offset)
{
  m_translation += offset;
  log("translate" + str(offset));
}

void RecordingGraphics::clip(gx::Points2 const& polygon)
{
  log("clip(" + str(polygon) + ")");
}

void RecordingGraphics::set_pen(gx::Pen const& pen)
{
  m_pen = pen;
  log("set_pen(" + str(pen) + ")");
}

void RecordingGraphics::set_brush(gx::Brush const& brush)
{
  m_brush = brush;
  log("set_brush(" + str(brush.color) + ", " + std::to_string(brush.style) + ")");
}

void RecordingGraphics::set_font(gx::Font const& font)
{
  m_font = font;
  m_font_color = font.color;
  log("set_font(" + str(font) + ")");
}

void RecordingGraphics::set_screen_font(gx::Font const& font)
{
  m_font = font;
  m_font_color = font.color;
  log("set_screen_font(" + str(font) + ")");
}

void RecordingGraphics::set_font_color(gx::Color const& color)
{
  m_font_color = color;
  log("set_font_color(" + str(color) + ")");
}

void RecordingGraphics::draw_polyline(gx::Points2 const& points, bool smooth)
{
  log("draw_polyline(" + str(points) + ", " + (smooth ? "1" : "0") + ")");
}

void RecordingGraphics::draw_line(double x1, double y1, double x2, double y2)
{
  log("draw_line(" + str(x1) + ", " + str(y1) + ", " + str(x2) + ", " + str(y2) + ")");
}

void RecordingGraphics::draw_rect(gx::Rect const& rect)
{
  log("draw_rect(" + str(rect) + ")");
}

void RecordingGraphics::draw_polygon(gx::Points2 const& points, bool smooth)
{
  log("draw_polygon(" + str(points) + ", " + (smooth ? "1" : "0") + ")");
}

void RecordingGraphics::draw_ellipse(gx::Rect const& rect)
{
  log("draw_ellipse(" + str(rect) + ")");
}

void RecordingGraphics::draw_text(std::wstring const& text, gx::Point2 const& anchor)
{
  log("draw_text(" + str(text) + ", " + str(anchor) + ")");
}

void RecordingGraphics::draw_metafile(gx::fmt::Emf const& emf, gx::Rect const& rect)
{
  auto const f = emf.frame();
  log("draw_metafile(emf " + std::to_string(std::int64_t(f.right) - f.left) + "x" +
      std::to_string(std::int64_t(f.bottom) - f.top) + ", " + str(rect) + ")");
}

void RecordingGraphics::draw_bitmap(gx::Bitmap const& bitmap, gx::Rect const& rect)
{
  log("draw_bitmap(" + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) + ", " +
      str(rect) + ")");
}

void RecordingGraphics::move_to(gx::Point2 const& point)
{
  log("move_to" + str(point));
}

void RecordingGraphics::line_to(gx::Point2 const& point)
{
  log("line_to" + str(point));
}

void RecordingGraphics::bezier_to(gx::Point2 const& c1, gx::Point2 const& c2, gx::Point2 const& end)
{
  log("bezier_to(" + str(c1) + ", " + str(c2) + ", " + str(end) + ")");
}

gx::Point2 RecordingGraphics::measure(std::wstring const& text) const
{
  log("measure(" + str(text) + ")");
  return {m_char_width * double(text.size()), m_line_height};
}

Transform& RecordingGraphics::transform()
{
  log("transform()");
  return m_transform;
}

void RecordingGraphics::set_measure(double char_width, double line_height)
{
  m_char_width = char_width;
  m_line_height = line_height;
}

std::string RecordingGraphics::text() const
{
  std::string s;
  for (auto const& line : m_calls) s += line + "\n";
  return s;
}

std::size_t RecordingGraphics::count(std::string_view name) const
{
  std::size_t n = 0;
  for (auto const& line : m_calls)
    if (line.compare(0, line.find('('), name) == 0) ++n;
  return n;
}

std::vector<std::string> RecordingGraphics::drawing() const
{
  std::vector<std::string> lines;
  for (auto const& line : m_calls) {
    std::string_view const name = std::string_view(line).substr(0, line.find('('));
    if (name != "bounds" && name != "measure" && name != "transform") lines.push_back(line);
  }
  return lines;
}

}  // namespace gx::gui
