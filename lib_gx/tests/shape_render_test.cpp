#include <gx/gui/graphics_dc.h>
#include <gx/gui/recording_graphics.h>
#include <gx/gui/render.h>
#include <gx/shape2/render_visitor.h>
#include <gx/shape2/shape.h>

#include <gx/gui/cairo_ptr.h>
#include "shape_samples.h"

#include <testing/testdata.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gx::shape2;
using gx::gui::RecordingGraphics;

using namespace shape_samples;

std::string pen(const gx::Pen& p)
{
  return "set_pen(" + RecordingGraphics::str(p) + ")";
}
std::string brush(const gx::Brush& b)
{
  return "set_brush(" + RecordingGraphics::str(b.color) + ", " + std::to_string(b.style) + ")";
}
std::string call(const char* name, const std::string& args)
{
  return std::string(name) + "(" + args + ")";
}

std::vector<std::string> drawn(const Shape& shape, gx::Point2 offset, gx::Point2 scale)
{
  RecordingGraphics g;
  gx::gui::Render::shape(g, shape, offset, scale);
  return g.drawing();
}

TEST(ShapeRender, EveryKindAtUnitScale)
{
  Group g;
  g.push_back(std::make_unique<Rect>(gx::Rect{1, 2, 3, 4}, red, green));
  g.push_back(std::make_unique<Ellipse>(gx::Rect{5, 6, 7, 8}, dashed, no_brush));
  g.push_back(
      std::make_unique<Polyline>(gx::Points2{{0, 0}, {4, 0}, {2, 3}}, true, true, red, no_brush));
  g.push_back(
      std::make_unique<Polyline>(gx::Points2{{0, 0}, {4, 0}, {2, 3}}, false, false, dashed, green));
  gx::Font font;
  font.size = 20;
  g.push_back(std::make_unique<Text>(gx::Point2{3, 4}, L"Песок", font));
  g.push_back(
      std::make_unique<Arrow>(gx::Point2{0, 0}, gx::Point2{10, 0}, red, gx::ArrowEnd{3, 1, true}));

  RecordingGraphics head;  // the arrow's head as the shared arrow drawing makes it
  gx::gui::Render::arrow_end(head, {0, 0}, {10, 0}, gx::ArrowEnd{3, 1, true});

  std::vector<std::string> expected{
      pen(red),
      brush(green),
      call("draw_rect", "1, 2, 3, 4"),
      pen(dashed),
      brush(no_brush),
      call("draw_ellipse", "5, 6, 7, 8"),
      pen(red),
      brush(no_brush),  // a closed polyline is filled with its brush, even an empty one
      call("draw_polygon", RecordingGraphics::str(gx::Points2{{0, 0}, {4, 0}, {2, 3}}) + ", 1"),
      pen(dashed),  // an open one sets no brush and is never filled
      call("draw_polyline", RecordingGraphics::str(gx::Points2{{0, 0}, {4, 0}, {2, 3}}) + ", 0"),
      "set_font(" + RecordingGraphics::str(font) + ")",
      call("draw_text", RecordingGraphics::str(std::wstring(L"Песок")) + ", (3, 4)"),
      pen(red),
      brush(no_brush),  // an arrow's brush is always empty
  };
  for (const auto& line : head.drawing()) expected.push_back(line);
  const auto calls = drawn(g, {0, 0}, {1, 1});
  // set_font may log the text colour as well; compare without it.
  std::vector<std::string> without_colour;
  for (const auto& c : calls)
    if (c.rfind("set_font_color(", 0) != 0) without_colour.push_back(c);
  EXPECT_EQ(without_colour, expected);
}

TEST(ShapeRender, OffsetAndScale)
{
  struct Case {
    const char* what;
    gx::Point2 offset, scale;
    std::string rect;
  };
  const Case cases[] = {
      {"identity", {0, 0}, {1, 1}, "draw_rect(1, 2, 3, 4)"},
      {"scaled and moved", {10, 20}, {2, 3}, "draw_rect(12, 26, 6, 12)"},
      {"mirrored: negative size", {0, 0}, {-1, -2}, "draw_rect(-1, -4, -3, -8)"},
  };
  for (const auto& c : cases) {
    Rect r({1, 2, 3, 4}, red, green);
    const auto calls = drawn(r, c.offset, c.scale);
    ASSERT_EQ(calls.size(), 3u) << c.what;
    EXPECT_EQ(calls[2], c.rect) << c.what;
  }

  // A text keeps its point size; only the anchor is mapped.
  gx::Font font;
  Text text({3, 4}, L"x", font);
  RecordingGraphics g;
  gx::gui::Render::shape(g, text, {1, 1}, {2, 2});
  EXPECT_EQ(g.font().size, 12);
  EXPECT_EQ(g.drawing().back(), "draw_text(\"x\", (7, 9))");

  EXPECT_TRUE(drawn(Group(), {0, 0}, {1, 1}).empty()) << "an empty group sets nothing";
}

// Records where the point list handed to draw_polyline lives.
class BufferProbe : public RecordingGraphics {
 public:
  void draw_polyline(const gx::Points2& points, bool smooth) override
  {
    lists.push_back(&points);
    datas.push_back(points.data());
    sizes.push_back(points.size());
    RecordingGraphics::draw_polyline(points, smooth);
  }
  std::vector<const gx::Points2*> lists;
  std::vector<const gx::Point2*> datas;
  std::vector<std::size_t> sizes;
};

TEST(ShapeRender, PolylinesShareOneBuffer)
{
  gx::Points2 ten;
  for (int i = 0; i < 10; ++i) ten.push_back({double(i), double(i * i)});
  Group g;
  g.push_back(
      std::make_unique<Polyline>(gx::Points2{{0, 0}, {1, 1}, {2, 0}}, false, false, red, no_brush));
  g.push_back(std::make_unique<Polyline>(ten, false, false, red, no_brush));
  g.push_back(
      std::make_unique<Polyline>(gx::Points2{{5, 5}, {6, 6}, {7, 5}}, false, false, red, no_brush));
  BufferProbe probe;
  gx::gui::Render::shape(probe, g, {0, 0}, {1, 1});
  ASSERT_EQ(probe.lists.size(), 3u);
  EXPECT_EQ(probe.lists[0], probe.lists[1]);
  EXPECT_EQ(probe.lists[1], probe.lists[2]);
  EXPECT_EQ(probe.sizes, (std::vector<std::size_t>{3, 10, 3}));
  EXPECT_EQ(probe.datas[1], probe.datas[2])
      << "a shorter list after a longer one reallocates nothing";
  EXPECT_EQ(probe.drawing()[3], "draw_polyline(" + RecordingGraphics::str(ten) + ", 0)");
}

// The picture that scripts/make_shape_reference.py draws by the same pixel rules.
Group reference_picture()
{
  const gx::Pen none{gx::Color(0), 0, gx::Pen::Transparent};
  const gx::Pen hair{gx::Color(0, 0, 0), 0, gx::Pen::Solid};
  Group g;
  g.push_back(
      std::make_unique<Rect>(gx::Rect{0, 0, 60, 45}, none, gx::Brush{gx::Color(255, 255, 255), 0}));
  g.push_back(
      std::make_unique<Rect>(gx::Rect{5, 5, 20, 10}, none, gx::Brush{gx::Color(255, 0, 0), 0}));
  g.push_back(std::make_unique<Polyline>(gx::Points2{{30.3, 5.2}, {50.6, 7.6}, {40.2, 20.4}}, true,
                                         false, none, gx::Brush{gx::Color(0, 160, 0), 0}));
  g.push_back(
      std::make_unique<Ellipse>(gx::Rect{5, 20, 20, 15}, none, gx::Brush{gx::Color(0, 0, 255), 0}));
  // Covers part of the ellipse: later members paint over earlier ones.
  g.push_back(
      std::make_unique<Rect>(gx::Rect{18, 30, 10, 10}, none, gx::Brush{gx::Color(255, 200, 0), 0}));
  g.push_back(std::make_unique<Polyline>(gx::Point2{30, 30}, gx::Point2{55, 30}, hair));
  g.push_back(std::make_unique<Polyline>(gx::Point2{45, 25}, gx::Point2{45, 42}, hair));
  return g;
}

TEST(ShapeRender, PictureMatchesReference)
{
  const std::string path = std::string(KERRIN_SOURCE_DIR) + "/lib_gx/tests/fixtures/shapes.png";
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  gx::gui::detail::CairoSurfacePtr reference(png);
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << path;
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);

  gx::gui::Transform transform({double(width), double(height)});
  transform.ppm = {96 / 25.4, 96 / 25.4};
  gx::gui::GraphicsBitmap bitmap(transform, unsigned(width), unsigned(height));
  bitmap.set_antialias(false);
  gx::gui::Render::shape(bitmap, reference_picture(), {0, 0}, {1, 1});
  const gx::Bitmap drawn = bitmap.get_bitmap();

  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto* p = data + y * stride + x * 4;  // B, G, R, A in memory
      const auto& q = drawn.get_pixel(unsigned(x), unsigned(y));
      if (p[0] != q.b || p[1] != q.g || p[2] != q.r) ++differing;
    }
  }
  // Only where the curve of the ellipse passes through a pixel centre may the two rules
  // differ; a missing, shifted or wrongly ordered shape differs by hundreds of pixels.
  EXPECT_LE(differing, 12) << "pixels differing from " << path;
}

}  // namespace
