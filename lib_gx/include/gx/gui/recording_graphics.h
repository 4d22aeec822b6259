#pragma once
// A surface that draws nothing and logs every call with its arguments, one line per call,
// so rendering code can be tested exactly and without a display. Numbers are written in
// their shortest exact form, colours as RRGGBB (red first), texts as UTF-8:
//   set_pen(FF0000, 0.5, [3, 2])      set_brush(00FF00, 0)
//   set_font("Arial", 12, b0 i0 u0 s0, 000000, 1/1, 0, 0, 204)
//   draw_line(1, 2, 3, 4)             draw_rect(0, 0, 10, 5)
//   draw_polyline([(0, 0), (1, 1)], 0)  draw_text("Page 1", (5, 2.5))
//   draw_metafile(emf 2000x1000, -5, 0, 10, 5)  draw_bitmap(2x1, 0, 0, 1, 1)
//   move_to(0, 0)  line_to(1, 1)  bezier_to((0, 0), (1, 1), (2, 2))  clip([])
//   translate(1, 2)  bounds()  measure("ab")  transform()  set_screen_font(...)

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gx/gui/graphics.h>

namespace gx::gui {

class RecordingGraphics : public ScreenGraphics {
 public:
  // `visible` is what bounds() returns (translation applied).
  explicit RecordingGraphics(const gx::Rect& visible = {0, 0, 1000, 1000});

  gx::Rect bounds() const override;
  void translate(const gx::Point2& offset) override;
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
  // A fixed size: char_width mm per character, line_height mm high (see set_measure).
  gx::Point2 measure(const std::wstring& text) const override;
  Transform& transform() override;

  void set_measure(double char_width, double line_height);

  // The log, oldest call first.
  const std::vector<std::string>& calls() const { return m_calls; }
  // Every call on its own line, each line ending in '\n'.
  std::string text() const;
  // Calls whose name (the text before '(') is `name`.
  std::size_t count(std::string_view name) const;
  // Calls other than the queries bounds(), measure() and transform(), for comparing
  // what was drawn.
  std::vector<std::string> drawing() const;
  void clear() { m_calls.clear(); }

  // The state the calls left: translation, pen, brush and font.
  const gx::Point2& translation() const { return m_translation; }
  const gx::Pen& pen() const { return m_pen; }
  const gx::Brush& brush() const { return m_brush; }
  const gx::Font& font() const { return m_font; }

  // Text forms used in the log, for building expected lines in tests.
  static std::string str(double v);
  static std::string str(const gx::Point2& p);
  static std::string str(const gx::Points2& points);
  static std::string str(const gx::Rect& r);  // "x, y, w, h"
  static std::string str(const gx::Color& c);
  static std::string str(const gx::Pen& pen);
  static std::string str(const gx::Font& font);
  static std::string str(const std::wstring& text);  // quoted UTF-8

 private:
  void log(std::string line) const { m_calls.push_back(std::move(line)); }

  mutable std::vector<std::string> m_calls;
  gx::Rect m_visible;
  Transform m_transform;
  gx::Point2 m_translation{0, 0};
  gx::Pen m_pen;
  gx::Brush m_brush;
  gx::Font m_font;
  double m_char_width = 2.0;
  double m_line_height = 4.0;
};

}  // namespace gx::gui
