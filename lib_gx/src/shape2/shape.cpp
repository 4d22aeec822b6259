#include <gx/shape2/shape.h>
#include <gx/shape2/visitor.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace gx::shape2 {

namespace {

const gx::Brush no_brush{gx::Color(0), 1};

// Degrees of a text angle to the radians of the geometry.

// The scale that maps a source extent onto a target extent. Without a finite, non-zero
// source extent there is nothing to scale by, so the axis keeps its size.
double axis_scale(double target, double source)
{
  if (source == 0 || !std::isfinite(source)) return 1.0;
  return target / source;
}

}  // namespace

// --- Shape ---------------------------------------------------------------------------------

void Shape::_set_bounds(const gx::Rect& bounds)
{
  m_bounds = bounds;
  if (m_parent) m_parent->calc_bounds();
}

RectShape::RectShape(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush)
    : LineShape(pen, brush)
{
  _set_bounds(rect);
}

void Rect::accept(Visitor& visitor)
{
  visitor.rect(*this);
}
void Rect::accept(ConstVisitor& visitor) const
{
  visitor.rect(*this);
}
std::unique_ptr<Shape> Rect::clone() const
{
  return std::make_unique<Rect>(*this);
}

void Ellipse::accept(Visitor& visitor)
{
  visitor.ellipse(*this);
}
void Ellipse::accept(ConstVisitor& visitor) const
{
  visitor.ellipse(*this);
}
std::unique_ptr<Shape> Ellipse::clone() const
{
  return std::make_unique<Ellipse>(*this);
}

// --- Polyline ------------------------------------------------------------------------------

Polyline::Polyline(const gx::Points2& points, bool closed, bool curved, const gx::Pen& pen,
                   const gx::Brush& brush)
    : LineShape(pen, brush), closed(closed), curved(curved), m_points(points)
{
  _set_bounds(m_points.get_bounds());
}

Polyline::Polyline(const gx::Point2& a, const gx::Point2& b, const gx::Pen& pen)
    : Polyline(gx::Points2{a, b}, false, false, pen, no_brush)
{
}

Polyline::Polyline(const gx::Rect& rect, const gx::Pen& pen, const gx::Brush& brush)
    : LineShape(pen, brush), closed(true), curved(false), m_points(rect)
{
  _set_bounds(rect);
}

void Polyline::accept(Visitor& visitor)
{
  visitor.polyline(*this);
}
void Polyline::accept(ConstVisitor& visitor) const
{
  visitor.polyline(*this);
}
std::unique_ptr<Shape> Polyline::clone() const
{
  return std::make_unique<Polyline>(*this);
}

bool Polyline::hit_test(const gx::Point2& point, double tolerance) const
{
  if (closed) return m_points.is_on_polygon(point);
  return m_points.find_segment(point, tolerance, false) >= 0;
}

void Polyline::set_points(const gx::Points2& points)
{
  m_points = points;
  if (m_points.size() < 3) closed = curved = false;
  _set_bounds(m_points.get_bounds());
}

int Polyline::hit_test_vertex(const gx::Point2& point, double tolerance) const
{
  return m_points.find_vertex(point, tolerance);
}

int Polyline::hit_test_segment(const gx::Point2& point, double tolerance) const
{
  // The closing segment takes the same tolerance as the others and the index n − 1, as
  // everywhere else in the library.
  return m_points.find_segment(point, tolerance, closed);
}

// --- Arrow ---------------------------------------------------------------------------------

Arrow::Arrow(const gx::Point2& start, const gx::Point2& stop, const gx::Pen& pen,
             const gx::ArrowEnd& head)
    : LineShape(pen, no_brush), start(start), stop(stop), head(head)
{
  calc_bounds();
}

void Arrow::accept(Visitor& visitor)
{
  visitor.arrow(*this);
}
void Arrow::accept(ConstVisitor& visitor) const
{
  visitor.arrow(*this);
}
std::unique_ptr<Shape> Arrow::clone() const
{
  return std::make_unique<Arrow>(*this);
}

bool Arrow::hit_test(const gx::Point2& point, double tolerance) const
{
  return point.is_on_segment(start, stop, tolerance);
}

void Arrow::calc_bounds()
{
  _set_bounds(gx::Rect::from_points(start, stop));
}

// --- Text ----------------------------------------------------------------------------------

Text::Text(const gx::Point2& position, const std::wstring& text, const gx::Font& font)
    : position(position), text(text), font(font)
{
  calc_bounds();
}

void Text::accept(Visitor& visitor)
{
  visitor.text(*this);
}
void Text::accept(ConstVisitor& visitor) const
{
  visitor.text(*this);
}
std::unique_ptr<Shape> Text::clone() const
{
  return std::make_unique<Text>(*this);
}

void Text::calc_bounds()
{
  const gx::Point2 size = font.measure(text);
  const gx::Rect box = font.align.to_pos(position, size);
  _set_bounds(box.get_rotated_bounds(font.angle * gx::RadPerDeg, position));
}

// --- Group ---------------------------------------------------------------------------------

Group::Group(const Group& other) : Shape()
{
  for (const auto& member : other.m_members) push_back(member->clone());
}

Group::~Group()
{
  for (auto& member : m_members) member.reset();
}

void Group::accept(Visitor& visitor)
{
  visitor.group(*this);
}
void Group::accept(ConstVisitor& visitor) const
{
  visitor.group(*this);
}
std::unique_ptr<Shape> Group::clone() const
{
  return std::make_unique<Group>(*this);
}

void Group::push_back(std::unique_ptr<Shape> shape)
{
  assert(shape && "a group takes no null shape");
  if (!shape) return;
  Shape& added = *shape;
  const bool had_members = !m_members.empty();
  m_members.push_back(std::move(shape));
  adopt(added);
  if (!had_members) {
    calc_bounds();
    return;
  }
  // The stored bounds are the fold over the earlier members, so one more step of the same
  // fold gives exactly what a full recomputation would, without a pass over the group.
  gx::Rect grown = bounds();
  grown.expand(added.bounds());
  _set_bounds(grown);
}

void Group::insert(std::unique_ptr<Shape> shape, const Shape* before)
{
  assert(shape && "a group takes no null shape");
  if (!shape) return;
  auto position = before ? find(*before) : m_members.end();
  Shape& added = *shape;
  m_members.insert(position, std::move(shape));
  adopt(added);
  calc_bounds();
}

std::unique_ptr<Shape> Group::extract(Shape& shape)
{
  auto position = find(shape);
  assert(position != m_members.end() && "only a member can be extracted");
  if (position == m_members.end()) return nullptr;
  std::unique_ptr<Shape> taken = std::move(m_members[position - m_members.cbegin()]);
  m_members.erase(position);
  taken->m_parent = nullptr;
  calc_bounds();
  return taken;
}

Group::const_iterator Group::find(const Shape& shape) const
{
  return std::find_if(
      m_members.begin(), m_members.end(),
      [&shape](const std::unique_ptr<Shape>& member) { return member.get() == &shape; });
}

bool Group::move_up(Shape& shape)
{
  auto position = find(shape);
  if (position == m_members.end() || position + 1 == m_members.end()) return false;
  const auto i = position - m_members.cbegin();
  std::swap(m_members[i], m_members[i + 1]);
  calc_bounds();
  return true;
}

bool Group::move_down(Shape& shape)
{
  auto position = find(shape);
  if (position == m_members.end() || position == m_members.begin()) return false;
  const auto i = position - m_members.cbegin();
  std::swap(m_members[i], m_members[i - 1]);
  calc_bounds();
  return true;
}

void Group::calc_bounds()
{
  gx::Rect bounds = gx::Rect::EMPTY;
  for (const auto& member : m_members) bounds.expand(member->bounds());
  _set_bounds(bounds);
}

void Group::assign(const Group& other)
{
  // Copy first: the source may be this group or lie inside it, and a failed copy then leaves
  // the group as it was.
  Members copies;
  copies.reserve(other.m_members.size());
  for (const auto& member : other.m_members) copies.push_back(member->clone());

  Members old;
  old.swap(m_members);
  for (auto& member : old) member.reset();
  m_members.reserve(copies.size());
  for (auto& copy : copies) {
    adopt(*copy);
    m_members.push_back(std::move(copy));
  }
  calc_bounds();
}

void Group::transform_to(const gx::Rect& target)
{
  const gx::Rect b = bounds();
  if (std::isnan(b.x) || std::isnan(b.y)) return;
  const double sx = axis_scale(target.w, b.w);
  const double sy = axis_scale(target.h, b.h);
  TransformVisitor visitor(target.x - sx * b.x, target.y - sy * b.y, sx, sy);
  for (auto& member : m_members) member->accept(visitor);
}

// --- Editing functions ---------------------------------------------------------------------

void move(Shape& shape, const gx::Point2& delta)
{
  TransformVisitor visitor(delta.x, delta.y, 1.0, 1.0);
  shape.accept(visitor);
}

void set_pen(Shape& shape, const gx::Pen& pen, bool into_groups)
{
  PenVisitor visitor(pen, into_groups);
  shape.accept(visitor);
}

void set_font(Shape& shape, const gx::Font& font, bool into_groups)
{
  FontVisitor visitor(font, into_groups);
  shape.accept(visitor);
}

}  // namespace gx::shape2
