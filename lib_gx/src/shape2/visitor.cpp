#include <gx/shape2/visitor.h>

namespace gx::shape2 {

void SimpleVisitor::group(Group& shape)
{
  for (const auto& member : shape) member->accept(*this);
}

void ConstSimpleVisitor::group(const Group& shape)
{
  for (const auto& member : shape) static_cast<const Shape&>(*member).accept(*this);
}

void TransformVisitor::polyline(Polyline& shape)
{
  gx::Points2 mapped;
  mapped.reserve(shape.points().size());
  for (const auto& p : shape.points()) mapped.push_back(map(p));
  shape.set_points(mapped);
}

void TransformVisitor::text(Text& shape)
{
  shape.position = map(shape.position);
  shape.calc_bounds();
}

void TransformVisitor::rect_shape(RectShape& shape)
{
  const gx::Rect& b = shape.bounds();
  shape._set_bounds(
      {scale_x * b.x + offset_x, scale_y * b.y + offset_y, scale_x * b.w, scale_y * b.h});
}

void TransformVisitor::rect(Rect& shape)
{
  rect_shape(shape);
}
void TransformVisitor::ellipse(Ellipse& shape)
{
  rect_shape(shape);
}

void TransformVisitor::arrow(Arrow& shape)
{
  shape.start = map(shape.start);
  shape.stop = map(shape.stop);
  shape.calc_bounds();
}

void TransformVisitor::group(Group& shape)
{
  for (const auto& member : shape) member->accept(*this);
}

void FontVisitor::text(Text& shape)
{
  shape.font = font;
  shape.calc_bounds();
}

}  // namespace gx::shape2
