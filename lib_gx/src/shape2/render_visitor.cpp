#include <gx/gui/graphics.h>
#include <gx/gui/render.h>
#include <gx/shape2/render_visitor.h>

namespace gx::shape2 {

namespace {

// Mapped polyline points: one list for the life of the process, so drawing
// allocates only for a polyline longer than any drawn before. Drawing runs on
// the GUI thread only.
gx::Points2& mapped_points()
{
  static gx::Points2 buffer;
  return buffer;
}

}  // namespace

void RenderVisitor::polyline(const Polyline& shape)
{
  graphics.set_pen(shape.pen);
  if (shape.closed) graphics.set_brush(shape.brush);
  gx::Points2& points = mapped_points();
  const gx::Points2& source = shape.points();
  points.resize(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) points[i] = map(source[i]);
  if (shape.closed)
    graphics.draw_polygon(points, shape.curved);
  else
    graphics.draw_polyline(points, shape.curved);
}

void RenderVisitor::text(const Text& shape)
{
  graphics.set_font(shape.font);
  graphics.draw_text(shape.text, map(shape.position));
}

void RenderVisitor::rect(const Rect& shape)
{
  graphics.set_pen(shape.pen);
  graphics.set_brush(shape.brush);
  graphics.draw_rect(map(shape.bounds()));
}

void RenderVisitor::ellipse(const Ellipse& shape)
{
  graphics.set_pen(shape.pen);
  graphics.set_brush(shape.brush);
  graphics.draw_ellipse(map(shape.bounds()));
}

void RenderVisitor::arrow(const Arrow& shape)
{
  graphics.set_pen(shape.pen);
  graphics.set_brush(shape.brush);
  gx::gui::Render::arrow_end(graphics, map(shape.start), map(shape.stop), shape.head);
}

void RenderVisitor::group(const Group& shape)
{
  for (const auto& member : shape) static_cast<const Shape&>(*member).accept(*this);
}

}  // namespace gx::shape2

namespace gx::gui {

void Render::shape(Graphics& graphics, const gx::shape2::Shape& shape, const gx::Point2& offset,
                   const gx::Point2& scale)
{
  gx::shape2::RenderVisitor visitor(graphics, offset.x, offset.y, scale.x, scale.y);
  shape.accept(visitor);
}

}  // namespace gx::gui
