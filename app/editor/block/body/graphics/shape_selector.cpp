#include <algorithm>
#include <cmath>
#include <memory>

#include <gx/shape2/shape.h>
#include <gx/shape2/visitor.h>
#include <krb/block/body_graphics.h>

#include "editor/block/body/graphics/compare.h"
#include "editor/block/body/graphics/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace editor::block::body::graphics {

namespace {

// Finds the first top-level shape under the point. The hover runs on every pointer move over
// tracks of thousands of shapes, so a shape is converted to the page only when its bounds,
// widened by the tolerance, hold the point.
class ShapeSelector : public gx::shape2::SimpleVisitor {
 public:
  ShapeSelector(DocumentEditor* editor, krb::BodyGraphics& block)
      : editor(editor), block(&block), scaler(block.shape_scaler())
  {
  }

  Handler* find(const gx::Point2& p)
  {
    point = p;
    tol = editor->canvas->pick_tolerance();
    for (const auto& member : block->shapes()) {
      member->accept(*this);
      if (result) return result.release();
    }
    return nullptr;
  }

  void polyline(gx::shape2::Polyline& shape) override
  {
    if (!near_bounds(shape)) return;
    const gx::Points2 page = scaler.to_global(shape.points());
    const int vertex = page.find_vertex(point, tol);
    if (vertex >= 0) {
      result.reset(new VertexHandler(editor, block, &shape, vertex));
      return;
    }
    const int segment = page.find_segment(point, tol, shape.closed);
    if (segment >= 0) result.reset(new SegmentHandler(editor, block, &shape, segment));
  }

  void text(gx::shape2::Text& shape) override
  {
    if (text_page_rect(block, &shape).contains(point))
      result.reset(new TextHandler(editor, block, &shape));
  }

  void rect(gx::shape2::Rect& shape) override
  {
    if (scaler.to_global(shape.bounds()).contains(point))
      result.reset(new RectHandler(editor, block, &shape));
  }

  void arrow(gx::shape2::Arrow& shape) override
  {
    const gx::Point2 start = scaler.to_global(shape.start);
    const gx::Point2 stop = scaler.to_global(shape.stop);
    if (near(point, start, tol))
      result.reset(new ArrowBeginHandler(editor, block, &shape));
    else if (near(point, stop, tol))
      result.reset(new ArrowEndHandler(editor, block, &shape));
    else if (point.is_on_segment(start, stop, tol))
      result.reset(new ArrowHandler(editor, block, &shape));
  }

  // A group is edited as a whole; its members are not visited.
  void group(gx::shape2::Group& shape) override
  {
    if (scaler.to_global(shape.bounds()).contains(point))
      result.reset(new GroupHandler(editor, block, &shape));
  }

 private:
  // The shape's page bounds, widened by the reach of the hit tests, hold the point. The
  // segment test compares squared distances with the tolerance, which reaches further than
  // the tolerance itself below 1 mm.
  bool near_bounds(const gx::shape2::Shape& shape) const
  {
    const double reach = std::max(tol, std::sqrt(tol));
    gx::Rect r = scaler.to_global(shape.bounds());
    // A depth scale turned upside down gives a negative height.
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    return point.x >= r.x - reach && point.x <= r.x + r.w + reach && point.y >= r.y - reach &&
           point.y <= r.y + r.h + reach;
  }

  DocumentEditor* editor;
  krb::BodyGraphics* block;
  const krb::BodyGraphics::Scaler& scaler;
  std::unique_ptr<Handler> result;
  gx::Point2 point;
  double tol = 0;
};

}  // namespace

Handler* find_shape_handler(DocumentEditor* editor, krb::BodyGraphics& block,
                            const gx::Point2& point)
{
  return ShapeSelector(editor, block).find(point);
}

}  // namespace editor::block::body::graphics
