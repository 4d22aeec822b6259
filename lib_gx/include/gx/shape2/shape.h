#pragma once

#include <gx/core/arrow_end.h>
#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>

#include <memory>
#include <string>
#include <vector>

// Free vector graphics in page millimetres: trees of polylines, rectangles, ellipses, texts
// and arrows held by groups. Every shape keeps its bounds current, and a change climbs to
// the root group, so a picture's bounds can be read at any time without a layout pass.
namespace gx::shape2 {

class Group;
class Visitor;
class ConstVisitor;

class Shape {
 public:
  virtual ~Shape() = default;
  virtual void accept(Visitor& visitor) = 0;
  virtual void accept(ConstVisitor& visitor) const = 0;
  // A deep copy that belongs to no group.
  virtual std::unique_ptr<Shape> clone() const = 0;

  // The group holding this shape, null outside a group. Not owning.
  Group* parent() const { return m_parent; }
  const gx::Rect& bounds() const { return m_bounds; }

  // Stores the bounds and makes the enclosing groups recompute theirs up to the root.
  // Call after changing a rectangle or an ellipse.
  void _set_bounds(const gx::Rect& bounds);

 protected:
  Shape() = default;
  // A copy belongs to no group until a group takes it.
  Shape(const Shape& other) : m_bounds(other.m_bounds) {}
  // Assigning would bypass the parent's bounds; shapes are copied only through clone.
  Shape& operator=(const Shape&) = delete;

 private:
  friend class Group;
  Group* m_parent = nullptr;
  gx::Rect m_bounds{0, 0, 0, 0};
};

// A shape drawn with a pen and, where it encloses an area, filled with a brush.
class LineShape : public Shape {
 public:
  gx::Pen pen;
  gx::Brush brush;

 protected:
  LineShape(const gx::Pen& pen, const gx::Brush& brush) : pen(pen), brush(brush) {}
};

// A line shape whose bounds are its geometry.
class RectShape : public LineShape {
 protected:
  RectShape(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush);
};

class Rect : public RectShape {
 public:
  Rect(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush)
      : RectShape(rect, pen, brush)
  {
  }
  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;
};

// The ellipse inscribed in the bounds.
class Ellipse : public RectShape {
 public:
  Ellipse(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush)
      : RectShape(rect, pen, brush)
  {
  }
  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;
};

class Polyline : public LineShape {
 public:
  // The flags are kept as given, whatever the number of points.
  Polyline(const gx::Points2& points, bool closed, bool curved, const gx::Pen& pen,
           const gx::Brush& brush);
  // An open segment from a to b with no fill.
  Polyline(const gx::Point2& a, const gx::Point2& b, const gx::Pen& pen);
  // The closed outline of the rectangle; its bounds are the rectangle itself.
  Polyline(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush);

  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;
  // Closed: the point lies inside (the tolerance plays no part). Open: the point lies on a
  // segment within the squared tolerance; no closing segment is tested.
  virtual bool hit_test(const gx::Point2& point, double tolerance) const;

  const gx::Points2& points() const { return m_points; }
  // Replaces the points and the bounds; fewer than 3 points clear closed and curved.
  void set_points(const gx::Points2& points);

  // Index of the first vertex whose x and y each lie strictly within the tolerance; −1 when
  // none does.
  int hit_test_vertex(const gx::Point2& point, double tolerance) const;
  // Index of the first segment within the squared tolerance: i for (p[i], p[i + 1]); the
  // closing segment of a closed polyline comes last as n − 1. −1 when none is hit.
  int hit_test_segment(const gx::Point2& point, double tolerance) const;

  bool closed;
  bool curved;  // drawn as a smoothed curve

 private:
  gx::Points2 m_points;
};

// A shaft from start to stop with a head at stop. Never filled.
class Arrow : public LineShape {
 public:
  Arrow(const gx::Point2& start, const gx::Point2& stop, const gx::Pen& pen,
        const gx::ArrowEnd& head);

  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;
  // The point lies on the shaft within the squared tolerance.
  virtual bool hit_test(const gx::Point2& point, double tolerance) const;

  // Recomputes the bounds; call after changing start or stop.
  void calc_bounds();

  gx::Point2 start;
  gx::Point2 stop;
  gx::ArrowEnd head;
};

// One line of text anchored at a position by the font's alignment and turned by its angle.
class Text : public Shape {
 public:
  Text(const gx::Point2& position, const std::wstring& text, const gx::Font& font);

  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;

  // Measures the text and recomputes the bounds; call after changing any field.
  void calc_bounds();

  gx::Point2 position;
  std::wstring text;
  gx::Font font;
};

// An ordered, owning sequence of shapes. Member order is drawing order: the first member is
// drawn first, at the bottom. Each change of the sequence recomputes the bounds of the
// whole group and climbs to the root.
class Group : public Shape {
 public:
  using Members = std::vector<std::unique_ptr<Shape>>;
  using const_iterator = Members::const_iterator;

  // No members and zero bounds until the bounds are first computed.
  Group() = default;
  // A deep copy of the members, in order, belonging to no group.
  Group(const Group& other);
  Group& operator=(const Group& other)
  {
    assign(other);
    return *this;
  }
  // Destroys the members in order.
  ~Group() override;

  void accept(Visitor& visitor) override;
  void accept(ConstVisitor& visitor) const override;
  std::unique_ptr<Shape> clone() const override;

  const Members& members() const { return m_members; }
  const_iterator begin() const { return m_members.begin(); }
  const_iterator end() const { return m_members.end(); }
  std::size_t size() const { return m_members.size(); }
  bool empty() const { return m_members.empty(); }

  // Appends a shape (never null) and takes it over; should growing fail, the shape is
  // destroyed and the group stays as it was.
  void push_back(std::unique_ptr<Shape> shape);
  // Inserts a shape (never null) in front of `before`, or at the end when `before` is null or
  // not a member.
  void insert(std::unique_ptr<Shape> shape, const Shape* before);
  // Removes a member without destroying it and hands it back to the caller.
  std::unique_ptr<Shape> extract(Shape& shape);
  // Position of a member, end() when the shape is not a member.
  const_iterator find(const Shape& shape) const;

  // One step towards the top (up) or the bottom (down) of the drawing order; false, with
  // nothing changed, for a non-member or a member already at that end.
  bool move_up(Shape& shape);
  bool move_down(Shape& shape);

  void calc_bounds();
  // Replaces the members by copies of the other group's.
  void assign(const Group& other);
  // Moves and scales the members so the group's bounds become the target. An axis on which
  // the bounds have no finite, non-zero extent keeps its scale and is only moved; a group
  // without bounds is left alone.
  void transform_to(const gx::Rect& target);

 private:
  void adopt(Shape& shape) { shape.m_parent = this; }
  Members m_members;
};

// Shifts a shape by delta.
void move(Shape& shape, const gx::Point2& delta);
// Gives every line shape the pen; members of groups only when into_groups is set.
void set_pen(Shape& shape, const gx::Pen& pen, bool into_groups);
// Gives every text the font; members of groups only when into_groups is set.
void set_font(Shape& shape, const gx::Font& font, bool into_groups);

}  // namespace gx::shape2
