#include <gx/gui/recording_graphics.h>

#include <charconv>
#include <cstdio>

#include <gx/fmt/emf.h>
#include <io/encoding.h>

namespace gx::gui {

RecordingGraphics::RecordingGraphics(const gx::Rect& visible)
    : m_visible(visible), m_transform(gx::Point2{0, 0})
{
}

std::string RecordingGraphics::str(double v)
{
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string RecordingGraphics::str(const gx::Point2& p)
{
  return "(" + str(p.x) + ", " + str(p.y) + ")";
}

std::string RecordingGraphics::str(const gx::Points2& points)
{
  std::string s = "[";
  for (std::size_t i = 0; i < points.size(); ++i) s += (i ? ", " : "") + str(points[i]);
  return s + "]";
}

std::string RecordingGraphics::str(const gx::Rect& r)
{
  return str(r.x) + ", " + str(r.y) + ", " + str(r.w) + ", " + str(r.h);
}

std::string RecordingGraphics::str(const gx::Color& c)
{
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c.r(), c.g(), c.b());
  return buffer;
}

std::string RecordingGraphics::str(const gx::Pen& pen)
{
  std::string s = str(pen.color) + ", " + str(pen.width) + ", [";
  for (std::uint32_t i = 0; i < pen.style.count && i < gx::PenStyle::MaxLengths; ++i)
    s += (i ? ", " : "") + str(pen.style.lengths[i]);
  return s + "]";
}

std::string RecordingGraphics::str(const gx::Font& f)
{
  auto flag = [](const char* name, bool on) { return std::string(name) + (on ? "1" : "0"); };
  return str(f.name) + ", " + str(f.size) + ", " + flag("b", f.bold) + " " + flag("i", f.italic) +
         " " + flag("u", f.underline) + " " + flag("s", f.strikeout) + ", " + str(f.color) + ", " +
         std::to_string(f.align.x.mode) + "/" + std::to_string(f.align.y.mode) + ", " +
         std::to_string(f.angle) + ", " + std::to_string(f.script) + ", " +
         std::to_string(f.charset);
}

std::string RecordingGraphics::str(const std::wstring& text)
{
  return "\"" + io::Encoding::wide_to_utf8(text) + "\"";
}

gx::Rect RecordingGraphics::bounds() const
{
  log("bounds()");
  return {m_visible.x - m_translation.x, m_visible.y - m_translation.y, m_visible.w, m_visible.h};
}

void RecordingGraphics::translate(const gx::Point2& offset)
{
  m_translation += offset;
  log("translate" + str(offset));
}

void RecordingGraphics::clip(const gx::Points2& polygon)
{
  log("clip(" + str(polygon) + ")");
}

void RecordingGraphics::set_pen(const gx::Pen& pen)
{
  m_pen = pen;
  log("set_pen(" + str(pen) + ")");
}

void RecordingGraphics::set_brush(const gx::Brush& brush)
{
  m_brush = brush;
  log("set_brush(" + str(brush.color) + ", " + std::to_string(brush.style) + ")");
}

void RecordingGraphics::set_font(const gx::Font& font)
{
  m_font = font;
  log("set_font(" + str(font) + ")");
}

void RecordingGraphics::set_screen_font(const gx::Font& font)
{
  m_font = font;
  log("set_screen_font(" + str(font) + ")");
}

void RecordingGraphics::set_font_color(const gx::Color& color)
{
  log("set_font_color(" + str(color) + ")");
}

void RecordingGraphics::draw_polyline(const gx::Points2& points, bool smooth)
{
  log("draw_polyline(" + str(points) + ", " + (smooth ? "1" : "0") + ")");
}

void RecordingGraphics::draw_line(double x1, double y1, double x2, double y2)
{
  log("draw_line(" + str(x1) + ", " + str(y1) + ", " + str(x2) + ", " + str(y2) + ")");
}

void RecordingGraphics::draw_rect(const gx::Rect& rect)
{
  log("draw_rect(" + str(rect) + ")");
}

void RecordingGraphics::draw_polygon(const gx::Points2& points, bool smooth)
{
  log("draw_polygon(" + str(points) + ", " + (smooth ? "1" : "0") + ")");
}

void RecordingGraphics::draw_ellipse(const gx::Rect& rect)
{
  log("draw_ellipse(" + str(rect) + ")");
}

void RecordingGraphics::draw_text(const std::wstring& text, const gx::Point2& anchor)
{
  log("draw_text(" + str(text) + ", " + str(anchor) + ")");
}

void RecordingGraphics::draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect)
{
  const auto f = emf.frame();
  log("draw_metafile(emf " + std::to_string(std::int64_t(f.right) - f.left) + "x" +
      std::to_string(std::int64_t(f.bottom) - f.top) + ", " + str(rect) + ")");
}

void RecordingGraphics::draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect)
{
  log("draw_bitmap(" + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) + ", " +
      str(rect) + ")");
}

void RecordingGraphics::move_to(const gx::Point2& point)
{
  log("move_to" + str(point));
}

void RecordingGraphics::line_to(const gx::Point2& point)
{
  log("line_to" + str(point));
}

void RecordingGraphics::bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end)
{
  log("bezier_to(" + str(c1) + ", " + str(c2) + ", " + str(end) + ")");
}

gx::Point2 RecordingGraphics::measure(const std::wstring& text) const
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
  for (const auto& line : m_calls) s += line + "\n";
  return s;
}

std::size_t RecordingGraphics::count(std::string_view name) const
{
  std::size_t n = 0;
  for (const auto& line : m_calls)
    if (line.compare(0, line.find('('), name) == 0) ++n;
  return n;
}

std::vector<std::string> RecordingGraphics::drawing() const
{
  std::vector<std::string> lines;
  for (const auto& line : m_calls) {
    const std::string_view name = std::string_view(line).substr(0, line.find('('));
    if (name != "bounds" && name != "measure" && name != "transform") lines.push_back(line);
  }
  return lines;
}

}  // namespace gx::gui
