#pragma once

#include <gx/shape2/visitor.h>

namespace gx::gui {
class Graphics;

namespace Render {
// Draws a shape tree with every point p at offset + scale · p (per axis). The surface keeps
// the pen, brush and font last set; an empty group sets nothing.
void shape(Graphics& graphics, const gx::shape2::Shape& shape, const gx::Point2& offset,
           const gx::Point2& scale);
}  // namespace Render
}  // namespace gx::gui

namespace gx::shape2 {

// Draws shapes onto a surface, mapping a shape point p to
// (offset_x + scale_x · p.x, offset_y + scale_y · p.y). Members are painted in order, so
// later ones cover earlier ones. Texts keep their point size; only the anchor is mapped.
// Lives on the stack of one drawing call; GUI thread only (polylines share one buffer).
class RenderVisitor : public ConstVisitor {
 public:
  RenderVisitor(gx::gui::Graphics& graphics, double offset_x, double offset_y, double scale_x,
                double scale_y)
      : graphics(graphics),
        offset_x(offset_x),
        offset_y(offset_y),
        scale_x(scale_x),
        scale_y(scale_y)
  {
  }

  void polyline(const Polyline& shape) override;
  void text(const Text& shape) override;
  void rect(const Rect& shape) override;
  void ellipse(const Ellipse& shape) override;
  void arrow(const Arrow& shape) override;
  void group(const Group& shape) override;

  gx::gui::Graphics& graphics;
  double offset_x;
  double offset_y;
  double scale_x;
  double scale_y;

 private:
  double X(double x) const { return offset_x + scale_x * x; }
  double Y(double y) const { return offset_y + scale_y * y; }
  gx::Point2 map(const gx::Point2& p) const { return {X(p.x), Y(p.y)}; }
  gx::Rect map(const gx::Rect& r) const
  {
    return {X(r.x), Y(r.y), X(r.x + r.w) - X(r.x), Y(r.y + r.h) - Y(r.y)};
  }
};

}  // namespace gx::shape2
