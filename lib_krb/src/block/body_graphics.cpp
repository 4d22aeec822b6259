/*
 * Keeps drawn shapes in track coordinates, x as the distance from the track's left edge and y as
 * depth, and converts them to page coordinates for display. The add methods fill m_shapes; update
 * rebuilds m_view from them through Scaler::to_global, which sends a GlobalVisitor over each
 * shape. The stored shapes stay as they are, so a new scale or position needs only another update,
 * and a new shape reaches m_view only with the next one.
 */
#include <krb/block/body_graphics.h>

#include <io/translator.h>

#include <gx/core/arrow_end.h>
#include <gx/shape2/visitor.h>

namespace krb {

namespace {

namespace shape2 = gx::shape2;

// The font size of new texts.
constexpr double TextSize = 10;

// Makes the converted copy of one shape.
class GlobalVisitor : public shape2::ConstSimpleVisitor {
 public:
  explicit GlobalVisitor(const BodyGraphics::Scaler& scaler) : m_scaler(scaler) {}

  // Null after a group with nothing left in it, so callers test it before use.
  std::unique_ptr<shape2::Shape> result;

  void polyline(const shape2::Polyline& shape) override
  {
    auto copy = clone_of(shape);
    copy->set_points(m_scaler.to_global(shape.points()));
    result = std::move(copy);
  }
  void text(const shape2::Text& shape) override
  {
    auto copy = clone_of(shape);
    // Only the anchor is converted. The font keeps its size whatever the depth scale, and the box
    // has to be worked out again at the new place.
    copy->position = m_scaler.to_global(shape.position);
    copy->calc_bounds();
    result = std::move(copy);
  }
  void rect_shape(const shape2::RectShape& shape) override
  {
    result = shape.clone();
    result->_set_bounds(m_scaler.to_global(shape.bounds()));
  }
  void arrow(const shape2::Arrow& shape) override
  {
    auto copy = clone_of(shape);
    copy->start = m_scaler.to_global(shape.start);
    copy->stop = m_scaler.to_global(shape.stop);
    copy->calc_bounds();
    result = std::move(copy);
  }
  // Every member is kept, not only the last one: a group stands for all of its shapes.
  void group(const shape2::Group& shape) override
  {
    auto converted = std::make_unique<shape2::Group>();
    for (const auto& member : shape) {
      auto m = m_scaler.to_global(*member);
      if (m) converted->push_back(std::move(m));
    }
    // Each member went through a visitor of its own, so result may still hold an earlier shape
    // here; an empty group must not hand that out.
    result.reset();
    if (converted->empty()) return;
    converted->calc_bounds();
    result = std::move(converted);
  }

 private:
  template <class T>
  static std::unique_ptr<T> clone_of(const T& shape)
  {
    // clone() returns the base type, so the cast relies on a clone having the same class as its
    // source.
    return std::unique_ptr<T>(static_cast<T*>(shape.clone().release()));
  }

  const BodyGraphics::Scaler& m_scaler;
};

// The rectangle the stored shapes cover: texts by their position only.
class ExtentVisitor : public shape2::ConstSimpleVisitor {
 public:
  gx::Rect extent = gx::Rect::EMPTY;

  // A text's height follows from its font and not from depth, so its box would distort a depth
  // range.
  void text(const shape2::Text& shape) override { extent.expand(shape.position); }
  void shape(const shape2::Shape& shape) override { extent.expand(shape.bounds()); }
};

}  // namespace

gx::Point2 BodyGraphics::Scaler::to_local(const gx::Point2& p) const
{
  // x is only shifted, while y goes through the depth scale: with the track's left edge at 20,
  // page x 35 becomes 15.
  return {p.x - m_track->bounds().x, m_track->scaler().from_mm(p.y)};
}

gx::Point2 BodyGraphics::Scaler::to_global(const gx::Point2& p) const
{
  return {m_track->bounds().x + p.x, m_track->scaler().to_mm(p.y)};
}

gx::Line2 BodyGraphics::Scaler::to_global(const gx::Line2& line) const
{
  return {to_global(line.a), to_global(line.b)};
}

gx::Points2 BodyGraphics::Scaler::to_local(const gx::Points2& points) const
{
  gx::Points2 out;
  out.reserve(points.size());
  for (const gx::Point2& p : points) out.push_back(to_local(p));
  return out;
}

gx::Points2 BodyGraphics::Scaler::to_global(const gx::Points2& points) const
{
  gx::Points2 out;
  out.reserve(points.size());
  for (const gx::Point2& p : points) out.push_back(to_global(p));
  return out;
}

namespace {

// The rectangle from one converted corner to the other.
template <class Convert>
gx::Rect convert_rect(const gx::Rect& r, Convert convert)
{
  // Both corners are converted and the size taken from their difference, since a height in depth
  // is not a height on the page: if depths 100 and 110 lie at 40 and 60 mm, a height of 10 becomes
  // 20.
  const gx::Point2 p0 = convert(gx::Point2{r.x, r.y});
  const gx::Point2 p1 = convert(gx::Point2{r.x + r.w, r.y + r.h});
  return {p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
}

}  // namespace

gx::Rect BodyGraphics::Scaler::to_local(const gx::Rect& r) const
{
  return convert_rect(r, [this](const gx::Point2& p) { return to_local(p); });
}

gx::Rect BodyGraphics::Scaler::to_global(const gx::Rect& r) const
{
  return convert_rect(r, [this](const gx::Point2& p) { return to_global(p); });
}

std::unique_ptr<gx::shape2::Shape> BodyGraphics::Scaler::to_global(
    const gx::shape2::Shape& shape) const
{
  GlobalVisitor visitor(*this);
  shape.accept(visitor);
  return std::move(visitor.result);
}

BodyGraphics::BodyGraphics() : BodyBlock(io::Translator::tr("Graphics"))
{
  m_font.size = TextSize;
  m_font.align = gx::Align2(0, 1);
}

// m_scaler is not in the list because it refers to its track: taken from other, it would convert
// with the other track's bounds and scale.
BodyGraphics::BodyGraphics(const BodyGraphics& other)
    : BodyBlock(other),
      m_shapes(other.m_shapes),
      m_view(other.m_view),
      m_pen(other.m_pen),
      m_font(other.m_font)
{
}

void BodyGraphics::update()
{
  Block::update();
  // Started afresh, so that shapes removed or changed since the last update leave nothing behind.
  m_view = shape2::Group();
  m_view.calc_bounds();
  for (const auto& shape : m_shapes) {
    auto converted = m_scaler.to_global(*shape);
    if (converted) m_view.push_back(std::move(converted));
  }
}

gx::Range BodyGraphics::data_range() const
{
  ExtentVisitor visitor;
  for (const auto& shape : m_shapes) shape->accept(visitor);
  // The shapes are stored with y as depth, so the vertical extent is the depth range with no
  // conversion.
  return {visitor.extent.y, visitor.extent.y + visitor.extent.h};
}

void BodyGraphics::add_arrow(const gx::Point2& from, const gx::Point2& to)
{
  m_shapes.push_back(std::make_unique<shape2::Arrow>(from, to, m_pen, gx::ArrowEnd{}));
}

void BodyGraphics::add_rect(const gx::Rect& r)
{
  m_shapes.push_back(std::make_unique<shape2::Rect>(r, m_pen, gx::Brush(gx::Color::BLACK, 1)));
}

void BodyGraphics::add_text(const gx::Point2& position, double size, const std::wstring& text)
{
  gx::Font font = m_font;
  // Replaces the size for this text alone; m_font keeps its own for later texts.
  font.size = size;
  auto shape = std::make_unique<shape2::Text>(position, text, font);
  shape->calc_bounds();
  m_shapes.push_back(std::move(shape));
}

// Adds the segment to the first open polyline of the same pen style that begins or ends at one of
// its points, else starts a new polyline. After A-B and B-C the points are A, B, C; a following
// C-A matches the front first and gives C, A, B, C. Colour and width are not compared, so a joined
// segment takes those of the line it joins. Only one polyline is extended: two that the segment
// would bridge stay separate.
void BodyGraphics::add_line(const gx::Point2& a, const gx::Point2& b, const gx::PenStyle& style)
{
  for (const auto& shape : m_shapes) {
    auto* line = dynamic_cast<shape2::Polyline*>(shape.get());
    if (!line || line->closed || !(line->pen.style == style) || line->points().empty()) continue;
    gx::Points2 points = line->points();
    if (a == points.front())
      points.insert(points.begin(), b);
    else if (b == points.front())
      points.insert(points.begin(), a);
    else if (a == points.back())
      points.push_back(b);
    else if (b == points.back())
      points.push_back(a);
    else
      continue;
    line->set_points(points);
    return;
  }
  m_shapes.push_back(
      std::make_unique<shape2::Polyline>(a, b, gx::Pen{m_pen.color, m_pen.width, style}));
}

}  // namespace krb
