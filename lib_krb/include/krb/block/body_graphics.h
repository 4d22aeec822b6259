#pragma once
// The graphics track: free vector graphics tied to the depth axis. Shapes are stored with x in
// mm from the track's left edge and y as a depth, so they keep their depths when the scale or
// the depths shown change; every layout converts them into page mm (the view) for drawing and
// picking.

#include <memory>
#include <string>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>
#include <gx/shape2/shape.h>

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyGraphics : public BodyBlock {
 public:
  // Converts between the track's own coordinates and page mm through the track's x and its
  // depth scaler, as they are at the moment of the call.
  class Scaler {
   public:
    explicit Scaler(const BodyGraphics& track) : m_track(&track) {}

    gx::Point2 to_local(const gx::Point2& p) const;
    gx::Point2 to_global(const gx::Point2& p) const;
    gx::Line2 to_global(const gx::Line2& line) const;
    gx::Points2 to_local(const gx::Points2& points) const;
    gx::Points2 to_global(const gx::Points2& points) const;
    // From the converted top-left corner to the converted bottom-right one.
    gx::Rect to_local(const gx::Rect& r) const;
    gx::Rect to_global(const gx::Rect& r) const;
    // A converted copy; a group gives a group of its converted members, and nothing when
    // none is left.
    std::unique_ptr<gx::shape2::Shape> to_global(const gx::shape2::Shape& shape) const;

   private:
    const BodyGraphics* m_track;
  };

  // Named "Graphics", translated; black 0.5 mm solid pen, "Arial" 10 pt left and centred.
  BodyGraphics();
  // Shapes, view, pen and font; the copy's scaler converts for the copy.
  BodyGraphics(const BodyGraphics& other);

  void accept(Visitor& v) override { v.body_graphics(*this); }
  void accept(ConstVisitor& v) const override { v.body_graphics(*this); }
  Block* clone() const override { return new BodyGraphics(*this); }
  // Updates the children, then builds the view again from the stored shapes.
  void update() override;
  // The depths the stored shapes cover (texts by their position only); NaN ends without.
  gx::Range data_range() const override;

  // The four add operations take the track's own coordinates.
  void add_arrow(const gx::Point2& from, const gx::Point2& to);
  void add_rect(const gx::Rect& r);
  // A text in the track's font at size points.
  void add_text(const gx::Point2& position, double size, const std::wstring& text);
  // Joins the line to the first open polyline of that pen style that one of its ends touches,
  // or starts a new polyline in the track pen's colour and width with that style.
  void add_line(const gx::Point2& a, const gx::Point2& b, const gx::PenStyle& style);

  // Named apart from the depth scaler every track has.
  const Scaler& shape_scaler() const { return m_scaler; }
  const gx::shape2::Group& shapes() const { return m_shapes; }
  gx::shape2::Group& shapes() { return m_shapes; }
  const gx::shape2::Group& view() const { return m_view; }
  const gx::Pen& pen() const { return m_pen; }
  void set_pen(const gx::Pen& pen) { m_pen = pen; }
  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }

 private:
  Scaler m_scaler{*this};
  gx::shape2::Group m_shapes;
  gx::shape2::Group m_view;
  gx::Pen m_pen{gx::Color::BLACK, 0.5, gx::Pen::Solid};
  gx::Font m_font;
};

}  // namespace krb
