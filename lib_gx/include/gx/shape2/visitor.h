#pragma once

#include <gx/shape2/shape.h>

// Double dispatch over the shape kinds. Both accept operations of a kind call the same
// operation of a visitor; the simple visitors fall back from a kind to its base class, so a
// subclass overrides only the level it cares about.
namespace gx::shape2 {

class Visitor {
 public:
  virtual ~Visitor() = default;
  virtual void polyline(Polyline& shape) = 0;
  virtual void text(Text& shape) = 0;
  virtual void rect(Rect& shape) = 0;
  virtual void ellipse(Ellipse& shape) = 0;
  virtual void arrow(Arrow& shape) = 0;
  virtual void group(Group& shape) = 0;
};

class ConstVisitor {
 public:
  virtual ~ConstVisitor() = default;
  virtual void polyline(const Polyline& shape) = 0;
  virtual void text(const Text& shape) = 0;
  virtual void rect(const Rect& shape) = 0;
  virtual void ellipse(const Ellipse& shape) = 0;
  virtual void arrow(const Arrow& shape) = 0;
  virtual void group(const Group& shape) = 0;
};

// Defaults: polyline and arrow → line_shape; rect and ellipse → rect_shape → line_shape;
// text → shape; line_shape → shape; shape does nothing; group visits every member in order.
class SimpleVisitor : public Visitor {
 public:
  void polyline(Polyline& shape) override { line_shape(shape); }
  void text(Text& shape) override { this->shape(shape); }
  void rect(Rect& shape) override { rect_shape(shape); }
  void ellipse(Ellipse& shape) override { rect_shape(shape); }
  void arrow(Arrow& shape) override { line_shape(shape); }
  void group(Group& shape) override;
  virtual void rect_shape(RectShape& shape) { line_shape(shape); }
  virtual void line_shape(LineShape& shape) { this->shape(shape); }
  virtual void shape(Shape&) {}
};

class ConstSimpleVisitor : public ConstVisitor {
 public:
  void polyline(const Polyline& shape) override { line_shape(shape); }
  void text(const Text& shape) override { this->shape(shape); }
  void rect(const Rect& shape) override { rect_shape(shape); }
  void ellipse(const Ellipse& shape) override { rect_shape(shape); }
  void arrow(const Arrow& shape) override { line_shape(shape); }
  void group(const Group& shape) override;
  virtual void rect_shape(const RectShape& shape) { line_shape(shape); }
  virtual void line_shape(const LineShape& shape) { this->shape(shape); }
  virtual void shape(const Shape&) {}
};

// Maps every point (x, y) to (scale_x · x + offset_x, scale_y · y + offset_y). Texts move
// only their anchor: font sizes do not scale.
class TransformVisitor : public Visitor {
 public:
  TransformVisitor(double offset_x, double offset_y, double scale_x, double scale_y)
      : offset_x(offset_x), offset_y(offset_y), scale_x(scale_x), scale_y(scale_y)
  {
  }
  void polyline(Polyline& shape) override;
  void text(Text& shape) override;
  void rect(Rect& shape) override;
  void ellipse(Ellipse& shape) override;
  void arrow(Arrow& shape) override;
  void group(Group& shape) override;

  gx::Point2 map(const gx::Point2& p) const
  {
    return {scale_x * p.x + offset_x, scale_y * p.y + offset_y};
  }

  double offset_x;
  double offset_y;
  double scale_x;
  double scale_y;

 private:
  void rect_shape(RectShape& shape);
};

// Replaces the whole pen of every line shape; texts keep theirs. Groups pass it on only with
// into_groups.
class PenVisitor : public SimpleVisitor {
 public:
  PenVisitor(const gx::Pen& pen, bool into_groups) : pen(pen), into_groups(into_groups) {}
  void line_shape(LineShape& shape) override { shape.pen = pen; }
  void group(Group& shape) override
  {
    if (into_groups) SimpleVisitor::group(shape);
  }

  gx::Pen pen;
  bool into_groups;
};

// Replaces the whole font of every text; other kinds are untouched. Groups pass it on only
// with into_groups.
class FontVisitor : public SimpleVisitor {
 public:
  FontVisitor(const gx::Font& font, bool into_groups) : font(font), into_groups(into_groups) {}
  void text(Text& shape) override;
  void group(Group& shape) override
  {
    if (into_groups) SimpleVisitor::group(shape);
  }

  gx::Font font;
  bool into_groups;
};

}  // namespace gx::shape2
