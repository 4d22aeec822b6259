#include <gx/core/xml.h>
#include <gx/shape2/shape.h>
#include <gx/shape2/visitor.h>

#include <io/error.h>
#include <io/translator.h>
#include <io/xml.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The XML form of shape trees: one element per shape with its kind in "type"
// and its content in further attributes and child elements; a group keeps each
// member as an "s" child of the same form, in drawing order.
namespace gx {

namespace {

using shape2::Shape;
using Shapes = std::vector<std::unique_ptr<Shape>>;

// Deeper trees than any picture needs would only exhaust the stack while
// reading.
constexpr int max_depth = 256;

const gx::Pen no_pen{gx::Color(0), 0, gx::Pen::Transparent};
const gx::Brush no_brush{gx::Color(0), 1};

void write_line_style(pugi::xml_node node, const shape2::LineShape& shape, bool with_brush)
{
  if (shape.pen.style.count >= 1) Xml::write_pen(node.append_child("pen"), shape.pen);
  if (with_brush && shape.brush.style != 1)
    Xml::write_brush(node.append_child("brush"), shape.brush, "color");
}

class ShapeWriter : public shape2::ConstVisitor {
 public:
  explicit ShapeWriter(pugi::xml_node node) : m_node(node) {}

  void polyline(const shape2::Polyline& shape) override
  {
    type(L"polyline");
    if (shape.closed) io::Xml::write_attr(m_node, "closed", 1.0);
    if (shape.curved) io::Xml::write_attr(m_node, "curved", 1.0);
    write_line_style(m_node, shape, true);
    for (const auto& p : shape.points()) Xml::write_point2(m_node.append_child("p"), p);
  }

  void text(const shape2::Text& shape) override
  {
    type(L"text");
    io::Xml::write_attr(m_node, "text", shape.text);
    Xml::write_font(m_node.append_child("font"), shape.font);
    Xml::write_point2(m_node.append_child("p"), shape.position);
  }

  void rect(const shape2::Rect& shape) override { rect_shape(L"rect", shape); }
  void ellipse(const shape2::Ellipse& shape) override { rect_shape(L"ellipse", shape); }

  void arrow(const shape2::Arrow& shape) override
  {
    type(L"arrow");
    write_line_style(m_node, shape, false);
    Xml::write_point2(m_node.append_child("start"), shape.start);
    Xml::write_point2(m_node.append_child("stop"), shape.stop);
    pugi::xml_node end = m_node.append_child("end");
    io::Xml::write_attr(end, "length", shape.head.length);
    io::Xml::write_attr(end, "width", shape.head.width);
    if (shape.head.closed) io::Xml::write_attr(end, "closed", 1.0);
  }

  void group(const shape2::Group& shape) override
  {
    type(L"group");
    for (const auto& member : shape) {
      ShapeWriter writer(m_node.append_child("s"));
      static_cast<const Shape&>(*member).accept(writer);
    }
  }

 private:
  void type(const wchar_t* name) { io::Xml::write_attr(m_node, "type", name); }

  void rect_shape(const wchar_t* name, const shape2::RectShape& shape)
  {
    type(name);
    write_line_style(m_node, shape, true);
    Xml::write_rect(m_node.append_child("p"), shape.bounds());
  }

  pugi::xml_node m_node;
};

bool flag(const pugi::xml_node& node, const char* name)
{
  return io::Xml::read_attr(node, name, 0.0) != 0;
}

gx::Pen read_line_pen(const pugi::xml_node& node)
{
  return Xml::read_pen(node.child("pen"), no_pen);
}

gx::Brush read_line_brush(const pugi::xml_node& node)
{
  return Xml::read_brush(node.child("brush"), no_brush, "color");
}

Shapes read_members(const pugi::xml_node& node, int depth);

// depth counts the groups around the element, the caller's group included.
std::unique_ptr<Shape> read_shape(const pugi::xml_node& node, int depth)
{
  const std::wstring type = io::Xml::read_attr(node, "type", L"");
  if (type == L"polyline") {
    gx::Points2 points;
    for (const pugi::xml_node& p : node.children("p")) {
      const gx::Point2 point = Xml::read_point2(p, gx::Point2::EMPTY);
      if (!std::isnan(point.x) && !std::isnan(point.y))
        points.push_back(point);
      else
        io::Xml::NumberWatch::left_out(p);
    }
    return std::make_unique<shape2::Polyline>(points, flag(node, "closed"), flag(node, "curved"),
                                              read_line_pen(node), read_line_brush(node));
  }
  if (type == L"rect" || type == L"ellipse") {
    const gx::Rect rect = Xml::read_rect(node.child("p"), gx::Rect{0, 0, 0, 0});
    if (type == L"rect")
      return std::make_unique<shape2::Rect>(rect, read_line_pen(node), read_line_brush(node));
    return std::make_unique<shape2::Ellipse>(rect, read_line_pen(node), read_line_brush(node));
  }
  if (type == L"arrow") {
    gx::ArrowEnd head;
    if (const pugi::xml_node end = node.child("end")) {
      head.length = io::Xml::read_attr(end, "length", 3.0);
      head.width = io::Xml::read_attr(end, "width", 1.0);
      head.closed = flag(end, "closed");
    }
    return std::make_unique<shape2::Arrow>(Xml::read_point2(node.child("start"), gx::Point2::ZERO),
                                           Xml::read_point2(node.child("stop"), gx::Point2::ZERO),
                                           read_line_pen(node), head);
  }
  if (type == L"text") {
    return std::make_unique<shape2::Text>(Xml::read_point2(node.child("p"), gx::Point2::ZERO),
                                          io::Xml::read_attr(node, "text", L""),
                                          Xml::read_font(node.child("font"), gx::Font()));
  }
  if (type == L"group") {
    auto group = std::make_unique<shape2::Group>();
    for (auto& member : read_members(node, depth + 1)) group->push_back(std::move(member));
    return group;
  }
  return nullptr;
}

// The shapes of the "s" children, in document order; unknown kinds are skipped.
Shapes read_members(const pugi::xml_node& node, int depth)
{
  if (depth > max_depth)
    throw io::Error(io::Translator::tr("Shapes are nested deeper than %d levels"),
                    static_cast<long long>(max_depth));
  Shapes shapes;
  for (const pugi::xml_node& child : node.children("s")) {
    if (auto shape = read_shape(child, depth)) shapes.push_back(std::move(shape));
  }
  return shapes;
}

}  // namespace

void Xml::write_image(pugi::xml_node node, const shape2::Shape& shape)
{
  ShapeWriter writer(node);
  shape.accept(writer);
}

void Xml::read_image(const pugi::xml_node& node, shape2::Group& group)
{
  group.assign(shape2::Group());
  if (node.empty()) return;
  // Everything is read before the group changes, so a failure leaves it empty.
  Shapes shapes;
  if (io::Xml::read_attr(node, "type", L"") == L"group") {
    shapes = read_members(node, 1);
  } else if (auto shape = read_shape(node, 0)) {
    shapes.push_back(std::move(shape));
  }
  for (auto& shape : shapes) group.push_back(std::move(shape));
}

shape2::Group Xml::read_image(const pugi::xml_node& node)
{
  shape2::Group group;
  read_image(node, group);
  return group;
}

}  // namespace gx
